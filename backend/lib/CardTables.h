#pragma once
// The server's copy of the card tables: the cards with their level curve and material sets
// (CARD_INFO, CARD_MATERIAL), the card stories (CARD_STORY_SEQ) and the cards the card
// tutorial grants (CARD_TUTORIAL). Without them (content that has no cards) every card change
// is refused.
#include <map>
#include <set>
#include <vector>

#include "backend/Backend.h"

namespace backend {

struct CardRow {
  int code = 0;
  int character = 0;
  int max = 0;                 // the level cap
  std::vector<int> need;       // need[i]: the experience that leaves level i + 1
  std::vector<int> materials;  // materials[i]: the material set used at level i + 1
};

struct CardStoryRow {
  int index = 0;
  int card = 0;   // GROUP.MAIN
  int order = 0;  // GROUP.SUB, the place in the card's chain
  int level = 0;  // IF, the card level it needs
};

class CardTables {
 public:
  // Throws std::runtime_error naming the file and row of the first problem.
  static CardTables Load(const TableReader& read);

  const CardRow* Card(int code) const;
  const CardStoryRow* Story(int index) const;
  // The experience that leaves a level; -1 when the card's list does not reach it.
  int Need(int code, int level) const;
  // The material item codes used at a level, in table order; none at or past the cap, past the
  // card's list or when the set does not exist.
  std::vector<int> Materials(int code, int level) const;
  // The reward card sets of the tutorial's pages (one per page with rewards).
  const std::vector<std::set<int>>& TutorialRewards() const { return m_Tutorial; }

 private:
  std::vector<CardRow> m_Cards;
  std::vector<CardStoryRow> m_Stories;
  std::map<int, std::vector<int>> m_Sets;
  std::vector<std::set<int>> m_Tutorial;
};

}  // namespace backend
