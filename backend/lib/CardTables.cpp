/*
 * Turns four card JSON tables into in-memory rows and answers lookups by card code, level or story
 * index. Load fills one object through the given reader and passes the path and row along with
 * each field read, so a bad value can be located. A card keeps only the numbers of its material
 * sets; Materials joins them to the item codes in m_Sets at lookup time, so loading does not check
 * one table against the other.
 */
#include "CardTables.h"

#include <string>

#include "Json.h"
#include "TableRows.h"

namespace backend {
CardTables CardTables::Load(const TableReader& read) {
  CardTables t;
  const std::string infoPath = "Scripts/Card/CARD_INFO.json";
  const auto info = TableRows(read, infoPath);
  for (size_t i = 0; i < info.size(); ++i) {
    const std::string where = infoPath + ", row " + std::to_string(i + 1);
    CardRow card{RowInt(info[i], "ITEM_CODE", where),
                 RowInt(info[i], "CHARACTER", where),
                 RowInt(info[i], "MAX", where),
                 {},
                 {}};
    for (const Json& e : RowList(info[i], "EXP", where))
      card.need.push_back(RowInt(e, "QTY", where));
    for (const Json& e : RowList(info[i], "MATERIAL", where))
      card.materials.push_back(RowInt(e, "INDEX", where));
    t.m_Cards.push_back(std::move(card));
  }
  const std::string materialPath = "Scripts/Card/CARD_MATERIAL.json";
  const auto materials = TableRows(read, materialPath);
  for (size_t i = 0; i < materials.size(); ++i) {
    const std::string where = materialPath + ", row " + std::to_string(i + 1);
    std::vector<int> codes;
    for (const Json& m : RowList(materials[i], "MATERIAL", where))
      codes.push_back(RowInt(m, "ITEM_CODE", where));
    // When an INDEX repeats, emplace keeps the first set and drops the later one.
    t.m_Sets.emplace(RowInt(materials[i], "INDEX", where), std::move(codes));
  }
  const std::string storyPath = "Scripts/Card/CARD_STORY_SEQ.json";
  const auto stories = TableRows(read, storyPath);
  for (size_t i = 0; i < stories.size(); ++i) {
    const std::string where = storyPath + ", row " + std::to_string(i + 1);
    auto group = stories[i].find("GROUP");
    // A missing or non-object GROUP becomes an empty object, so MAIN and SUB still go through
    // RowInt with this row's name.
    const Json g = group != stories[i].end() && group->is_object() ? *group : Json::object();
    t.m_Stories.push_back({RowInt(stories[i], "INDEX", where), RowInt(g, "MAIN", where),
                           RowInt(g, "SUB", where), RowInt(stories[i], "IF", where)});
  }
  const std::string tutorialPath = "Scripts/Card/CARD_TUTORIAL.json";
  const auto pages = TableRows(read, tutorialPath);
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string where = tutorialPath + ", row " + std::to_string(i + 1);
    std::set<int> cards;
    for (const Json& r : RowList(pages[i], "REWARD", where))
      cards.insert(RowInt(r, "INDEX", where));
    // Pages without reward cards are left out, so the list never holds an empty set.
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
  // Levels count from 1, the list from 0: with need {10, 20}, level 2 gives 20 and level 3 gives
  // -1.
  if (!card || level < 1 || size_t(level) > card->need.size()) return -1;
  return card->need[size_t(level - 1)];
}

std::vector<int> CardTables::Materials(int code, int level) const {
  const CardRow* card = Card(code);
  // With max 5, level 4 is the last to return materials, even if the card's list is longer.
  if (!card || level < 1 || level >= card->max || size_t(level) > card->materials.size()) return {};
  auto set = m_Sets.find(card->materials[size_t(level - 1)]);
  return set == m_Sets.end() ? std::vector<int>{} : set->second;
}

}  // namespace backend
