#pragma once
// One material of a card's level (pooled): its icon, name and the player's count.
//
// Template nodes: "Icon" (sprite), "Name" and "Count" (labels).
#include <cstdint>

#include "content/Constants.h"
#include "frame/TxObject.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

class UICardMaterialSlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_CARD_MATERIAL_SLOT;
  static constexpr const char* kATLAS = "Item";

  void Initialization() override;
  void UpdateUI(int32_t itemCode);
  int32_t ItemCode() const { return m_ItemCode; }
  int32_t Count() const;

 private:
  bool m_bBound = false;
  ui::Sprite* m_SpriteIcon = nullptr;
  ui::Label* m_LabelName = nullptr;
  ui::Label* m_LabelCount = nullptr;
  int32_t m_ItemCode = 0;
};
