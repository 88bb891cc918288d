#include "DMTables.h"

#include <limits>
#include <stdexcept>

#include "Json.h"

namespace backend {
namespace {

// A table file's rows, each an object; a missing file is an empty table.
std::vector<Json> Rows(const TableReader& read, const std::string& path) {
  auto text = read(path);
  if (!text) return {};
  Json root = Json::parse(*text, nullptr, false);
  if (root.is_discarded() || !root.is_array())
    throw std::runtime_error(path + ": the root must be an array");
  std::vector<Json> rows;
  for (size_t i = 0; i < root.size(); ++i) {
    if (!root[i].is_object())
      throw std::runtime_error(path + ", row " + std::to_string(i + 1) + ": rows must be objects");
    rows.push_back(root[i]);
  }
  return rows;
}

int Int(const Json& row, const char* key, const std::string& where) {
  auto it = row.find(key);
  if (it == row.end() || it->is_null()) return 0;
  auto v = AsInt64(*it);
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
    throw std::runtime_error(where + ": \"" + key + "\" must be an integer");
  return int(*v);
}

const Json& Object(const Json& row, const char* key) {
  static const Json empty = Json::object();
  auto it = row.find(key);
  return it != row.end() && it->is_object() ? *it : empty;
}

// Script names become entry names: plain names only.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return false;
  return true;
}

}  // namespace

DMTables DMTables::Load(const TableReader& read) {
  DMTables t;
  const std::string seqPath = "Scripts/DM/DM_STORY_SEQ.json";
  const auto seq = Rows(read, seqPath);
  for (size_t i = 0; i < seq.size(); ++i) {
    const std::string where = seqPath + ", row " + std::to_string(i + 1);
    const Json& row = seq[i];
    DMChat chat;
    chat.index = Int(row, "INDEX", where);
    chat.type = Int(row, "TYPE", where);
    chat.main = Int(Object(row, "GROUP"), "MAIN", where);
    chat.sub = Int(Object(row, "GROUP"), "SUB", where);
    chat.order = Int(row, "ORDER", where);
    chat.condition = Int(row, "IF", where);
    chat.pay = Int(row, "PAY", where);
    if (auto it = row.find("REWARD"); it != row.end() && it->is_array())
      for (const Json& r : *it)
        if (r.is_object()) chat.rewards.push_back({Int(r, "INDEX", where), Int(r, "QTY", where)});
    t.m_Chats.push_back(chat);

    const std::string name = row.value("STORY_NAME", std::string());
    if (!IsPlainName(name))
      throw std::runtime_error(where + ": \"STORY_NAME\" must be a plain name");
    const std::string scriptPath = "Scripts/DM/" + name + ".json";
    for (const Json& line : Rows(read, scriptPath)) {
      const int group = Int(line, "SELECT_GROUP", scriptPath);
      if (group != 0) t.m_ChatOfGroup.emplace(group, chat.index);
    }
  }
  const std::string selectPath = "Scripts/DM/DM_SELECT.json";
  for (const Json& row : Rows(read, selectPath))
    t.m_Options.push_back({Int(row, "SELECT_INDEX", selectPath), Int(row, "GROUP_CODE", selectPath),
                           Int(row, "TARGET", selectPath), Int(row, "QTY", selectPath)});
  const std::string maxPath = "Scripts/DM/DM_AFFECTION.json";
  for (const Json& row : Rows(read, maxPath))
    t.m_Max.emplace(Int(row, "INDEX", maxPath), Int(row, "MAX", maxPath));
  return t;
}

const DMChat* DMTables::Chat(int index) const {
  for (const auto& c : m_Chats)
    if (c.index == index) return &c;
  return nullptr;
}

int DMTables::GroupCode(int charCode, int order) const {
  for (const auto& c : m_Chats)
    if (c.main == charCode && c.order == order) return c.sub;
  return 1;
}

const DMChat* DMTables::OpenChat(int charCode, int order, int64_t group) const {
  for (const auto& c : m_Chats)
    if (c.main == charCode && c.order == order && c.type != DMChat::kEnding && c.sub <= group)
      return &c;
  return nullptr;
}

const DMOption* DMTables::Option(int selectIndex) const {
  for (const auto& o : m_Options)
    if (o.select == selectIndex) return &o;
  return nullptr;
}

const DMChat* DMTables::ChatOffering(int groupCode) const {
  auto it = m_ChatOfGroup.find(groupCode);
  return it == m_ChatOfGroup.end() ? nullptr : Chat(it->second);
}

int DMTables::AffectionMax(int charCode) const {
  auto it = m_Max.find(charCode);
  return it == m_Max.end() ? 0 : it->second;
}

}  // namespace backend
