/*
 * Shows one material and answers how many the player holds, which the card screen uses to decide
 * on and pay for a level-up.
 */
#include "lobby/UICardMaterialSlot.h"

#include "frame/FindWidget.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"

void UICardMaterialSlot::Initialization() {
  // UpdateUI calls this on each reuse, so the widgets are looked up only the first time.
  if (m_bBound) return;
  m_bBound = true;
  m_SpriteIcon = Tirvex::FindWidget<ui::Sprite>(*this, "Icon");
  m_LabelName = Tirvex::FindWidget<ui::Label>(*this, "Name");
  m_LabelCount = Tirvex::FindWidget<ui::Label>(*this, "Count");
}

void UICardMaterialSlot::UpdateUI(int32_t itemCode) {
  Initialization();
  m_ItemCode = itemCode;
  GetNode()->SetActive(true);
  if (m_SpriteIcon) m_SpriteIcon->Set(kATLAS, "ITEM_" + std::to_string(itemCode));
  if (m_LabelName) m_LabelName->SetText(TextManager::Instance().GetBundleText(itemCode));
  if (m_LabelCount) m_LabelCount->SetText("x " + std::to_string(Count()));
}

int32_t UICardMaterialSlot::Count() const {
  // Read live on each call, while the label keeps the number from the last UpdateUI.
  return DataManager::Instance().GetItemCount(m_ItemCode);
}
