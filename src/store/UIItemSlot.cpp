/*
 * Fills one pooled reward cell with an item's icon, count and dimmed state, binding its template
 * nodes on first use.
 */
#include "store/UIItemSlot.h"

#include <string>

#include "delivery/SpriteManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"

void UIItemSlot::Initialization() {
  if (m_bBound) return;
  m_bBound = true;
  if (ui::Node* icon = FindPart("Icon")) m_SpriteIcon = icon->GetComponent<ui::Sprite>();
  if (ui::Node* count = FindPart("Count")) m_LabelCount = count->GetComponent<ui::Label>();
  m_RootOfDim = FindPart("Dim");
}

void UIItemSlot::UpdateUI(const Tirvex::ITEM_DATA& data, bool isDark) {
  Initialization();
  m_Data = data;
  Tirvex::SpriteManager::Instance().UpdateItemIcon(m_SpriteIcon, data.ITEM_CODE, kICON_SIZE);
  // A quantity of 5 reads "x5". The count and the dimming node are optional: a template without
  // them just shows less.
  if (m_LabelCount) m_LabelCount->SetText("x" + std::to_string(data.QTY));
  if (m_RootOfDim) m_RootOfDim->SetActive(isDark);
}
