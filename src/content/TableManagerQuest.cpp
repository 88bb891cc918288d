// The hallway quest queries of the game tables, and the tables' random source.
#include <algorithm>
#include <cstdint>

#include "content/TableManager.h"

// Draws quest places and their rewards from the rows of m_ListOfQuestData. A place can have
// several rows; a reward draw gathers them, sums their weights and lets one roll pick a row. Each
// roll goes through RandomRange.
std::vector<QuestData> TableManager::GetQuestRewards(int32_t placeIndex) const {
  std::vector<QuestData> rows;
  for (const auto& q : m_ListOfQuestData)
    if (q.INDEX == placeIndex) rows.push_back(q);
  return rows;
}

// Places are listed once each, so one with five rows is as likely as one with a single row. The
// result is 0 when no other place exists.
int32_t TableManager::GetRandomQuestIndex(int32_t ignoreIndex) {
  std::vector<int32_t> places;
  for (const auto& q : m_ListOfQuestData)
    if (q.INDEX != ignoreIndex && std::find(places.begin(), places.end(), q.INDEX) == places.end())
      places.push_back(q.INDEX);
  if (places.empty()) return 0;
  return places[size_t(RandomRange(0, int32_t(places.size()) - 1))];
}

// Expects a roll from 1 to the weight sum. With weights 30, 0 and 70, roll 30 picks the first row
// and 31 the third. The pointer aims into rows, which must outlive it.
const QuestData* TableManager::RowOfRoll(const std::vector<QuestData>& rows, int64_t r) {
  for (const auto& row : rows) {
    r -= std::max(row.PROB, 0);
    if (r <= 0) return &row;
  }
  return nullptr;
}

std::optional<ItemQtyData> TableManager::PickQuestRewardData(int32_t placeIndex) {
  const std::vector<QuestData> rows = GetQuestRewards(placeIndex);
  int64_t sum = 0;
  for (const auto& row : rows) sum += std::max(row.PROB, 0);
  // Weights that add up to nothing (or past what a roll can reach) give no reward.
  if (sum <= 0 || sum > INT32_MAX) return std::nullopt;
  const QuestData* row = RowOfRoll(rows, RandomRange(1, int32_t(sum)));
  if (!row) return std::nullopt;
  ItemQtyData reward = row->REWARD;
  // Comparing with half of INT32_MAX before multiplying keeps the signed product from overflowing.
  if (IsPossibleEvent(Ombrelune::EventActionData::kTYPE::Quest))
    reward.QTY = reward.QTY > INT32_MAX / 2 ? INT32_MAX : reward.QTY * 2;
  return reward;
}

int32_t TableManager::RandomRange(int32_t lo, int32_t hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int32_t>(lo, hi)(m_Random);
}
