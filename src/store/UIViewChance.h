#pragma once
// The drop probabilities of the random boxes the store sells (GetShopProbString), in a popup;
// the back key closes it.
//
// Template nodes: "Frame/Scroll" (scroll view) whose content holds "Label"; "Close" and
// "Background" (buttons OnTouchClose).
#include <string>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
}

class UIViewChance : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_VIEW_CHANGE_POPUP;

  static void Open();
  // For every store row whose items hold a random box (9110, 9111): its name in bold, then
  // each box's rows with their share of the box's total weight, two decimals.
  static std::string GetShopProbString();

  void Initialization() override;
  void OnEscapeEvent() override;

 private:
  ui::Label* m_Label = nullptr;
};
