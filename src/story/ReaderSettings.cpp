#include "story/ReaderSettings.h"

#include "frame/PreferenceManager.h"

namespace story {

namespace {
constexpr const char* kTEXT_SIZE_KEY = "TextSize";
constexpr float kSCALES[] = {0.85f, 1.f, 1.2f};
}  // namespace

kTEXT_SIZE ReaderTextSize() {
  const int stored = Tirvex::PreferenceManager::Instance().LoadInt(
      kTEXT_SIZE_KEY, static_cast<int>(kTEXT_SIZE::Normal));
  // A value edited by hand outside the three sizes reads as the normal size.
  return stored >= 0 && stored <= 2 ? static_cast<kTEXT_SIZE>(stored) : kTEXT_SIZE::Normal;
}

void SetReaderTextSize(kTEXT_SIZE size) {
  Tirvex::PreferenceManager::Instance().SaveInt(kTEXT_SIZE_KEY, static_cast<int>(size));
}

float ReaderTextScale() {
  return kSCALES[static_cast<int>(ReaderTextSize())];
}

}  // namespace story
