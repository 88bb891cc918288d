// Line-break opportunities by the Unicode rules with the game's tailoring: Korean between
// words, Japanese by its rules (never before closing punctuation or small kana), English at
// spaces and after hyphens.
#include <gtest/gtest.h>

#include "platform/ui/LineBreak.h"

namespace {

// The text with "|" wherever a line may end (the end of the text is left unmarked).
std::string Marked(const std::string& text, const std::string& language) {
  std::vector<ui::LineBreak> breaks = ui::FindLineBreaks(text, language);
  EXPECT_EQ(breaks.size(), text.size());
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (i + 1 < text.size() &&
        (breaks[i] == ui::LineBreak::Allow || breaks[i] == ui::LineBreak::Must))
      out += '|';
  }
  return out;
}

TEST(LineBreaks, FollowTheRulesOfEachLanguage) {
  struct Case {
    const char* language;
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      // Korean: between words, after spaces, never inside a word (digits and Latin letters
      // joined to Hangul included).
      {"ko", "안녕하세요 여러분, 오늘은 날씨가 좋네요.",
       "안녕하세요 |여러분, |오늘은 |날씨가 |좋네요."},
      {"ko", "사과 3개와 Wi-Fi를 주세요", "사과 |3개와 |Wi-|Fi를 |주세요"},
      {"ko", "“정말?” 그녀가 물었다.", "“정말?” |그녀가 |물었다."},
      {"ko-KR", "학교에서", "학교에서"},
      // The same Korean text without the Korean rules breaks between syllables.
      {"en", "학교에서", "학|교|에|서"},
      // Japanese: between ideographs and kana, never before small kana, the prolonged sound
      // mark or closing punctuation, never after opening brackets.
      {"ja", "ちょっと待って、「東京」へ。", "ちょっ|と|待っ|て、|「東|京」|へ。"},
      {"ja", "キャッシュカード", "キャッ|シュ|カー|ド"},
      {"ja", "本当？はい！", "本|当？|は|い！"},
      // English: at spaces and after hyphens, never before punctuation.
      {"en", "Hello world, it's a well-known (fact).",
       "Hello |world, |it's |a |well-|known |(fact)."},
      {"en", "Line one\nline two", "Line |one\n|line |two"},
      // Small kana keep their rule inside another language's text.
      {"en", "Kyoto: ちょっと", "Kyoto: |ちょっ|と"},
      {"", "a b", "a |b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Marked(c.text, c.language), c.want) << c.language << ": " << c.text;
}

TEST(LineBreaks, EveryCharacterEndsOnItsLastByteEvenWhenMalformed) {
  // A stray continuation byte and a truncated sequence are characters of their own, as the
  // labels decode them; the text's last character must end a line.
  const std::string text = "a\x80\xe3\x81 \xed\x95\x9c";
  std::vector<ui::LineBreak> breaks = ui::FindLineBreaks(text, "ko");
  ASSERT_EQ(breaks.size(), text.size());
  EXPECT_EQ(breaks.back(), ui::LineBreak::Must);
  EXPECT_EQ(breaks[text.size() - 2], ui::LineBreak::InsideChar);
  EXPECT_EQ(breaks[text.size() - 3], ui::LineBreak::InsideChar);
  EXPECT_TRUE(ui::FindLineBreaks("", "ja").empty());
}

}  // namespace
