#pragma once
// One costume in the wardrobe: its icon and name, "owned" or its price, and the mark of what
// is worn. A tap goes to the wardrobe (UIWardrobe::OnTouchSlot).
//
// Template nodes: "Icon" (sprite), "Name", "Owned", "Price/Qty" (labels), "Price/Icon" (sprite),
// "Equip"; the node itself is a button (OnBtnSlot).
#include <cstdint>
#include <functional>

#include "content/Constants.h"
#include "content/records/CostumeTableData.h"
#include "frame/TxObject.h"

namespace ui {
class Label;
class Node;
class Sprite;
}  // namespace ui

class UIWardrobeSlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_WARDROBE_SLOT;
  static constexpr float kICON_SIZE = 96;

  CostumeTableData m_Data;
  std::function<void(const CostumeTableData&)> m_TouchCallback;

  void Initialization() override;
  void UpdateUI(const CostumeTableData& data);
  // The owned label, the price and the worn mark, from the record.
  void Refresh();
  void OnBtnSlot();
  // Whether the code is what the player wears (clothes or accessory).
  static bool IsEquipped(int32_t code);

 private:
  bool m_bBound = false;
  ui::Sprite* m_SpriteIcon = nullptr;
  ui::Label* m_LabelName = nullptr;
  ui::Node* m_RootOfOwned = nullptr;
  ui::Node* m_RootOfPrice = nullptr;
  ui::Label* m_LabelPrice = nullptr;
  ui::Sprite* m_SpritePriceIcon = nullptr;
  ui::Node* m_RootOfEquip = nullptr;
};
