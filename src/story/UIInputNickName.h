#pragma once
// The nickname prompt of the second episode. The name is trimmed and must consist of letters
// and digits (of any script); the server stores it, then the prompt closes and the talk box
// lets the story go on.
//
// Template nodes: "Frame/Input" (input field), "Frame/Confirm" (button "OnBtnConfirm").
#include <string>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class InputField;
}

class UIInputNickName : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_INPUT_NICKNAME;
  static constexpr int kTEXT_EMPTY = 600250;
  static constexpr int kTEXT_INVALID = 600307;

  ui::InputField* m_InputNick = nullptr;

  void Initialization() override;
  void OnBtnConfirm();
  void OnTouchConfirm(const std::string& nick);
  // The back key does nothing: the story needs a name.
  void OnEscapeEvent() override {}
  // Closing shows the banner again and tells the talk box.
  void DisposeObject() override;

  // The text without white space at either end.
  static std::string Trim(const std::string& text);
  // Whether every character is a letter or a digit (any script); false for an empty text.
  static bool IsLettersAndDigits(const std::string& text);
};
