// The random boxes of the game tables, and the costume rows their owned costumes turn into.
#include "content/TableManager.h"

#include <cstdint>
#include <functional>
#include <random>

std::vector<GachaRewardTableData> TableManager::GetGachaRewardData(int32_t code) const {
  std::vector<GachaRewardTableData> rows;
  for (const auto& row : m_ListOfGachaRewardData)
    if (row.GACHA_ITEM_CODE == code) rows.push_back(row);
  return rows;
}

std::optional<GachaRewardTableData> TableManager::PickGachaRewardData(int32_t code,
                                                                      std::mt19937& random) const {
  return PickGachaRewardData(code, [&random](int32_t n) {
    return std::uniform_int_distribution<int32_t>(1, n)(random);
  });
}

std::optional<GachaRewardTableData> TableManager::PickGachaRewardData(
    int32_t code, const std::function<int32_t(int32_t n)>& draw) const {
  int64_t sum = 0;
  for (const auto& row : m_ListOfGachaRewardData)
    if (row.GACHA_ITEM_CODE == code && row.PROB > 0) sum += row.PROB;
  // Past int32 the draw cannot name every row: such a box is refused like an empty one.
  if (sum <= 0 || sum > INT32_MAX) return std::nullopt;
  int64_t r = draw(int32_t(sum));
  for (const auto& row : m_ListOfGachaRewardData) {
    if (row.GACHA_ITEM_CODE != code || row.PROB <= 0) continue;
    r -= row.PROB;
    if (r <= 0) return row;
  }
  return std::nullopt;
}

const CostumeTableData* TableManager::GetCostumeData(int32_t itemCode) const {
  for (const auto& row : m_ListOfCostumeData)
    if (row.ITEM_CODE == itemCode) return &row;
  return nullptr;
}
