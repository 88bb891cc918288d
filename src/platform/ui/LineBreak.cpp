/*
 * Turns UTF-8 text into one break verdict per byte: the text is decoded to code points,
 * libunibreak classifies them, and two extra rules then filter its optional breaks, one for
 * Japanese starters and one for letters inside Korean words. The filter can only take a break
 * away, and mandatory breaks pass through untouched. The language set for labels is kept in one
 * process-wide string that FindLineBreaks does not read: its caller passes a language in.
 */
#include "platform/ui/LineBreak.h"

#include <linebreak.h>

#include <mutex>

#include "platform/ui/TextMarkup.h"

namespace ui {

namespace {

std::string& CurrentLineBreakLanguage() {
  static std::string language = "en";
  return language;
}

// Small kana and the prolonged sound mark (the conditional Japanese starters).
bool IsConditionalJapaneseStarter(char32_t c) {
  switch (c) {
    case U'ぁ':
    case U'ぃ':
    case U'ぅ':
    case U'ぇ':
    case U'ぉ':
    case U'っ':
    case U'ゃ':
    case U'ゅ':
    case U'ょ':
    case U'ゎ':
    case U'ゕ':
    case U'ゖ':
    case U'ァ':
    case U'ィ':
    case U'ゥ':
    case U'ェ':
    case U'ォ':
    case U'ッ':
    case U'ャ':
    case U'ュ':
    case U'ョ':
    case U'ヮ':
    case U'ヵ':
    case U'ヶ':
    case U'ー':
    case U'ｧ':
    case U'ｨ':
    case U'ｩ':
    case U'ｪ':
    case U'ｫ':
    case U'ｬ':
    case U'ｭ':
    case U'ｮ':
    case U'ｯ':
    case U'ｰ':
      return true;
    default:
      return c >= 0x31f0 && c <= 0x31ff;  // katakana phonetic extensions (small Ainu kana)
  }
}

// A letter of a Korean word: Hangul (syllables, jamo, compatibility jamo), Hanja, and Latin
// letters and digits.
bool IsKoreanWordLetter(char32_t c) {
  return (c >= 0xac00 && c <= 0xd7af) || (c >= 0x1100 && c <= 0x11ff) ||
         (c >= 0x3130 && c <= 0x318f) || (c >= 0xa960 && c <= 0xa97f) ||
         (c >= 0xd7b0 && c <= 0xd7ff) || (c >= 0x4e00 && c <= 0x9fff) ||
         (c >= 0x3400 && c <= 0x4dbf) || (c >= 0xf900 && c <= 0xfaff) || (c >= '0' && c <= '9') ||
         (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Matches the primary subtag alone: "ko" and "ko-KR" pass, while "kok" fails because its third
// character is not a hyphen. The comparison is case-sensitive.
bool IsKorean(std::string_view language) {
  return language.substr(0, 2) == "ko" && (language.size() == 2 || language[2] == '-');
}

}  // namespace

std::vector<LineBreak> FindLineBreaks(std::string_view text, std::string_view language) {
  static std::once_flag initialized;
  std::call_once(initialized, [] { init_linebreak(); });

  // Decoded the way the labels decode, so that every break lands on a character they see.
  std::vector<utf32_t> chars;
  std::vector<size_t> lastByte;
  for (size_t pos = 0; pos < text.size();) {
    chars.push_back(DecodeUtf8(text, pos));
    // DecodeUtf8 has moved pos past the character, so pos - 1 is its last byte: "aé" (3 bytes)
    // gives 0 and 2.
    lastByte.push_back(pos - 1);
  }
  std::vector<LineBreak> out(text.size(), LineBreak::InsideChar);
  if (chars.empty()) return out;
  std::vector<char> brks(chars.size());
  // The library takes a null-terminated name, which a string_view does not promise.
  std::string lang(language);
  set_linebreaks_utf32(chars.data(), chars.size(), lang.empty() ? nullptr : lang.c_str(),
                       brks.data());
  const bool korean = IsKorean(language);
  for (size_t i = 0; i < chars.size(); ++i) {
    LineBreak kind = brks[i] == LINEBREAK_MUSTBREAK    ? LineBreak::Must
                     : brks[i] == LINEBREAK_ALLOWBREAK ? LineBreak::Allow
                                                       : LineBreak::No;
    // The last character has no successor to test. In Korean, "한국 사람" loses the break between its
    // first two syllables but keeps the one after the space, since a space is not a word letter.
    if (kind == LineBreak::Allow && i + 1 < chars.size()) {
      char32_t before = chars[i], after = chars[i + 1];
      if (IsConditionalJapaneseStarter(after) ||
          (korean && IsKoreanWordLetter(before) && IsKoreanWordLetter(after)))
        kind = LineBreak::No;
    }
    out[lastByte[i]] = kind;
  }
  return out;
}

void SetLineBreakLanguage(std::string language) {
  CurrentLineBreakLanguage() = std::move(language);
}

const std::string& LineBreakLanguage() {
  return CurrentLineBreakLanguage();
}

}  // namespace ui
