/*
 * Reads the chat tables through a reader callback and answers lookups on them. Load walks the chat
 * sequence and opens the script each row names, so that a choice group found in a script leads
 * back to the chat offering it; the reply options and affection caps follow. Chats and options
 * stay in file order and are scanned, so the first matching row wins, and the maps keep the first
 * entry of a key. The pointers handed out lead into the tables and last no longer than they do.
 */
#include "DMTables.h"

#include <stdexcept>

#include "Json.h"
#include "TableRows.h"

namespace backend {
namespace {

const Json& Object(const Json& row, const char* key) {
  // Static, because a reference to it is returned. Callers can read fields of an absent or
  // mistyped object without a null check.
  static const Json empty = Json::object();
  auto it = row.find(key);
  return it != row.end() && it->is_object() ? *it : empty;
}

// Script names become entry names: plain names only.
bool IsPlainName(const std::string& name) {
  // Load puts the name between "Scripts/DM/" and ".json"; without dots and slashes it can't point
  // outside that folder.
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
  const auto seq = TableRows(read, seqPath);
  for (size_t i = 0; i < seq.size(); ++i) {
    // Messages count rows from 1, so seq[0] is reported as "row 1".
    const std::string where = seqPath + ", row " + std::to_string(i + 1);
    const Json& row = seq[i];
    DMChat chat;
    chat.index = RowInt(row, "INDEX", where);
    chat.type = RowInt(row, "TYPE", where);
    chat.main = RowInt(Object(row, "GROUP"), "MAIN", where);
    chat.sub = RowInt(Object(row, "GROUP"), "SUB", where);
    chat.order = RowInt(row, "ORDER", where);
    chat.condition = RowInt(row, "IF", where);
    chat.pay = RowInt(row, "PAY", where);
    // A missing "REWARD", or one that is no list, leaves the chat without rewards.
    if (auto it = row.find("REWARD"); it != row.end() && it->is_array())
      for (const Json& r : *it)
        if (r.is_object())
          chat.rewards.push_back({RowInt(r, "INDEX", where), RowInt(r, "QTY", where)});
    t.m_Chats.push_back(chat);

    const std::string name = row.value("STORY_NAME", std::string());
    if (!IsPlainName(name))
      throw std::runtime_error(where + ": \"STORY_NAME\" must be a plain name");
    const std::string scriptPath = "Scripts/DM/" + name + ".json";
    for (const Json& line : TableRows(read, scriptPath)) {
      const int group = RowInt(line, "SELECT_GROUP", scriptPath);
      // Group 0 marks no choice list. When two scripts use the same group, emplace keeps the chat
      // that comes first in the sequence.
      if (group != 0) t.m_ChatOfGroup.emplace(group, chat.index);
    }
  }
  const std::string selectPath = "Scripts/DM/DM_SELECT.json";
  for (const Json& row : TableRows(read, selectPath))
    t.m_Options.push_back({RowInt(row, "SELECT_INDEX", selectPath),
                           RowInt(row, "GROUP_CODE", selectPath), RowInt(row, "TARGET", selectPath),
                           RowInt(row, "QTY", selectPath)});
  const std::string maxPath = "Scripts/DM/DM_AFFECTION.json";
  for (const Json& row : TableRows(read, maxPath))
    t.m_Max.emplace(RowInt(row, "INDEX", maxPath), RowInt(row, "MAX", maxPath));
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
  // The same 1 that the checks assume for a character with no stored group.
  return 1;
}

const DMChat* DMTables::OpenChat(int charCode, int order, int64_t group) const {
  // The group is a minimum: a chat with sub 2 is open to groups 2 and 3, not to 1.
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
  // Two steps: the group gives a chat index, the index gives the row.
  return it == m_ChatOfGroup.end() ? nullptr : Chat(it->second);
}

int DMTables::AffectionMax(int charCode) const {
  auto it = m_Max.find(charCode);
  return it == m_Max.end() ? 0 : it->second;
}

}  // namespace backend
