#pragma once
// One kind of gift on the memory popup's shelf: its icon (fitted within 100 × 100), how many the
// player holds, and a mark when the gift is meant for another character. Touching it gives one
// to the character of the popup, unless that character already has it or it is meant for
// someone else. Cells are pooled.
//
// Template nodes: "Icon" (sprite), "Count" (label), "Block"; the node itself is a button
// (OnBtnGift).
#include <cstdint>

#include "content/Constants.h"
#include "content/records/ItemTableData.h"
#include "frame/TxObject.h"

namespace ui {
class Sprite;
class Label;
class Node;
}  // namespace ui

class UIGift : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_GIFT;
  static constexpr float kICON_SIZE = 100;
  static constexpr int kTEXT_ALREADY_GIVEN = 600227;
  static constexpr int kTEXT_OTHER_TARGET = 600124;
  // Why a gift cannot go to a character.
  enum class kREFUSAL { None, AlreadyGiven, OtherTarget };

  ui::Sprite* m_SpriteIcon = nullptr;
  ui::Label* m_LabelCount = nullptr;
  ui::Node* m_RootOfBlock = nullptr;
  ItemTableData m_Data;
  int32_t m_CharCode = 0;

  static kREFUSAL Refusal(int32_t charCode, const ItemTableData& gift);

  void Initialization() override;
  void UpdateUI(const ItemTableData& data, int32_t charCode);
  void UpdateCount();
  void OnBtnGift();

 private:
  void AfterGift();
  bool m_bBound = false;
};
