/*
 * Sends texts to speech-dispatcher. Say connects when needed and cancels the current speech before
 * it speaks, while Stop and the destructor act only on a connection that already exists.
 */
#include "platform/desktop/SpeechDispatcherSpeech.h"

#include <libspeechd.h>

#include <cstdlib>
#include <string>

#include "platform/Log.h"

namespace platform {

struct SpeechDispatcherSpeech::Connection {
  SPDConnection* spd = nullptr;
};

SpeechDispatcherSpeech::SpeechDispatcherSpeech() : m_Connection(std::make_unique<Connection>()) {}

bool SpeechDispatcherSpeech::Connect() {
  // There is one attempt per object: after a failure, later calls return false at once.
  if (m_Tried) return m_Connection->spd != nullptr;
  m_Tried = true;
  char* error = nullptr;
  // The 1 allows the library to start the service if it is not running.
  m_Connection->spd =
      spd_open2("ombrelune", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
  if (!m_Connection->spd)
    LogWarning(std::string("reading aloud: ") +
               (error ? error : "speech-dispatcher is not available"));
  // The caller owns the error text; free accepts the null left by a success.
  std::free(error);
  return m_Connection->spd != nullptr;
}

SpeechDispatcherSpeech::~SpeechDispatcherSpeech() {
  if (m_Connection->spd) spd_close(m_Connection->spd);
}

void SpeechDispatcherSpeech::Say(const std::string& utf8) {
  if (utf8.empty() || !Connect()) return;
  spd_cancel(m_Connection->spd);
  spd_say(m_Connection->spd, SPD_TEXT, utf8.c_str());
}

void SpeechDispatcherSpeech::Stop() {
  if (m_Connection->spd) spd_cancel(m_Connection->spd);
}

}  // namespace platform
