/*
 * Lays out the rewards of the current quest as a centred row of pooled slots. Each Refresh returns
 * the slots it holds and takes new ones, and disposal returns them before the layer goes.
 */
#include "lobby/UIQuestReward.h"

#include "content/TableManager.h"
#include "frame/PoolManager.h"
#include "lobby/UIQuestRewadItemSlot.h"
#include "platform/ui/Node.h"
#include "server/DataManager.h"

void UIQuestReward::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = false;
  TopCheckable = false;
  m_RootOfSlots = FindPart("Slots");
  m_RootOfDouble = FindPart("Double");
  Refresh();
}

void UIQuestReward::DisposeObject() {
  ReturnSlots();
  TxLayer::DisposeObject();
}

void UIQuestReward::Notify(int value) {
  if (static_cast<kNOTIFY>(value) == kNOTIFY::Refresh) Refresh();
}

void UIQuestReward::Refresh() {
  // Must come first: the size of m_ListSlot also gives the next slot's column.
  ReturnSlots();
  auto& tables = TableManager::Instance();
  const auto rows = tables.GetQuestRewards(DataManager::Instance().m_GameData.QUEST.INDEX);
  const float step = kREWARD_CELL_WIDTH + kREWARD_CELL_GAP;
  // Three rows with a step of 120 start at -120 and stand at -120, 0 and 120. The size is
  // unsigned, so an empty list is caught before 1 is subtracted.
  const float left = -step * static_cast<float>(rows.size() > 0 ? rows.size() - 1 : 0) / 2;
  for (const auto& row : rows) {
    auto* slot = Tirvex::PoolManager::Instance().Pop<UIQuestRewadItemSlot>(m_RootOfSlots);
    if (!slot) break;
    slot->GetNode()->SetActive(true);
    slot->GetNode()->position = {left + step * static_cast<float>(m_ListSlot.size()), 0};
    slot->UpdateUI(row.REWARD);
    m_ListSlot.push_back(slot);
  }
  if (m_RootOfDouble)
    m_RootOfDouble->SetActive(tables.IsPossibleEvent(Ombrelune::EventActionData::kTYPE::Quest));
}

void UIQuestReward::ReturnSlots() {
  // The pool is used only while it exists; the list is emptied either way.
  if (!m_ListSlot.empty() && Tirvex::PoolManager::Exists())
    Tirvex::PoolManager::Instance().Push(m_ListSlot);
  m_ListSlot.clear();
}
