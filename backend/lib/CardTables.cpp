#include "CardTables.h"

#include <limits>
#include <stdexcept>
#include <string>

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

// The rows of a list field ([] when absent), each an object.
std::vector<Json> List(const Json& row, const char* key, const std::string& where) {
  auto it = row.find(key);
  if (it == row.end() || it->is_null()) return {};
  if (!it->is_array()) throw std::runtime_error(where + ": \"" + key + "\" must be a list");
  std::vector<Json> out;
  for (const Json& element : *it) {
    if (!element.is_object())
      throw std::runtime_error(where + ": \"" + key + "\" must hold objects");
    out.push_back(element);
  }
  return out;
}

}  // namespace

CardTables CardTables::Load(const TableReader& read) {
  CardTables t;
  const std::string infoPath = "Scripts/Card/CARD_INFO.json";
  const auto info = Rows(read, infoPath);
  for (size_t i = 0; i < info.size(); ++i) {
    const std::string where = infoPath + ", row " + std::to_string(i + 1);
    CardRow card{Int(info[i], "ITEM_CODE", where),
                 Int(info[i], "CHARACTER", where),
                 Int(info[i], "MAX", where),
                 {},
                 {}};
    for (const Json& e : List(info[i], "EXP", where)) card.need.push_back(Int(e, "QTY", where));
    for (const Json& e : List(info[i], "MATERIAL", where))
      card.materials.push_back(Int(e, "INDEX", where));
    t.m_Cards.push_back(std::move(card));
  }
  const std::string materialPath = "Scripts/Card/CARD_MATERIAL.json";
  const auto materials = Rows(read, materialPath);
  for (size_t i = 0; i < materials.size(); ++i) {
    const std::string where = materialPath + ", row " + std::to_string(i + 1);
    std::vector<int> codes;
    for (const Json& m : List(materials[i], "MATERIAL", where))
      codes.push_back(Int(m, "ITEM_CODE", where));
    t.m_Sets.emplace(Int(materials[i], "INDEX", where), std::move(codes));
  }
  const std::string storyPath = "Scripts/Card/CARD_STORY_SEQ.json";
  const auto stories = Rows(read, storyPath);
  for (size_t i = 0; i < stories.size(); ++i) {
    const std::string where = storyPath + ", row " + std::to_string(i + 1);
    auto group = stories[i].find("GROUP");
    const Json g = group != stories[i].end() && group->is_object() ? *group : Json::object();
    t.m_Stories.push_back({Int(stories[i], "INDEX", where), Int(g, "MAIN", where),
                           Int(g, "SUB", where), Int(stories[i], "IF", where)});
  }
  const std::string tutorialPath = "Scripts/Card/CARD_TUTORIAL.json";
  const auto pages = Rows(read, tutorialPath);
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string where = tutorialPath + ", row " + std::to_string(i + 1);
    std::set<int> cards;
    for (const Json& r : List(pages[i], "REWARD", where)) cards.insert(Int(r, "INDEX", where));
    if (!cards.empty()) t.m_Tutorial.push_back(std::move(cards));
  }
  return t;
}

const CardRow* CardTables::Card(int code) const {
  for (const auto& c : m_Cards)
    if (c.code == code) return &c;
  return nullptr;
}

const CardStoryRow* CardTables::Story(int index) const {
  for (const auto& s : m_Stories)
    if (s.index == index) return &s;
  return nullptr;
}

int CardTables::Need(int code, int level) const {
  const CardRow* card = Card(code);
  if (!card || level < 1 || size_t(level) > card->need.size()) return -1;
  return card->need[size_t(level - 1)];
}

std::vector<int> CardTables::Materials(int code, int level) const {
  const CardRow* card = Card(code);
  if (!card || level < 1 || level >= card->max || size_t(level) > card->materials.size()) return {};
  auto set = m_Sets.find(card->materials[size_t(level - 1)]);
  return set == m_Sets.end() ? std::vector<int>{} : set->second;
}

}  // namespace backend
