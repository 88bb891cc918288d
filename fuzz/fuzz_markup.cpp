// Label markup: style tags and the UTF-8 text between them. The decoder's promise is checked
// against a strict reading of the same bytes.
#include <string>

#include "FuzzInput.h"
#include "platform/ui/TextMarkup.h"

namespace {
// The scalar value of the well-formed sequence at `pos`, or -1 (RFC 3629).
long Strict(std::string_view s, size_t pos, size_t& length) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = b(pos);
  length = c < 0x80                 ? 1
           : c >= 0xc2 && c <= 0xdf ? 2
           : c >= 0xe0 && c <= 0xef ? 3
           : c >= 0xf0 && c <= 0xf4 ? 4
                                    : 0;
  if (length == 0 || pos + length > s.size()) return -1;
  long cp = length == 1 ? c : c & (0x7f >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((b(pos + i) & 0xc0) != 0x80) return -1;
    cp = cp << 6 | (b(pos + i) & 0x3f);
  }
  static const long kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return -1;
  return cp;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog quiet;
  std::string_view text = fuzz::Text(data, size);
  auto runs = ui::ParseMarkup(text);
  std::string stripped = ui::StripMarkup(text);
  std::string joined;
  for (const auto& run : runs) joined += run.text;
  if (joined != stripped) __builtin_trap();  // the runs hold exactly the visible text
  if (ui::CountVisibleCharacters(text) != ui::CountCodePoints(stripped)) __builtin_trap();
  for (size_t pos = 0; pos < text.size();) {
    size_t length = 0;
    long expected = Strict(text, pos, length);
    size_t at = pos;
    char32_t cp = ui::DecodeUtf8(text, pos);
    if (expected < 0 ? (cp != 0xfffd || pos != at + 1)
                     : (static_cast<long>(cp) != expected || pos != at + length))
      __builtin_trap();
    size_t split = ui::Utf8CharLength(text, at);
    if (split == 0 || at + split > text.size()) __builtin_trap();
  }
  return 0;
}
