#pragma once
// An item cell: the item's icon (fitted within 100 × 100) and its quantity, darkened once the
// item has been taken. The reward lists of mails and popups are made of these cells; they are
// pooled.
//
// Template nodes: "Icon" (sprite), "Count" (label), "Dim" (shown when darkened).
#include "content/Constants.h"
#include "content/records/CommonData.h"
#include "frame/TxObject.h"

namespace ui {
class Label;
class Node;
class Sprite;
}  // namespace ui

class UIItemSlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_ITEM_SLOT;
  static constexpr float kICON_SIZE = 100;
  static constexpr float kCELL_WIDTH = 130;

  ui::Sprite* m_SpriteIcon = nullptr;
  ui::Label* m_LabelCount = nullptr;
  ui::Node* m_RootOfDim = nullptr;
  Tirvex::ITEM_DATA m_Data;

  void Initialization() override;
  void UpdateUI(const Tirvex::ITEM_DATA& data, bool isDark);

 private:
  bool m_bBound = false;
};
