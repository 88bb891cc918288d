#pragma once
// The server's copy of the hallway tables: the quest table (one row per possible reward of a
// place, "Scripts/QUEST") and the quest events of the event table ("Scripts/EVENT", action type
// 4), during which a collected reward counts twice. A place is any INDEX the quest table lists.
#include <cstdint>
#include <vector>

#include "backend/Backend.h"

namespace backend {

struct QuestReward {
  int place = 0;
  int weight = 0;
  int code = 0;
  int qty = 0;
};

class QuestTables {
 public:
  static constexpr int kQuestEventType = 4;

  // Throws std::runtime_error naming the file and row of the first problem; missing files are
  // empty tables (then no quest change is accepted).
  static QuestTables Load(const TableReader& read);

  bool IsPlace(int64_t place) const;
  // The rows of the place, in table order.
  std::vector<QuestReward> Rewards(int64_t place) const;
  // Whether a quest event runs at that time of the player's clock (an event without bounds
  // always runs).
  bool IsQuestEvent(int64_t localNowMs) const;

 private:
  std::vector<QuestReward> m_Rewards;
  struct Window {
    int64_t start = 0;
    int64_t end = 0;
  };
  std::vector<Window> m_Events;
};

}  // namespace backend
