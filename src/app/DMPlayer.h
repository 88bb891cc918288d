#pragma once
// Plays one character's chain of chats unattended (--play-dm), through the taps a player
// makes: from the chat list (which the lobby's DM button opens), it reads the tutorial when it
// shows (and plays the tutorial chat that follows it), shows the character, and then, chat after
// chat in chain order, starts the player's next one (opening it early for its ruby price when it is
// closed now), answers each choice with the first reply, taps Send when the chat waits for it and
// leaves the room once the chat has ended. The run is done when the character's ending chat has
// been played and left; it fails when the next chat is locked, or closed and the player lacks the
// rubies.
//
// Each line is printed as it shows: its index, its speaker and its text. Pictures are kept of
// the tutorial, the list, each chat's choice and affection gauge, the purchase popup and the
// ending picture.
#include <cstdint>
#include <functional>
#include <string>

namespace ui {
class Node;
}

namespace app {

class DMPlayer {
 public:
  enum class State { Running, Done, Failed };
  using Printer = std::function<void(const std::string&)>;
  using Tapper = std::function<bool(ui::Node*)>;
  // Keeps a picture of the screen under a name (once per name).
  using Shooter = std::function<void(const std::string&)>;

  DMPlayer(int charCode, Printer print, Tapper tap, Shooter shot);
  ~DMPlayer();
  DMPlayer(const DMPlayer&) = delete;
  DMPlayer& operator=(const DMPlayer&) = delete;

  // Listens to the chat lines; the caller then opens the chat list as a player does.
  void Start();
  // One frame of the run; the caller waits `settle` frames after a tap.
  State Step(bool& tapped);
  const std::string& Why() const { return m_Why; }
  // Chats left so far (the exit tapped).
  int ChatsLeft() const { return m_ChatsLeft; }

 private:
  State Fail(const std::string& why);
  bool StepChatRoom(bool& tapped);
  bool StartNextChat(bool& tapped);

  int m_CharCode;
  Printer m_Print;
  Tapper m_Tap;
  Shooter m_Shot;
  std::string m_Why;
  int32_t m_Playing = 0;  // the chat started last
  bool m_EndingPlayed = false;
  int m_ChatsLeft = 0;
};

}  // namespace app
