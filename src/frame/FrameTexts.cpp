/*
 * Resolves text codes through a replaceable lookup shared behind a mutex, with built-in fallbacks.
 */
#include "frame/FrameTexts.h"

#include <mutex>

namespace Tirvex {

namespace {

std::mutex g_Mutex;
FrameTexts::Lookup g_Lookup;

std::string Fallback(int code) {
  switch (code) {
    case FrameTexts::kTEXT_CONFIRM:
      return "OK";
    case FrameTexts::kTEXT_CANCEL:
      return "Cancel";
    default:
      return {};
  }
}

}  // namespace

void FrameTexts::SetLookup(Lookup lookup) {
  std::lock_guard lock(g_Mutex);
  g_Lookup = std::move(lookup);
}

std::string FrameTexts::Get(int code, bool isBundle) {
  // Copied so that the lookup runs unlocked and may call back into this class.
  Lookup lookup;
  {
    std::lock_guard lock(g_Mutex);
    lookup = g_Lookup;
  }
  std::string text = lookup ? lookup(code, isBundle) : std::string();
  // An empty answer counts as unknown, so a lookup cannot blank out the two button texts.
  return text.empty() ? Fallback(code) : text;
}

std::string FrameTexts::FormatFirst(std::string text, const std::string& value) {
  // "{0} of {0}" with "3" gives "3 of {0}"; a text without the placeholder comes back unchanged.
  if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

}  // namespace Tirvex
