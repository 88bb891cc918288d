/*
 * Lays out a row of pooled cells, one per kind of gift the player holds, for one character. Each
 * update returns all cells and builds the row again, while removing a single cell just closes the
 * gap.
 */
#include "lobby/UIGiftList.h"

#include <algorithm>

#include "content/TableManager.h"
#include "frame/PoolManager.h"
#include "lobby/UIGift.h"
#include "platform/ui/Node.h"
#include "server/DataManager.h"

void UIGiftList::Initialization() {
  TxLayer::Initialization();
  TopCheckable = false;
  EscapeEvent = false;
  m_RootOfCells = FindPart("View/Cells");
  m_RootOfEmpty = FindPart("Empty");
}

void UIGiftList::DisposeObject() {
  ReturnCells();
  TxLayer::DisposeObject();
}

void UIGiftList::Notify(int value) {
  if (static_cast<kNOTIFY>(value) == kNOTIFY::RefreshList) UpdateUI(m_CharCode);
}

float UIGiftList::CellX(size_t position) const {
  // Cells are placed by their centre: at a width of 120, positions 0 and 1 lie at 60 and 180.
  return kCELL_WIDTH / 2 + kCELL_WIDTH * static_cast<float>(position);
}

void UIGiftList::UpdateUI(int32_t charCode) {
  ReturnCells();
  m_CharCode = charCode;
  auto& data = DataManager::Instance();
  auto& pools = Tirvex::PoolManager::Instance();
  for (const auto& item : TableManager::Instance().m_ListOfItemData) {
    if (item.TYPE != ItemTableData::kTYPE::Gift || !data.HasItem(item.ITEM_CODE, 1)) continue;
    UIGift* cell = pools.Pop<UIGift>(m_RootOfCells);
    // Without a cell from the pool the row ends here, and the gifts placed so far stay.
    if (!cell) break;
    cell->GetNode()->SetActive(true);
    cell->GetNode()->position = {CellX(m_ListCell.size()), 0};
    cell->UpdateUI(item, charCode);
    m_ListCell.push_back(cell);
  }
  if (m_RootOfEmpty) m_RootOfEmpty->SetActive(m_ListCell.empty());
  Show();
}

void UIGiftList::RemoveCell(UIGift* cell) {
  auto it = std::find(m_ListCell.begin(), m_ListCell.end(), cell);
  // An unlisted cell is ignored, so it cannot be pushed to the pool twice from here.
  if (it == m_ListCell.end()) return;
  it = m_ListCell.erase(it);
  for (; it != m_ListCell.end(); ++it) (*it)->GetNode()->position.x -= kCELL_WIDTH;
  Tirvex::PoolManager::Instance().Push(cell);
  if (m_RootOfEmpty) m_RootOfEmpty->SetActive(m_ListCell.empty());
}

void UIGiftList::Close() {
  ReturnCells();
  Hide();
}

void UIGiftList::ReturnCells() {
  // During shutdown the pool may already be gone, and asking for its instance is avoided then.
  if (!m_ListCell.empty() && Tirvex::PoolManager::Exists())
    Tirvex::PoolManager::Instance().Push(m_ListCell);
  m_ListCell.clear();
}
