// The random boxes of the game tables, and the costume rows their owned costumes turn into.
#include "content/TableManager.h"

std::vector<GachaRewardTableData> TableManager::GetGachaRewardData(int32_t code) const {
  std::vector<GachaRewardTableData> rows;
  for (const auto& row : m_ListOfGachaRewardData)
    if (row.GACHA_ITEM_CODE == code) rows.push_back(row);
  return rows;
}

std::optional<GachaRewardTableData> TableManager::PickGachaRewardData(int32_t code,
                                                                      std::mt19937& random) const {
  int64_t sum = 0;
  for (const auto& row : m_ListOfGachaRewardData)
    if (row.GACHA_ITEM_CODE == code && row.PROB > 0) sum += row.PROB;
  if (sum <= 0) return std::nullopt;
  int64_t r = std::uniform_int_distribution<int64_t>(1, sum)(random);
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
