#pragma once
// Speech through the desktop's speech service, speech-dispatcher (libspeechd): one connection
// for the process, opened with the first text (a game that never speaks never connects), each
// text interrupting the one before. Without the service the texts are dropped, with one
// warning.
#include <string>

#include "platform/Speech.h"

struct SPDConnection;

namespace platform {

class SpeechDispatcherSpeech : public Speech {
 public:
  SpeechDispatcherSpeech() = default;
  ~SpeechDispatcherSpeech() override;
  SpeechDispatcherSpeech(const SpeechDispatcherSpeech&) = delete;
  SpeechDispatcherSpeech& operator=(const SpeechDispatcherSpeech&) = delete;

  void Say(const std::string& utf8) override;
  void Stop() override;

 private:
  bool Connect();

  SPDConnection* m_Connection = nullptr;
  bool m_Tried = false;
};

}  // namespace platform
