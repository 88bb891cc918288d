#pragma once
// Closing the window. During a story it asks as the story's leave button does (the give-up
// question); confirming leaves the story as that button does, and the game quits once the
// story has been left. Cancelling keeps playing. Elsewhere the window closes at once.
namespace platform {
class Host;
}

namespace app {

class WindowClose {
 public:
  // True when the question was asked (or is still open) and the window must stay.
  bool OnCloseRequested();
  // Quits once a confirmed story has been left.
  void OnFrame(platform::Host& host);

 private:
  bool m_bQuitAfterStory = false;
};

}  // namespace app
