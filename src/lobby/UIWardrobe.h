#pragma once
// The wardrobe corner of the lobby strip: one slot per listed costume (owned, or with a price),
// in table order. A costume not owned opens the costume popup (UICostumePopup) to buy it; an
// owned one is put on, or taken off when it is worn (code 0 sent): accessories in the
// accessory slot, clothes in the clothes slot. When every listed costume is owned the
// collection achievement advances.
//
// Template nodes: "Title" (label), "Scroll" (scroll view) whose content receives the slots.
#include <vector>

#include "content/Constants.h"
#include "content/records/CostumeTableData.h"
#include "frame/TxLayer.h"
#include "frame/UIWardrobeNotify.h"

namespace ui {
class ScrollView;
}
class UIWardrobeSlot;

class UIWardrobe : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_LOBBY_WARDROBE;
  using kNOTIFY = UIWardrobeNotify::kNOTIFY;
  static constexpr int kCOLUMNS = 3;
  static constexpr float kCELL_WIDTH = 124;
  static constexpr float kCELL_HEIGHT = 160;
  static constexpr int kACHIEVEMENT_ALL_COSTUMES = 10;

  std::vector<UIWardrobeSlot*> m_ListSlot;

  // The costumes the wardrobe lists: owned ones and those with a price (code and quantity).
  static std::vector<CostumeTableData> ListedCostumes();

  void Initialization() override;
  void DisposeObject() override;
  void Notify(int value) override;
  void OnTouchSlot(const CostumeTableData& data);
  void RebuildSlots();
  void UpdateSlots();

 private:
  ui::ScrollView* m_ScrollView = nullptr;
};
