#pragma once
// A speech sink that says nothing aloud: it keeps every text it was given, in order (tests read
// them), and appends each as one line to a file when one is named (headless runs: the
// setting "speech.recordFile").
#include <string>
#include <vector>

#include "platform/Speech.h"

namespace platform {

class RecordingSpeech : public Speech {
 public:
  explicit RecordingSpeech(std::string path = {}) : m_Path(std::move(path)) {}
  void Say(const std::string& utf8) override;
  void Stop() override { ++stops; }

  std::vector<std::string> said;
  int stops = 0;

 private:
  std::string m_Path;
};

}  // namespace platform
