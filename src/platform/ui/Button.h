#pragma once
// A clickable node. The pointer dispatcher presses the button when a press lands on the
// node's collider and clicks it when the press is released over the same collider without
// turning into a drag.
//
// A click plays `pressSound` (through the hook set with SetSoundPlayer), runs `onClickAction`
// (set by code), then sends `onClick` as a named event up the tree (see SendEvent), so the
// screen that owns the button handles it by name. A button that is not `interactable` still
// blocks the touch but neither reacts nor clicks.
//
// While pressed the node shrinks to `pressScale` of its size and, when set, its widget takes
// `pressedColor` (`disabledColor` while not interactable; the widget's own colour comes back
// in the normal state); on release the scale eases back over a tenth of a second.
//
// Template key "button": {"onClick": "OnBtnConfirm", "sound": "Touch_01",
//   "interactable": bool, "pressScale": 0.95, "pressedColor": c, "disabledColor": c}
// (colours as "#RRGGBB", "#RRGGBBAA" or [r, g, b, a]).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Geometry.h"
#include "platform/Json.h"
#include "platform/ui/Component.h"

namespace ui {

struct LoadContext;

class Button : public Component {
 public:
  Button();
  ~Button() override;

  // --- behaviour
  std::string onClick;
  std::function<void()> onClickAction;
  std::string pressSound;
  bool interactable = true;

  // --- feedback
  float pressScale = 0.95f;
  // Widget colours by state; unset keeps the widget's own colour in that state.
  std::optional<platform::Color> pressedColor;
  std::optional<platform::Color> disabledColor;

  // Runs the click as a release over the button would (nothing when not interactable).
  void Click();
  bool IsPressed() const { return m_Pressed; }
  // Called by the pointer dispatcher; also usable by code that simulates touches.
  void SetPressed(bool pressed);

  // Where press sounds go; the game routes them to its effect channel.
  static void SetSoundPlayer(std::function<void(const std::string&)> player);

  void Update(const platform::FrameTime& time) override;
  void OnActiveChanged(bool active) override;
  void Configure(const platform::Json& j, LoadContext& ctx);

 private:
  enum class Visual { Normal, Pressed, Disabled };
  void ApplyVisual();
  void RestoreScale();

  bool m_Pressed = false;
  // Scale feedback: the node's scale at rest and the release easing still to run.
  bool m_Scaled = false;
  platform::Vec2 m_RestScale{1, 1};
  float m_ReleaseLeft = 0;
  // Colour feedback: the widget's own colour while a state colour replaces it.
  Visual m_Visual = Visual::Normal;
  platform::Color m_NormalColor;
  // Lets Click notice that its own action destroyed the button.
  std::shared_ptr<bool> m_Alive;
};

}  // namespace ui
