#pragma once
// Pointer, key and text input as one snapshot per frame. Hosts fill it between frames; game
// code reads it during the frame.
//
// Pointer positions are device pixels with the origin at the lower-left corner and y pointing
// up, the convention the screen-to-UI conversion expects.
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace platform {

enum class PointerPhase { Began, Moved, Ended, Canceled };

struct PointerEvent {
  int id = 0;  // 0 for the mouse, the finger index for touches
  PointerPhase phase = PointerPhase::Began;
  Vec2 position;
};

// Keys the game reads. Back is the back key (Escape, the Android back key, Backspace outside
// text entry, the right mouse button); Enter includes the keypad's; Control and Shift are
// either side's; A and V are the letters (auto-play, reading aloud).
enum class Key {
  Back,
  Left,
  Right,
  Up,
  Down,
  Enter,
  Space,
  Delete,
  Tab,
  PageUp,
  PageDown,
  Control,
  Shift,
  A,
  V,
  Count
};

class Input {
 public:
  // Events of the current frame, in arrival order.
  const std::vector<PointerEvent>& PointerEvents() const { return m_Events; }
  bool GetKeyDown(Key k) const { return m_Down[static_cast<int>(k)]; }
  bool GetKey(Key k) const { return m_Held[static_cast<int>(k)]; }
  // Where the main pointer (mouse, first finger) was last seen, device pixels.
  Vec2 PointerPosition() const { return m_PointerPosition; }
  // Wheel notches of the current frame: positive away from the user (up), negative towards.
  float Wheel() const { return m_Wheel; }
  // Where the mouse hovers without a button down, UI-independent device pixels; false while
  // it is outside the window or the input is touch only.
  bool HasHover() const { return m_HasHover; }
  Vec2 HoverPosition() const { return m_HoverPosition; }
  // Takes a key press of this frame away from later readers (a focused button used it).
  void ConsumeKeyDown(Key k) { m_Down[static_cast<int>(k)] = false; }
  // UTF-8 text typed during the current frame.
  const std::string& TypedText() const { return m_Text; }

  // Text entry is off unless a text field has focus (it brings up the on-screen keyboard).
  void SetTextInputActive(bool active) { m_TextInputActive = active; }
  bool TextInputActive() const { return m_TextInputActive; }

  // Host side: queue what arrived since the last frame, then BeginFrame publishes it.
  void QueuePointer(const PointerEvent& e) { m_Pending.push_back(e); }
  void QueueKey(Key k, bool down);
  void QueueText(const std::string& utf8) { m_PendingText += utf8; }
  void QueueWheel(float notches) { m_PendingWheel += notches; }
  void QueueHover(Vec2 position) {
    m_PendingHover = position;
    m_PendingHasHover = true;
  }
  void QueueHoverLeft() { m_PendingHasHover = false; }
  void BeginFrame();

 private:
  std::vector<PointerEvent> m_Events, m_Pending;
  bool m_Down[static_cast<int>(Key::Count)] = {};
  bool m_PendingDown[static_cast<int>(Key::Count)] = {};
  bool m_Held[static_cast<int>(Key::Count)] = {};
  std::string m_Text, m_PendingText;
  bool m_TextInputActive = false;
  Vec2 m_PointerPosition;
  float m_Wheel = 0, m_PendingWheel = 0;
  bool m_HasHover = false, m_PendingHasHover = false;
  Vec2 m_HoverPosition, m_PendingHover;
};

// Key names used by scripts and settings ("back", "left", ..., "pageup", "pagedown", "ctrl",
// "shift", "a", "v"); Key::Count when unknown.
Key KeyFromName(const std::string& name);

}  // namespace platform
