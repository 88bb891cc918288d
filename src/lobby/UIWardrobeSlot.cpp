/*
 * Shows one costume and passes taps to the callback its owner has set. UpdateUI binds the template
 * nodes if needed, stores the costume and fills in name and icons, then lets Refresh set the
 * owned, price and worn state from DataManager. Refresh can run alone after a change of ownership
 * or equipment, but relies on an earlier UpdateUI for the costume.
 */
#include "lobby/UIWardrobeSlot.h"

#include "delivery/SpriteManager.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"

void UIWardrobeSlot::Initialization() {
  // UpdateUI comes through here each time, so nodes are looked up and the handler bound only once.
  // The flag is set before the lookups, so a failed binding is not tried again.
  if (m_bBound) return;
  m_bBound = true;
  auto find = [this](const char* path) { return GetNode()->Find(path); };
  auto label = [&](const char* path) -> ui::Label* {
    ui::Node* n = find(path);
    return n ? n->GetComponent<ui::Label>() : nullptr;
  };
  if (ui::Node* icon = find("Icon")) m_SpriteIcon = icon->GetComponent<ui::Sprite>();
  m_LabelName = label("Name");
  m_RootOfOwned = find("Owned");
  m_RootOfPrice = find("Price");
  m_LabelPrice = label("Price/Qty");
  if (ui::Node* icon = find("Price/Icon")) m_SpritePriceIcon = icon->GetComponent<ui::Sprite>();
  m_RootOfEquip = find("Equip");
  if (!m_SpriteIcon || !m_LabelName || !m_RootOfOwned || !m_RootOfPrice || !m_LabelPrice ||
      !m_SpritePriceIcon || !m_RootOfEquip) {
    ReportBindFailure("a wardrobe slot misses a node of its template");
    return;
  }
  BindHandler("OnBtnSlot", [this] { OnBtnSlot(); });
}

bool UIWardrobeSlot::IsEquipped(int32_t code) {
  const DataManager& data = DataManager::Instance();
  // Code 0 means nothing is worn; without the check it would match an empty clothes or accessory
  // slot.
  return code != 0 && (data.EquipClothesCode() == code || data.EquipAccCode() == code);
}

void UIWardrobeSlot::UpdateUI(const CostumeTableData& data) {
  Initialization();
  if (BindFailed()) return;
  // Kept as a copy, because the wardrobe passes an element of a list that ends with its
  // RebuildSlots.
  m_Data = data;
  GetNode()->SetName(std::to_string(data.ITEM_CODE));
  m_LabelName->SetText(TextManager::Instance().GetBundleText(data.ITEM_CODE));
  auto& sprites = Tirvex::SpriteManager::Instance();
  sprites.UpdateItemIcon(m_SpriteIcon, data.ITEM_CODE, kICON_SIZE);
  sprites.UpdateItemIcon(m_SpritePriceIcon, data.PAY.ITEM_CODE, 36);
  Refresh();
}

void UIWardrobeSlot::Refresh() {
  if (BindFailed()) return;
  const bool owned = DataManager::Instance().HasItem(m_Data.ITEM_CODE, 1);
  m_RootOfOwned->SetActive(owned);
  m_RootOfPrice->SetActive(!owned);
  m_LabelPrice->SetText(std::to_string(m_Data.PAY.QTY));
  m_RootOfEquip->SetActive(IsEquipped(m_Data.ITEM_CODE));
}

void UIWardrobeSlot::OnBtnSlot() {
  if (m_TouchCallback) m_TouchCallback(m_Data);
}
