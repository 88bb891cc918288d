#pragma once
// Where a line of text may break, by the Unicode line-breaking rules (libunibreak) with the
// tailoring the game's languages need:
// - Korean ("ko") breaks between words only: no break between two letters of a word (Hangul
//   syllables and jamo, Hanja, Latin letters and digits), as Korean is set today;
// - small kana and the prolonged sound mark never start a line (the strict Japanese rule),
//   whatever the language, so a Japanese name in another language's text keeps it too;
// - everything else (closing punctuation, opening brackets, spaces, hyphens, ideographs and
//   kana that may break between any two) follows the rules as they stand.
//
// Labels lay out their text with the language set here; the boot sets it from the current
// language before the first screen is built (a language change restarts the game).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

enum class LineBreak : uint8_t {
  Must,        // a line must end after this character (a line feed, the end of the text)
  Allow,       // a line may end after this character
  No,          // a line may not end after this character
  InsideChar,  // not the last byte of a character
};

// One entry per byte of the UTF-8 `text`: whether a line may end after the character that
// ends at that byte. `language` is a BCP 47 tag ("en", "ko", "ja-JP"); empty for none.
std::vector<LineBreak> FindLineBreaks(std::string_view text, std::string_view language);

// The language labels break their lines for ("en" until set).
void SetLineBreakLanguage(std::string language);
const std::string& LineBreakLanguage();

}  // namespace ui
