#pragma once
// A costume close up: its name, description and picture at the clothes position; owned, the
// button wears it or takes it off (600029 / 600030); not owned, it shows the price and buys it
// in the currency the costume names (ReqBuyCostume), which wears it at once. It starts hidden;
// the back key hides it.
//
// Template nodes: "Frame/Name", "Frame/Desc" (labels), "Frame/Icon" (sprite), "Frame/Price"
// with "Frame/Price/Icon" (sprite) and "Frame/Price/Qty" (label), "Frame/Button" (OnBtnConfirm)
// with "Frame/Button/Label"; "Background" and "Frame/Close" (OnBtnClose).
#include "content/Constants.h"
#include "content/records/CostumeTableData.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Node;
class Sprite;
}  // namespace ui

class UICostumePopup : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_COSTUME_POPUP;
  static constexpr int kTEXT_WEAR = 600029;
  static constexpr int kTEXT_TAKE_OFF = 600030;
  static constexpr int kTEXT_BUY = 600198;
  static constexpr int kTEXT_NOT_ENOUGH = 610211;
  static constexpr int kRUBY = 5001;
  static constexpr float kICON_SIZE = 260;

  CostumeTableData m_Data;

  // Shows the popup (made on first use) for a costume.
  static void Open(const CostumeTableData& data);

  void Initialization() override;
  void OnEscapeEvent() override;
  void UpdateUI(const CostumeTableData& data);
  void OnBtnConfirm();

 private:
  ui::Label* m_LabelName = nullptr;
  ui::Label* m_LabelDesc = nullptr;
  ui::Sprite* m_SpriteIcon = nullptr;
  ui::Node* m_RootOfPrice = nullptr;
  ui::Sprite* m_SpritePriceIcon = nullptr;
  ui::Label* m_LabelPrice = nullptr;
  ui::Label* m_LabelButton = nullptr;
};
