#pragma once
// The hallway's list of the rewards its place can give: one slot per quest-table row of the
// place, in table order, with the table's quantities, and the quest event's mark while one
// runs (the reward collected then counts twice). It belongs to the hallway: neither the back
// key nor the top-screen checks see it.
//
// Template nodes: "Slots" (where the slots go), "Double" (the event's mark).
#include <vector>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Node;
}
class UIQuestRewadItemSlot;

class UIQuestReward : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_QUEST_REWARD;
  enum class kNOTIFY { Refresh = 0 };
  static constexpr float kREWARD_CELL_WIDTH = 64;
  // Room between two slots.
  static constexpr float kREWARD_CELL_GAP = 56;

  void Initialization() override;
  void DisposeObject() override;
  void Notify(int value) override;
  void Refresh();

  const std::vector<UIQuestRewadItemSlot*>& Slots() const { return m_ListSlot; }

 private:
  void ReturnSlots();

  ui::Node* m_RootOfSlots = nullptr;
  ui::Node* m_RootOfDouble = nullptr;
  std::vector<UIQuestRewadItemSlot*> m_ListSlot;
};
