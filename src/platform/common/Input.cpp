/*
 * Gathers input as it arrives and publishes it at the start of a frame, so that events, key
 * presses, text and wheel stay fixed while the frame runs. The held state is different: QueueKey
 * changes it at once.
 */
#include "platform/Input.h"

#include <iterator>

namespace platform {

void Input::QueueKey(Key k, bool down) {
  int i = static_cast<int>(k);
  // A repeat while the key is held adds no second press, and a key released again before the frame
  // begins still counts as pressed in it.
  if (down && !m_Held[i]) m_PendingDown[i] = true;
  m_Held[i] = down;
}

void Input::BeginFrame() {
  m_Events.swap(m_Pending);
  m_Pending.clear();
  for (auto& e : m_Events)
    if (e.id == 0) m_PointerPosition = e.position;
  for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
    m_Down[i] = m_PendingDown[i];
    m_PendingDown[i] = false;
  }
  m_Text.swap(m_PendingText);
  m_PendingText.clear();
  m_Wheel = m_PendingWheel;
  m_PendingWheel = 0;
  m_HasHover = m_PendingHasHover;
  m_HoverPosition = m_PendingHover;
}

// Returns Key::Count for an unknown name. The names must follow the order of the enum; the
// assertion checks only their number.
Key KeyFromName(const std::string& name) {
  static const char* kNames[] = {"back",     "left",  "right",  "up",  "down",
                                 "enter",    "space", "delete", "tab", "pageup",
                                 "pagedown", "ctrl",  "shift",  "a",   "v"};
  static_assert(std::size(kNames) == static_cast<size_t>(Key::Count));
  for (int i = 0; i < static_cast<int>(Key::Count); ++i)
    if (name == kNames[i]) return static_cast<Key>(i);
  return Key::Count;
}

}  // namespace platform
