#pragma once
// The map scene of the lobby strip: one slot per character (UIMapSlot) with the character's
// preference gauge, where visits and memories start, and the diary button (shown while the
// diary screen is registered).
//
// Template nodes: "Slots" (the slots, each a UIMapSlot), "Diary" (button, OnBtnDiary).
#include <vector>

#include "frame/TxObject.h"

namespace ui {
class Node;
}
class UIMapSlot;

class UIMap : public Tirvex::TxObject {
 public:
  std::vector<UIMapSlot*> m_ListSlot;
  ui::Node* m_RootOfDiary = nullptr;

  void Initialization() override;
  // Every slot's gauge and particles anew, and the diary button.
  void UpdatePreferenceDegree();
  // The particles follow the popups over the map (they stop while a popup covers them).
  void UpdateParticles();
  void OnBtnDiary();
};
