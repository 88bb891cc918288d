/*
 * Implements the non-template helpers for times, texts and enumeration warnings. The time
 * functions delegate to DateTime, and the text functions return new strings, leaving their input
 * as it was.
 */
#include "frame/ExtensionManager.h"

#include <sstream>

#include "platform/Log.h"

namespace Tirvex {

int64_t ExtensionManager::ParseToEpoch(const DateTime& dateTime) {
  if (dateTime.kind == DateTime::kKIND::Utc) return dateTime.EpochFromUtc();
  // Unspecified readings are taken as local time too.
  return dateTime.EpochFromLocal();
}

int64_t ExtensionManager::ParseToEpochUniversal(const DateTime& dateTime) {
  return dateTime.EpochFromUtc();
}

DateTime ExtensionManager::ParseToLocalTime(int64_t ms) {
  return DateTime::LocalFromEpoch(ms);
}

DateTime ExtensionManager::ParseToUniversalTime(int64_t ms) {
  return DateTime::UtcFromEpoch(ms);
}

std::string ExtensionManager::ParseToCashFormat(const std::string& text) {
  int64_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must parse, so "12a", "+5" and numbers beyond 64 bits come back unchanged.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return text;

  std::string digits = std::to_string(number);
  // The sign is set aside so that it doesn't count as a digit; otherwise "-123456" would become
  // "-,123,456".
  bool negative = digits.front() == '-';
  if (negative) digits.erase(digits.begin());
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string ExtensionManager::LastOfSlashString(const std::string& text) {
  size_t slash = text.rfind('/');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

std::string ExtensionManager::AppendLastSlash(const std::string& text) {
  // The empty test comes first because back() on an empty string is undefined.
  if (text.empty() || text.back() == '/') return text;
  return text + "/";
}

bool ExtensionManager::IsEnglishAndNumber(std::string_view text) {
  bool letter = false, digit = false;
  for (char c : text) {
    letter = letter || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    digit = digit || (c >= '0' && c <= '9');
  }
  return letter && digit;
}

void ExtensionManager::Clear(std::ostringstream& builder) {
  // str empties the text, while clear only resets the stream's error flags, so both are needed.
  builder.str({});
  builder.clear();
}

void ExtensionManager::ReportUnparsed(const std::string& value) {
  platform::LogWarning("enumeration: " + value + " names no member; read as 0");
}

}  // namespace Tirvex
