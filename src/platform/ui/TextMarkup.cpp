/*
 * Turns label text with bracket tags into styled runs or plain text, and reads UTF-8 one code
 * point at a time. Splitting, stripping and tag measuring all go through ReadTag, so they agree on
 * which brackets are tags and which are literal text. Likewise the decoding, length and counting
 * functions all rest on Utf8SequenceLength. Nothing is kept between calls.
 */
#include "platform/ui/TextMarkup.h"

namespace ui {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

enum class Tag { None, Bold, Italic, Underline, Strike, PopColor, PushColor };

// A tag of None goes with length 0, which MarkupTagLength passes on as "no tag". `closer` matters
// only for the four styles, `rgb` only for PushColor.
struct ParsedTag {
  Tag tag = Tag::None;
  bool closer = false;
  size_t length = 0;
  uint32_t rgb = 0;
};

// Recognises a tag at text[pos] (which is '[').
ParsedTag ReadTag(std::string_view text, size_t pos) {
  std::string_view rest = text.substr(pos);
  auto styleOf = [](char c) {
    switch (c) {
      case 'b':
        return Tag::Bold;
      case 'i':
        return Tag::Italic;
      case 'u':
        return Tag::Underline;
      case 's':
        return Tag::Strike;
      default:
        return Tag::None;
    }
  };
  if (rest.size() >= 3 && rest[2] == ']') {
    if (rest[1] == '-') return {Tag::PopColor, false, 3};
    if (Tag t = styleOf(rest[1]); t != Tag::None) return {t, false, 3};
  }
  if (rest.size() >= 4 && rest[1] == '/' && rest[3] == ']') {
    if (Tag t = styleOf(rest[2]); t != Tag::None) return {t, true, 4};
  }
  // Position 7 must hold the bracket, so exactly six characters lie between; one that is not a hex
  // digit makes the whole bracket literal.
  if (rest.size() >= 8 && rest[7] == ']') {
    uint32_t rgb = 0;
    for (size_t i = 1; i <= 6; ++i) {
      int v = HexValue(rest[i]);
      if (v < 0) return {};
      // The first digit ends up highest: "[ff8000]" gives 0xff8000.
      rgb = rgb << 4 | static_cast<uint32_t>(v);
    }
    return {Tag::PushColor, false, 8, rgb};
  }
  return {};
}

}  // namespace

// `out` is cleared first, so `text` must not view a string held in it.
void ParseMarkup(std::string_view text, std::vector<TextRun>& out) {
  out.clear();
  TextRun style;
  std::vector<platform::Color> colors;
  std::string pending;

  auto flush = [&] {
    if (pending.empty()) return;
    // Tags that cancel out leave no split: "a[b][/b]b" comes out as the single run "ab".
    if (!out.empty() && out.back().SameStyle(style)) {
      out.back().text += pending;
    } else {
      TextRun run = style;
      run.text = std::move(pending);
      out.push_back(std::move(run));
    }
    // A moved-from string has unspecified contents, so it is emptied before being reused.
    pending.clear();
  };

  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find('[', i);
    if (open == std::string_view::npos) {
      pending.append(text.substr(i));
      break;
    }
    pending.append(text.substr(i, open - i));
    ParsedTag t = ReadTag(text, open);
    if (t.tag == Tag::None) {
      pending.push_back('[');
      // Steps over the bracket alone, so a tag right behind it still counts: "[[b]x" gives a plain
      // "[" and a bold "x".
      i = open + 1;
      continue;
    }
    // The text gathered so far belongs to the old style, so it must go out before the tag changes
    // it.
    flush();
    i = open + t.length;
    switch (t.tag) {
      case Tag::Bold:
        style.bold = !t.closer;
        break;
      case Tag::Italic:
        style.italic = !t.closer;
        break;
      case Tag::Underline:
        style.underline = !t.closer;
        break;
      case Tag::Strike:
        style.strike = !t.closer;
        break;
      case Tag::PushColor:
        colors.push_back(platform::Color::FromRgb(t.rgb));
        style.color = colors.back();
        break;
      case Tag::PopColor:
        if (!colors.empty()) colors.pop_back();
        // In "[ff0000]a[00ff00]b[-]c[-]d", "c" is red again and "d" has no colour of its own.
        style.color = colors.empty() ? std::nullopt : std::optional(colors.back());
        break;
      case Tag::None:
        break;
    }
  }
  flush();
}

std::vector<TextRun> ParseMarkup(std::string_view text) {
  std::vector<TextRun> out;
  ParseMarkup(text, out);
  return out;
}

std::string StripMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find('[', i);
    if (open == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, open - i));
    ParsedTag t = ReadTag(text, open);
    if (t.tag == Tag::None) {
      out.push_back('[');
      i = open + 1;
    } else {
      i = open + t.length;
    }
  }
  return out;
}

// `pos` must be inside `s`, as the first byte is read unchecked. `cp` is written only on success.
size_t Utf8SequenceLength(std::string_view s, size_t pos, char32_t& cp) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(pos);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  // The lead byte's high bits give the length; a stray continuation byte or 0xf8 and above gives
  // 0.
  size_t n = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
  if (n == 0 || n > s.size() - pos) return 0;
  // Keeps the lead byte's payload bits: E2 82 AC starts as 2, then becomes 0x82 and 0x20AC.
  char32_t value = c & (0x7f >> n);
  for (size_t k = 1; k < n; ++k) {
    unsigned char cc = byte(pos + k);
    if ((cc & 0xc0) != 0x80) return 0;
    value = value << 6 | (cc & 0x3f);
  }
  // The shortest form only, and only Unicode scalar values (no surrogates, nothing past
  // U+10FFFF).
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80 would decode to 0, below the two-byte minimum 0x80, and is refused.
  if (value < kSmallest[n] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 0;
  cp = value;
  return n;
}

// `pos` moves at least one byte even on malformed input, which is what ends the loop in
// CountCodePoints.
char32_t DecodeUtf8(std::string_view s, size_t& pos) {
  char32_t cp = 0;
  size_t n = Utf8SequenceLength(s, pos, cp);
  if (n == 0) {
    ++pos;
    return kReplacementCharacter;
  }
  pos += n;
  return cp;
}

size_t Utf8CharLength(std::string_view text, size_t pos) {
  char32_t cp = 0;
  size_t n = Utf8SequenceLength(text, pos, cp);
  return n == 0 ? 1 : n;
}

size_t MarkupTagLength(std::string_view text, size_t pos) {
  if (pos >= text.size() || text[pos] != '[') return 0;
  return ReadTag(text, pos).length;
}

bool IsHexDigit(char c) { return HexValue(c) >= 0; }

int CountCodePoints(std::string_view utf8) {
  int n = 0;
  for (size_t pos = 0; pos < utf8.size(); ++n) DecodeUtf8(utf8, pos);
  return n;
}

int CountVisibleCharacters(std::string_view textWithMarkup) {
  return CountCodePoints(StripMarkup(textWithMarkup));
}

}  // namespace ui
