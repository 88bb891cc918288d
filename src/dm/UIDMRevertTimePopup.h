#pragma once
// Opening a closed chat now: its ruby price, and the purchase. A player without the rubies is
// taken to the ruby shop instead.
//
// Template nodes: "Frame/Price" (label), "Frame/Purchase" (button OnTouchPurchase),
// "Frame/Close" and "Background" (buttons OnBtnClose).
#include <cstdint>
#include <functional>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
}

class UIDMRevertTimePopup : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_DM_REVERT_TIME_POPUP;
  static constexpr int kTEXT_PURCHASED = 1000033;

  void Initialization() override;
  void OnEscapeEvent() override;
  void UpdateUI(int32_t index, int32_t price, std::function<void()> onPurchased);
  void OnTouchPurchase();

 private:
  ui::Label* m_LabelPrice = nullptr;
  int32_t m_Index = 0;
  int32_t m_Price = 0;
  std::function<void()> m_OnPurchased;
  // The purchase is on its way: a second tap waits.
  bool m_bPending = false;
};
