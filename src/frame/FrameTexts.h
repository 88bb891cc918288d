#pragma once
// Where the shared screens of the frame get their interface texts by code: from the built-in
// local texts (isBundle false) or from the content bundles' texts (isBundle true). The text
// manager plugs its lookup in at start-up; until then, and for codes it does not know, an
// unknown code reads as "" and only the two common button texts have an English fallback.
#include <functional>
#include <string>

namespace Tirvex {

class FrameTexts {
 public:
  using Lookup = std::function<std::string(int code, bool isBundle)>;

  static constexpr int kTEXT_CONFIRM = 600001;
  static constexpr int kTEXT_CANCEL = 600002;

  // Replaces the lookup; an empty one restores the default.
  static void SetLookup(Lookup lookup);
  static std::string Get(int code, bool isBundle);
  // The text with its first "{0}" replaced by `value`.
  static std::string FormatFirst(std::string text, const std::string& value);
};

}  // namespace Tirvex
