#pragma once
// Inline style tags of label texts.
//
//   [b] [/b]    bold on / off          [i] [/i]   italic on / off
//   [u] [/u]    underline on / off     [s] [/s]   strike-through on / off
//   [RRGGBB]    push a colour (six hexadecimal digits, either case)
//   [-]         pop back to the previous colour (the label's own once the stack is empty)
//
// Anything else in brackets ("[x]", "[12345]", a "[" that is never closed) is literal text.
// Closers of a style that is not on, and "[-]" with no colour pushed, are ignored, so that a
// text cut in the middle (the letter-by-letter reveal) or written carelessly still reads.
// Styles are flags, not a stack: "[b][b]x[/b]y" makes only "x" bold.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"

namespace ui {

struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  std::optional<platform::Color> color;  // none: the label's colour

  bool SameStyle(const TextRun& o) const {
    return bold == o.bold && italic == o.italic && underline == o.underline && strike == o.strike &&
           color == o.color;
  }
};

// Splits `text` into runs of one style each; empty runs are dropped and neighbours of the same
// style merged.
std::vector<TextRun> ParseMarkup(std::string_view text);
void ParseMarkup(std::string_view text, std::vector<TextRun>& out);
// The text without its tags.
std::string StripMarkup(std::string_view text);
// Number of Unicode code points in UTF-8 text (a malformed byte counts as one).
int CountCodePoints(std::string_view utf8);
// Characters a reader sees: the code points of the text without its tags.
int CountVisibleCharacters(std::string_view textWithMarkup);

// The one UTF-8 reading of the toolkit (RFC 3629): a well-formed sequence is 1 to 4 bytes in
// its shortest form and encodes a Unicode scalar value (no surrogates, nothing past U+10FFFF).
//
// Bytes of the well-formed sequence at `text[pos]`, with its code point in `cp`; 0 when the
// bytes there are not one.
size_t Utf8SequenceLength(std::string_view text, size_t pos, char32_t& cp);
// Decodes one code point at `pos` and advances it; malformed bytes decode as U+FFFD, one
// byte at a time.
inline constexpr char32_t kReplacementCharacter = 0xfffd;
char32_t DecodeUtf8(std::string_view text, size_t& pos);
// Bytes of the character starting at `text[pos]`, as DecodeUtf8 reads it: the well-formed
// sequence, else the one malformed byte, so a broken text still splits without losing bytes.
size_t Utf8CharLength(std::string_view text, size_t pos);
// Bytes of the style tag starting at `text[pos]` as ParseMarkup reads it; 0 when there is
// none (so typing effects step over exactly the tags the label will hide).
size_t MarkupTagLength(std::string_view text, size_t pos);
bool IsHexDigit(char c);

}  // namespace ui
