/*
 * Shows one reward as an item icon and a quantity such as "x3", binding its nodes on the first
 * UpdateUI if that has not happened yet.
 */
#include "lobby/UIQuestRewadItemSlot.h"

#include <string>

#include "delivery/SpriteManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"

void UIQuestRewadItemSlot::Initialization() {
  if (m_bBound) return;
  m_bBound = true;
  if (ui::Node* icon = FindPart("Icon")) m_SpriteIcon = icon->GetComponent<ui::Sprite>();
  if (ui::Node* count = FindPart("Count")) m_LabelCount = count->GetComponent<ui::Label>();
}

void UIQuestRewadItemSlot::UpdateUI(const ItemQtyData& reward) {
  Initialization();
  // Kept as a copy, so Reward() does not depend on the caller's row.
  m_Reward = reward;
  Tirvex::SpriteManager::Instance().UpdateItemIcon(m_SpriteIcon, reward.ITEM_CODE, kICON_SIZE);
  if (m_LabelCount) m_LabelCount->SetText("x" + std::to_string(reward.QTY));
}
