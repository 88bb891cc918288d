#pragma once
// Turns the frame's pointer events into presses, clicks, drags and text-field focus. The scene
// owns one and feeds it every frame before components update.
//
// Only the primary pointer (id 0: the mouse or the first finger) drives the interface. A press
// hit-tests the scene and remembers the topmost collider; a button on its node shows its
// pressed state, a scroll view around it stops coasting. When the pointer travels more than
// kDragThreshold UI units while down, the nearest scroll view around the pressed node (the
// first whose axis matches the drag, else the nearest) takes over as a drag and the press is
// cancelled. A release still over the same collider clicks: the node's button runs, a text
// field takes the focus. A press anywhere but on the focused text field drops the focus. A
// cancelled pointer (and a pressed node that goes inactive) cancels without a click.
//
// While a text field has the focus its typed text and editing keys go to it, and the input's
// text entry (the on-screen keyboard) is on.
#include "platform/Geometry.h"

namespace platform {
class Input;
struct FrameTime;
}  // namespace platform

namespace ui {

class Scene;
class Node;
class Collider;
class Button;
class ScrollView;

class PointerDispatch {
 public:
  static constexpr float kDragThreshold = 10;

  PointerDispatch() = default;

  void Process(Scene& scene, platform::Input& input, const platform::FrameTime& time);
  // Drops every reference into the subtree at `node` (which is still alive).
  void Forget(Node* node);

  Collider* Pressed() const { return m_Pressed; }
  ScrollView* Dragging() const { return m_Drag; }

 private:
  void Press(Scene& scene, platform::Vec2 ui);
  void Move(platform::Vec2 ui);
  void Release(Scene& scene, platform::Vec2 ui);
  void Cancel();
  void ReleasePress();
  void Keys(Scene& scene, platform::Input& input);

  bool m_Down = false;
  Collider* m_Pressed = nullptr;
  Node* m_PressedNode = nullptr;
  Button* m_PressedButton = nullptr;
  ScrollView* m_Drag = nullptr;
  Node* m_DragNode = nullptr;
  platform::Vec2 m_PressPoint;
};

}  // namespace ui
