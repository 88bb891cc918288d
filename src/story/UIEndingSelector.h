#pragma once
// The ending selector, opened when the next main episode is an ending: one button per
// character whose preference reached that character's ending, and the normal ending. A
// character's button selects on the first tap and starts on the second; the normal ending
// starts at once.
//
// Template nodes: "Characters/101" .. "Characters/105" (buttons, OnBtnCharacter101 ..) each
// with a "Select" mark, "Normal" (button, OnBtnNormal).
#include <array>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Node;
}

class UIEndingSelector : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_ENDING_SELECTOR;
  static constexpr int kFIRST_CHAR = 101;
  static constexpr int kCHAR_COUNT = 5;

  std::array<ui::Node*, kCHAR_COUNT> m_Buttons{};
  std::array<ui::Node*, kCHAR_COUNT> m_Selects{};
  ui::Node* m_RootOfNormal = nullptr;
  int m_SelectCharCode = 0;

  static void RegisterTemplateClasses();
  static void Open();

  void Initialization() override;
  void UpdateUI();
  void OnBtnCharacter(int charCode);
  void OnBtnNormal();
  void OnEscapeEvent() override;

 private:
  void StartEnding(int charCode);
};
