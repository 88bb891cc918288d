#pragma once
// Speech through the desktop's speech service, speech-dispatcher (libspeechd): one connection
// for the process, opened with the first text (a game that never speaks never connects), each
// text interrupting the one before. Without the service the texts are dropped, with one
// warning.
#include <memory>
#include <string>

#include "platform/Speech.h"

namespace platform {

class SpeechDispatcherSpeech : public Speech {
 public:
  SpeechDispatcherSpeech();
  ~SpeechDispatcherSpeech() override;
  SpeechDispatcherSpeech(const SpeechDispatcherSpeech&) = delete;
  SpeechDispatcherSpeech& operator=(const SpeechDispatcherSpeech&) = delete;

  void Say(const std::string& utf8) override;
  void Stop() override;

 private:
  bool Connect();

  // The library's connection (its type is a typedef of an unnamed struct).
  struct Connection;
  std::unique_ptr<Connection> m_Connection;
  bool m_Tried = false;
};

}  // namespace platform
