/*
 * Log calls reach the platform log only in debug builds, while Assert throws in every build.
 * Format walks the text once and copies whatever is neither a doubled brace nor a place it can
 * fill.
 */
#include "frame/SDebug.h"

#include <stdexcept>

#include "platform/Log.h"

namespace Ombrelune {

void SDebug::Log(const std::string& message) {
  if (isDebugBuild) platform::LogInfo(message);
}

void SDebug::LogError(const std::string& message) {
  if (isDebugBuild) platform::LogError(message);
}

void SDebug::LogWarning(const std::string& message) {
  if (isDebugBuild) platform::LogWarning(message);
}

void SDebug::Assert(const std::string& message, bool condition) {
  if (!condition) throw std::logic_error(message);
}

std::string SDebug::Format(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      size_t close = format.find('}', i + 1);
      std::string_view inside = close == std::string_view::npos
                                    ? std::string_view{}
                                    : format.substr(i + 1, close - i - 1);
      // At most eight digits, so std::stoul cannot overflow; "{}", "{x}" or a longer number is
      // copied as it stands.
      bool number = !inside.empty() && inside.size() < 9 &&
                    inside.find_first_not_of("0123456789") == std::string_view::npos;
      if (number) {
        size_t index = std::stoul(std::string(inside));
        if (index < args.size()) {
          out += args[index];
          // Moves to the closing brace, and the loop's ++i steps past it: "{0}{1}" with the single
          // argument "a" gives "a{1}".
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

}  // namespace Ombrelune
