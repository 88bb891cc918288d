#pragma once
// What every harness shares: the input as text, and a quiet log (the program reports bad
// input on standard error; the kept problem list is emptied after each input).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Log.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Splits off the first byte, which harnesses use to choose among their inputs.
inline uint8_t TakeSelector(std::string_view& text) {
  if (text.empty()) return 0;
  auto s = static_cast<uint8_t>(text.front());
  text.remove_prefix(1);
  return s;
}

struct QuietLog {
  QuietLog() { platform::SetVerbose(false); }
  ~QuietLog() { platform::TakeReportedProblems(); }
};

}  // namespace fuzz
