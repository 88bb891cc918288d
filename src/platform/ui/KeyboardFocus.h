#pragma once
// Keyboard focus and hover for the desktop: what a reader without a touch screen expects.
//
// Focus: the arrow keys and Tab (Shift+Tab backwards) show a focus ring around one button and
// move it in reading order (top to bottom, then left to right) among the buttons a click could
// press now: active, interactable, with an enabled collider that is the topmost one at the
// button's centre (so a popup's dim hides what lies under it). The first arrow or Tab shows
// the ring on the first such button; while the ring shows, Enter and Space click the focused
// button and are taken from later readers of the input. A pointer press, the back key, or the
// button leaving the reachable set hides the ring. With a scope set (the game's top screen),
// the ring stays among the scope's reachable buttons while it has any.
//
// Hover: a fainter ring marks the button under the resting mouse.
//
// Wheel: scrolls the scroll view under the mouse, kWheelStep UI points a notch.
//
// The scene owns one and feeds it after the pointer dispatcher, every frame. The rings are
// nodes of their own under the scene root, drawn above every screen (panel depth kDepth) and
// never hit.
#include <functional>
#include <vector>

#include "platform/Geometry.h"

namespace platform {
class Input;
}

namespace ui {

class Scene;
class Node;
class Button;
class Sprite;

class KeyboardFocus {
 public:
  static constexpr int kDepth = 1900;
  static constexpr float kPadding = 8;
  static constexpr float kWheelStep = 80;

  void Process(Scene& scene, platform::Input& input);
  void Forget(Node* node);

  // The button under the focus ring, or null when the ring is hidden.
  Button* Focused() const { return m_Focused; }
  Button* Hovered() const { return m_Hovered; }
  // Buttons a click could press now, in reading order; within `scope` when given.
  static std::vector<Button*> Reachable(Scene& scene, const Node* scope = nullptr);
  // Where the ring moves first: the node a scope function names (null: the whole scene).
  void SetScope(std::function<const Node*()> scope) { m_Scope = std::move(scope); }

 private:
  void Move(Scene& scene, int step);
  void Place(Scene& scene, Node*& ring, Sprite*& sprite, Button* target, float alpha);

  std::function<const Node*()> m_Scope;
  Button* m_Focused = nullptr;
  Button* m_Hovered = nullptr;
  Node* m_Ring = nullptr;
  Node* m_HoverRing = nullptr;
  Sprite* m_RingSprite = nullptr;
  Sprite* m_HoverSprite = nullptr;
};

}  // namespace ui
