#pragma once
// One possible reward in the hallway's reward list: the item's icon and the quantity the
// quest table gives (never doubled by an event). Pooled.
//
// Template nodes: "Icon" (sprite), "Count" (label).
#include "content/Constants.h"
#include "content/records/CommonData.h"
#include "frame/TxObject.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

class UIQuestRewadItemSlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_QUEST_REWARD_ITEM;
  static constexpr float kICON_SIZE = 64;

  void Initialization() override;
  void UpdateUI(const ItemQtyData& reward);
  const ItemQtyData& Reward() const { return m_Reward; }

 private:
  ui::Sprite* m_SpriteIcon = nullptr;
  ui::Label* m_LabelCount = nullptr;
  ItemQtyData m_Reward;
  bool m_bBound = false;
};
