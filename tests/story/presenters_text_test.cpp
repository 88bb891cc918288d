// The talk box: reveal pieces and timing, taps, auto-play, names and nicknames, the nickname
// prompt; the monologue's typing steps.
#include <gtest/gtest.h>

#include "StoryRunForTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/TextMarkup.h"
#include "presenters_support.h"

namespace {

using presenters_test::Stage;
using Pieces = std::vector<std::string>;

// Expected pieces cover tags that show nothing yet take a turn, and brackets that only resemble
// tags: "[ab]" is neither a known style tag nor six hex digits, so it falls apart into four
// characters.
TEST(TalkPieces, TagsRevealWholeAndEverythingElseOneCharacterAtATime) {
  struct Case {
    const char* text;
    Pieces want;
  };
  const Case cases[] = {
      {"[b]ab[-]", {"[b]", "a", "b", "[-]"}},
      {"[ff0000]", {"[ff0000]"}},
      {"[ab]", {"[", "a", "b", "]"}},
      {"[/i]x[i]", {"[/i]", "x", "[i]"}},
      {"[A1b2C3]z", {"[A1b2C3]", "z"}},
      // A colour tag is closed by "]", as the label reads it.
      {"[abcdef)q", {"[", "a", "b", "c", "d", "e", "f", ")", "q"}},
      // A malformed byte is a character of its own; a whole sequence is one.
      {"\xc0\xafx\xed\xa0\x80", {"\xc0", "\xaf", "x", "\xed", "\xa0", "\x80"}},
      {"\xf0\x9f\x98\x80", {"\xf0\x9f\x98\x80"}},
      // A tag is taken only when all of it lies inside the text.
      {"[ff0000", {"[", "f", "f", "0", "0", "0", "0"}},
      {"x[-", {"x", "[", "-"}},
      {"[/b", {"[", "/", "b"}},
      {"[gg0000]", {"[", "g", "g", "0", "0", "0", "0", "]"}},
      {"안녕", {"안", "녕"}},
      {"é[u]日", {"é", "[u]", "日"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(UITalkBox::SplitPieces(c.text), c.want) << c.text;
}

// Unlike the talk box, the monologue joins a colour tag or "[-]" to the character after it, so no
// step is spent on an invisible tag. "[b]" is not treated as a tag here and types as three plain
// characters.
TEST(MonologueSteps, ColourTagAndCloseTypeWithTheCharacterBehindThem) {
  struct Case {
    const char* text;
    Pieces want;
  };
  const Case cases[] = {
      {"a[ff0000]bc[-]d", {"a", "[ff0000]b", "c", "[-]d"}},
      {"[b]x", {"[", "b", "]", "x"}},
      // At the very end there is nothing behind the tag: the step is the tag alone.
      {"x[-]", {"x", "[-]"}},
      {"x[00ff00]", {"x", "[00ff00]"}},
      {"[00ff00]한", {"[00ff00]한"}},
      {"[00ff00)x", {"[", "0", "0", "f", "f", "0", "0", ")", "x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(UIMonologue::SplitSteps(c.text), c.want) << c.text;
}

// Opens one talk box per test and raises the story's talk-effect flag by hand, since no story is
// running. The tests then watch for the box to lower that flag, which is how it reports that a
// line has finished.
class TalkBox : public Stage {
 protected:
  void SetUp() override {
    Stage::SetUp();
    box_ = Open<UITalkBox>(UITalkBox::kPREFAB);
    ASSERT_NE(box_, nullptr);
    // The template sets a reading speed; these tests time the class's own defaults.
    box_->kTYPING_DELAY = 0.25f;
    box_->kTYPING_END_DELAY = 0.25f;
    StoryRunForTest(story()).m_IsTalkEffect = true;
  }
  // The characters the talk label shows (the text, tags left out, up to its reveal).
  std::string Text() const {
    const ui::Label& label = *box_->m_LabelTalk;
    std::string shown;
    // A negative limit means everything is visible: it is never counted down and never reaches the
    // break at zero. With "[b]ab[-]" and a limit of 1, the tag is skipped without using the limit
    // and the result is "a".
    int left = label.MaxVisibleCharacters();
    for (const std::string& piece : UITalkBox::SplitPieces(label.Text())) {
      if (ui::MarkupTagLength(piece, 0) == piece.size()) continue;
      if (left == 0) break;
      shown += piece;
      if (left > 0) --left;
    }
    return shown;
  }
  // Writing the field alone would not tell the box, so the notification follows to make it take up
  // the new mode.
  void SetAuto(StoryManager::kAUTO mode) {
    StoryRunForTest(story()).m_Auto = mode;
    box_->Notify(UITalkBox::kNOTIFY::UpdateAuto);
  }
  UITalkBox* box_ = nullptr;
};

TEST_F(TalkBox, StartsHiddenAndIsNoTopLayer) {
  EXPECT_FALSE(box_->IsActive());
  EXPECT_FALSE(box_->TopCheckable);
  EXPECT_FALSE(box_->EscapeEvent);
}

// Four pieces at 15 frames each take 60 frames. Each round checks that the effect still runs after
// 14 frames and that the fifteenth takes the next piece. Without auto-play there is no hold: the
// effect ends with the last piece, here a closing tag that changes nothing on screen.
TEST_F(TalkBox, RevealsOnePiecePerDelayThenEndsTheTalkEffect) {
  box_->UpdateUI(0, "[b]ab[-]");
  EXPECT_TRUE(box_->IsActive());
  EXPECT_EQ(box_->m_LabelTalk->Text(), "[b]ab[-]");  // laid out whole from the start
  EXPECT_EQ(Text(), "");
  // The tags take their turn and show nothing.
  const char* want[] = {"", "a", "ab", "ab"};
  for (const char* expected : want) {
    Frames(FramesOf(box_->kTYPING_DELAY) - 1);
    EXPECT_TRUE(story().IsTalkEffect());
    Frames(1);
    EXPECT_EQ(Text(), expected);
  }
  EXPECT_FALSE(story().IsTalkEffect());
  EXPECT_FALSE(box_->IsTyping());
}

// Three delays are 45 frames, hence "Hel". The further 60 frames after the tap check that leftover
// typing does not disturb the completed text.
TEST_F(TalkBox, ATapCompletesTheTextAndEndsTheEffect) {
  box_->UpdateUI(101, "Hello [ff0000]there[-]");
  Frames(FramesOf(0.25 * 3));
  EXPECT_EQ(Text(), "Hel");
  EXPECT_TRUE(story().IsTalkEffect());
  box_->Notify(UITalkBox::kNOTIFY::EndEffect);
  EXPECT_EQ(Text(), "Hello there");
  EXPECT_FALSE(story().IsTalkEffect());
  Frames(60);
  EXPECT_EQ(Text(), "Hello there");
}

// Even with a speaker code, an empty line adds no log entry, and the effect must still end or the
// story would wait on a box that shows nothing.
TEST_F(TalkBox, AnEmptyLineEndsAtOnceWithoutShowing) {
  box_->UpdateUI(101, "");
  EXPECT_FALSE(story().IsTalkEffect());
  EXPECT_FALSE(box_->IsActive());
  EXPECT_TRUE(UITalkLog::m_ListOfLog.empty());
}

// The text is complete after 30 frames, but the effect lasts another 15 for the end delay, giving
// the reader time before the story moves on.
TEST_F(TalkBox, AutoPlayIgnoresTapsAndHoldsTheEndBeforeReporting) {
  SetAuto(StoryManager::kAUTO::Fast);
  box_->UpdateUI(0, "ab");
  box_->Notify(UITalkBox::kNOTIFY::EndEffect);
  EXPECT_EQ(Text(), "");
  Frames(FramesOf(0.5));
  EXPECT_EQ(Text(), "ab");
  EXPECT_TRUE(story().IsTalkEffect());
  Frames(FramesOf(box_->kTYPING_END_DELAY));
  EXPECT_FALSE(story().IsTalkEffect());
}

// The table value 3 is doubled for the reveal, so a piece takes 0.25 / 6 s, or 2.5 frames, and six
// pieces take exactly 15. Time left over within a frame must carry into the next piece: rounding
// each piece up to 3 frames would need 18 and fail here.
TEST_F(TalkBox, Fast2XRunsAtTwiceTheValueTableSpeed) {
  ASSERT_TRUE(TableManager::Instance().LoadTableText(
      "Scripts/VALUE", R"([{"INDEX": )" + std::to_string(Constants::kIVALUE_STORY_AUTO_2X_SPEED) +
                           R"(, "VALUE": 3}])"));
  SetAuto(StoryManager::kAUTO::Fast2X);
  box_->UpdateUI(0, "abcdef");
  // Six times faster: one piece about every 2.5 frames, the hold of 0.25 s divided by 3.
  Frames(15);
  EXPECT_EQ(Text(), "abcdef");
  EXPECT_TRUE(story().IsTalkEffect());
  // The hold comes to 5 frames; the extra one allows for rounding.
  Frames(FramesOf(0.25 / 3) + 1);
  EXPECT_FALSE(story().IsTalkEffect());
}

// No speed row is loaded, so the missing value must not stall the reveal. Even at the undivided
// delays, two pieces and the hold need 45 frames, which fits in the 60 run here.
TEST_F(TalkBox, Fast2XWithoutASpeedValueStillFinishes) {
  SetAuto(StoryManager::kAUTO::Fast2X);
  box_->UpdateUI(0, "ab");
  Frames(FramesOf(1.0));
  EXPECT_EQ(Text(), "ab");
  EXPECT_FALSE(story().IsTalkEffect());
}

// The nickname code makes the player's name the speaker, and every "{0}" in the line is replaced
// before it reaches the log. Code 0 has no speaker, so the name tag is hidden again. With NICK
// empty, the replacement falls back to PREV_NICK.
TEST_F(TalkBox, NameTagAndNicknameReplacement) {
  GAME_DATA& user = DataManager::Instance().UserData();
  user.NICK = "Mina";
  box_->UpdateUI(Constants::kREPLACE_USER_NICK, "I am {0}, {0}!");
  EXPECT_TRUE(box_->m_RootOfNameTag->ActiveSelf());
  EXPECT_EQ(box_->m_LabelName->Text(), "Mina");
  ASSERT_EQ(UITalkLog::m_ListOfLog.size(), 1u);
  EXPECT_EQ(UITalkLog::m_ListOfLog[0].TALK, "I am Mina, Mina!");
  EXPECT_EQ(UITalkLog::m_ListOfLog[0].NAME_CODE, 18);

  box_->UpdateUI(0, "narration");
  EXPECT_FALSE(box_->m_RootOfNameTag->ActiveSelf());

  user.NICK.clear();
  user.PREV_NICK = "Old";
  EXPECT_EQ(UITalkBox::ReplaceNick("hi {0}"), "hi Old");
}

TEST_F(TalkBox, HideTalkBoxHidesTheFrameAndTheNextLineShowsItAgain) {
  box_->UpdateUI(0, "a");
  box_->Notify(UITalkBox::kNOTIFY::HideTalkBox);
  EXPECT_FALSE(box_->m_RootOfFrame->ActiveSelf());
  box_->UpdateUI(0, "b");
  EXPECT_TRUE(box_->m_RootOfFrame->ActiveSelf());
}

// Both conditions are needed: a prologue being prepared and at least one finished ending in the
// player's record.
TEST_F(TalkBox, SkipButtonOnlyForAPrologueAfterAnEnding) {
  StoryRunForTest(story()).m_PreparedEpisodeType = Tirvex::kEPISODE_TYPE::Prologue;
  EXPECT_FALSE(box_->IsSkippable());
  DataManager::Instance().UserData().ENDING_LIST = {6};
  EXPECT_TRUE(box_->IsSkippable());
  box_->UpdateUI(0, "a");
  EXPECT_TRUE(box_->m_RootOfSkip->ActiveSelf());
  StoryRunForTest(story()).m_PreparedEpisodeType = Tirvex::kEPISODE_TYPE::Episode;
  EXPECT_FALSE(box_->IsSkippable());
  // StoryManager is a singleton that Stage does not reset, so the type is put back for the tests
  // that follow.
  StoryRunForTest(story()).m_PreparedEpisodeType = Tirvex::kEPISODE_TYPE::None;
}

// The prompt opens when both the episode and script index match and the player has no nickname.
// Opening it also turns auto-play off. The 18 characters need 4.5 s, so after 6 s the reveal can
// no longer be what keeps the effect running; closing the prompt ends it.
TEST_F(TalkBox, TheNicknameLineWaitsForThePromptNotForItsReveal) {
  StoryRunForTest(story()).m_EpisodeIndex = Constants::kNICK_INPUT_DIRECTION_INDEX;
  StoryRunForTest(story()).m_Index = Constants::kNICK_INPUT_SCRIPT_INDEX;
  StoryRunForTest(story()).m_Auto = StoryManager::kAUTO::Fast;
  box_->UpdateUI(0, "What is your name?");
  EXPECT_EQ(story().Auto(), StoryManager::kAUTO::None);
  ASSERT_TRUE(gm().HasKey<UIInputNickName>());
  box_->Notify(UITalkBox::kNOTIFY::EndEffect);
  Frames(FramesOf(6));
  EXPECT_TRUE(story().IsTalkEffect());  // still waiting: the prompt is open
  gm().Pop<UIInputNickName>();
  EXPECT_FALSE(story().IsTalkEffect());
  StoryRunForTest(story()).m_EpisodeIndex = 0;
  StoryRunForTest(story()).m_Index = 0;
}

TEST_F(TalkBox, NoPromptWhenThePlayerHasANickname) {
  DataManager::Instance().UserData().NICK = "Mina";
  StoryRunForTest(story()).m_EpisodeIndex = Constants::kNICK_INPUT_DIRECTION_INDEX;
  StoryRunForTest(story()).m_Index = Constants::kNICK_INPUT_SCRIPT_INDEX;
  box_->UpdateUI(0, "What is your name?");
  EXPECT_FALSE(gm().HasKey<UIInputNickName>());
  StoryRunForTest(story()).m_EpisodeIndex = 0;
  StoryRunForTest(story()).m_Index = 0;
}

class NickPrompt : public Stage {};

// Spaces and tabs alone trim to nothing and give the empty-name toast, while "Mina!" fails on its
// punctuation and gives the other. Either refusal leaves the prompt open and the stored nickname
// untouched.
TEST_F(NickPrompt, RefusesEmptyAndNonLetterNamesWithTheirToasts) {
  auto* prompt = Open<UIInputNickName>(UIInputNickName::kPREFAB);
  ASSERT_NE(prompt, nullptr);
  EXPECT_TRUE(prompt->EscapeEvent);
  prompt->OnTouchConfirm("   \t ");
  EXPECT_EQ(ToastText(), "T600250");
  // Lets the first toast leave, since ToastText returns the first one showing and could otherwise
  // read the old message.
  Frames(FramesOf(3));
  prompt->OnTouchConfirm(" Mina! ");
  EXPECT_EQ(ToastText(), "T600307");
  EXPECT_TRUE(gm().HasKey<UIInputNickName>());
  EXPECT_TRUE(DataManager::Instance().UserData().NICK.empty());
}

// Trimming also removes the wide ideographic space U+3000. Letters and digits of any script pass,
// but an inner space, underscore, bracket or emoji fails, and so does an empty name.
TEST(NickRules, TrimAndLettersOrDigitsOfAnyScript) {
  EXPECT_EQ(UIInputNickName::Trim("  Mina \t"), "Mina");
  EXPECT_EQ(UIInputNickName::Trim("\u3000유나\u3000"), "유나");
  EXPECT_EQ(UIInputNickName::Trim(" \n "), "");
  struct Case {
    const char* name;
    bool ok;
  };
  const Case cases[] = {{"Mina", true},      {"유나", true},  {"ゆな", true}, {"Анна", true},
                        {"Léa2", true},      {"田中1", true}, {"a b", false}, {"x_y", false},
                        {"[ff0000]", false}, {"", false},     {"😀", false},   {"٣٤", true}};
  for (const Case& c : cases)
    EXPECT_EQ(UIInputNickName::IsLettersAndDigits(c.name), c.ok) << c.name;
}

class Monologue : public Stage {};

// The first step appears on the next frame without a delay, and later ones follow every 15 frames.
// The label's text itself grows step by step, whereas the talk box lays out the whole line and
// raises a visibility limit.
TEST_F(Monologue, TypesOneStepPerDelayStartingOnTheNextFrame) {
  auto* mono = Open<UIMonologue>(UIMonologue::kPREFAB);
  ASSERT_NE(mono, nullptr);
  mono->kTYPING_DELAY = 0.25f;
  mono->UpdateUI("a[ff0000]b[-]c");
  EXPECT_EQ(mono->m_Label->Text(), "");
  Frames(1);
  EXPECT_EQ(mono->m_Label->Text(), "a");
  Frames(FramesOf(0.25));
  EXPECT_EQ(mono->m_Label->Text(), "a[ff0000]b");
  Frames(FramesOf(0.25));
  EXPECT_EQ(mono->m_Label->Text(), "a[ff0000]b[-]c");
  EXPECT_FALSE(mono->IsTyping());
}

}  // namespace
