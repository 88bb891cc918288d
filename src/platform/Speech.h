#pragma once
// Speech for players who listen to the game: the desktop's speech service (speech-dispatcher,
// platform/desktop/SpeechDispatcherSpeech.h) in a window, and a recording sink in tests and
// headless runs (platform/sandbox/RecordingSpeech.h) that keeps what would have been said.
#include <string>

namespace platform {

class Speech {
 public:
  virtual ~Speech() = default;
  // Says `utf8`, interrupting whatever is being said.
  virtual void Say(const std::string& utf8) = 0;
  // Stops speaking.
  virtual void Stop() = 0;
};

// The installed service, else a recording sink made on first use.
Speech& SpeechService();
// Installs `speech` (null: the recording sink again); the caller keeps it alive while
// installed.
void SetSpeechService(Speech* speech);

}  // namespace platform
