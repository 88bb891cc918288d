/*
 * Records spoken texts in memory and optionally in a file, and serves the installed speech sink or
 * a fallback.
 */
#include "platform/sandbox/RecordingSpeech.h"

#include <cstdio>

#include "platform/Log.h"

namespace platform {

void RecordingSpeech::Say(const std::string& utf8) {
  said.push_back(utf8);
  if (m_Path.empty()) return;
  std::FILE* f = std::fopen(m_Path.c_str(), "a");
  if (!f) {
    LogWarning("cannot record speech in " + m_Path);
    // Later texts stay in memory only, so the warning comes once.
    m_Path.clear();
    return;
  }
  // One line a text: line breaks inside it read as spaces.
  for (char c : utf8) std::fputc(c == '\n' ? ' ' : c, f);
  std::fputc('\n', f);
  std::fclose(f);
}

namespace {
Speech* g_Installed = nullptr;
}  // namespace

Speech& SpeechService() {
  if (g_Installed) return *g_Installed;
  static RecordingSpeech fallback;
  return fallback;
}

// The pointer is not owned: it must outlive its use here, and null brings the fallback back.
void SetSpeechService(Speech* speech) {
  g_Installed = speech;
}

}  // namespace platform
