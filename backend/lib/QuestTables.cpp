/*
 * Reads the quest and event tables once into two lists and answers the later queries by scanning
 * them. Load checks each number while the file and row are still known for the error text, so the
 * queries can compare without further checks.
 */
#include "QuestTables.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "Json.h"
#include "TableRows.h"

namespace backend {
namespace {

// A null value returns 0 before the range is looked at; anything else must be a whole number from
// lo to hi, both included. `where` only serves the message.
int64_t Int(const Json& row, const char* key, const std::string& where, int64_t lo, int64_t hi) {
  const Json& v = Member(row, key);
  if (v.is_null()) return 0;
  auto n = AsInt64(v);
  if (!n || *n < lo || *n > hi)
    throw std::runtime_error(where + ": \"" + key + "\" is out of range");
  return *n;
}

}  // namespace

QuestTables QuestTables::Load(const TableReader& read) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  QuestTables t;
  const std::string questPath = "Scripts/QUEST.json";
  const auto quests = TableRows(read, questPath);
  for (size_t i = 0; i < quests.size(); ++i) {
    const std::string where = questPath + ", row " + std::to_string(i + 1);
    const Json& row = quests[i];
    const Json& reward = Member(row, "REWARD");
    // The upper bound kMax is the largest 32-bit value, so narrowing to int loses nothing.
    t.m_Rewards.push_back(
        {int(Int(row, "INDEX", where, 1, kMax)), int(Int(row, "PROB", where, 0, kMax)),
         int(Int(reward, "ITEM_CODE", where, 0, kMax)), int(Int(reward, "QTY", where, 0, kMax))});
  }
  const std::string eventPath = "Scripts/EVENT.json";
  const auto events = TableRows(read, eventPath);
  for (size_t i = 0; i < events.size(); ++i) {
    const std::string where = eventPath + ", row " + std::to_string(i + 1);
    const Json& row = events[i];
    // Events of another type are skipped before their times are read, so a bad STDT or EDDT there
    // does not stop the load.
    if (Int(Member(row, "ACTION"), "TYPE", where, 0, kMax) != kQuestEventType) continue;
    constexpr int64_t kTimeMax = std::numeric_limits<int64_t>::max();
    t.m_Events.push_back(
        {Int(row, "STDT", where, 0, kTimeMax), Int(row, "EDDT", where, 0, kTimeMax)});
  }
  return t;
}

bool QuestTables::IsPlace(int64_t place) const {
  for (const auto& r : m_Rewards)
    if (r.place == place) return true;
  return false;
}

std::vector<QuestReward> QuestTables::Rewards(int64_t place) const {
  std::vector<QuestReward> rows;
  for (const auto& r : m_Rewards)
    if (r.place == place) rows.push_back(r);
  return rows;
}

bool QuestTables::IsQuestEvent(int64_t localNowMs) const {
  // Both bounds belong to the window: 1000 to 2000 matches at 1000 and at 2000.
  for (const auto& e : m_Events)
    if ((e.start == 0 && e.end == 0) || (e.start <= localNowMs && localNowMs <= e.end)) return true;
  return false;
}

}  // namespace backend
