#pragma once
// Reading aloud (self-voicing): while it is on, the talk box's line, a choice's question and
// options, a message popup and the button under the keyboard focus ring are said through the
// platform's speech service, without their markup tags. It is switched with the V key
// (outside text entry) and on the reading settings, and kept in the preferences
// ("SelfVoicing"). Switching says so ("Reading aloud on"), or stops speaking.
#include <string>

namespace Tirvex {

class SelfVoicing {
 public:
  static constexpr int kTEXT_ON = 612021;
  static constexpr int kTEXT_OFF = 612022;

  static bool IsOn();
  static void SetOn(bool on);
  static void Toggle() { SetOn(!IsOn()); }
  // Says `textWithMarkup` when reading aloud is on.
  static void Say(const std::string& textWithMarkup);
  // Every frame: the V key, and the focused button when the ring moves to another.
  static void Update();
};

}  // namespace Tirvex
