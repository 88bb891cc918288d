#pragma once
// The account-restore screen, opened from the settings screen: the player types the
// identifier of an earlier account, and the backend copies that account's record into this
// one, but only when support has granted it (knowing an identifier is not enough). On success
// a popup says so and its only button restarts the game, which signs in again and fetches the
// restored record. Refusals are toasts; nothing local changes.
//
// Template "Prefabs/UI/Config/UIRestoreAccount": "Frame/Input" (a text field), the buttons
// "OnTouchRestore" and "OnTouchClose".
#include <string>

#include "frame/TxLayer.h"

namespace ui {
class InputField;
}

class UIRestoreAccount : public Tirvex::TxLayer {
 public:
  static constexpr int kTEXT_INVALID_ID = 90041;
  static constexpr int kTEXT_RESTORED = 90045;

  void Initialization() override;
  void OnEscapeEvent() override;
  // An empty or blank entry does nothing; one with anything but ASCII letters and digits
  // shows toast 90041; otherwise the restore is asked for.
  void OnTouchRestore(const std::string& uuid);
  // Only ASCII letters and digits (and at least one).
  static bool IsValied(const std::string& uuid);

 private:
  static void ShowRestored();
  ui::InputField* m_Input = nullptr;
};
