// The desktop reader's keys over a story on the engine's bench: which keys advance, Ctrl held
// skipping, A and Page Up as the auto and log buttons, nothing behind the log, and closing the
// window during a story.
#include <gtest/gtest.h>

#include "StoryRunForTest.h"
#include "app/WindowClose.h"
#include "engine_test_support.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "story/StoryScreens.h"
#include "story/UIStoryOption.h"
#include "story/UITalkLog.h"

namespace story_test {
namespace {

using platform::Key;
using kSTATE = StoryManager::kSTATE;
using kAUTO = StoryManager::kAUTO;

class ReaderKeys : public StoryEngineFixture {
 protected:
  void Press(Key k) {
    host_.PressKey(k);
    host_.Step(1);
    Settle();
    host_.Step(1);
  }
  void StartEpisode2() {
    story::RegisterStoryScreens();  // the choice screen, the options bar and the log, as in the game
    Popup();                         // the give-up question
    story().PrepareEpisode(2);
    Start();
    host_.Step(180);  // the first line has typed out (a press meanwhile would complete it)
    TakePlayed();
  }
};

TEST_F(ReaderKeys, SpaceEnterAndRightAdvanceAndLeftDoesNot) {
  for (Key k : {Key::Space, Key::Enter, Key::Right}) {
    StartEpisode2();
    Press(Key::Left);
    EXPECT_TRUE(TakePlayed().empty());
    Press(k);
    EXPECT_EQ(TakePlayed(), (std::vector<int>{2}));  // line 2 opens the choice
    EXPECT_EQ(story().GetState(), kSTATE::SelectDistractor);
    story().Notify(StoryManager::kNOTIFY::GiveUp);
    Settle();
    host_.Step(120);
  }
}

TEST_F(ReaderKeys, CtrlHeldSkipsToTheChoiceAndSendsNothing) {
  StartEpisode2();
  host_.GetInput().QueueKey(Key::Control, true);
  for (int i = 0; i < 60; ++i) host_.Step(1);
  EXPECT_EQ(story().GetState(), kSTATE::SelectDistractor);  // stopped at the choice
  EXPECT_EQ(story().GetCurrentScriptIndex(), 2);
  for (int i = 0; i < 60; ++i) host_.Step(1);
  EXPECT_EQ(story().GetCurrentScriptIndex(), 2);  // and stays there while held
  host_.GetInput().QueueKey(Key::Control, false);
  Settle();
  EXPECT_EQ(recorder_->UpdateCount(), 0u);
}

TEST_F(ReaderKeys, AAndPageUpActAsTheAutoAndLogButtonsAndNothingAdvancesBehindTheLog) {
  StartEpisode2();
  auto& gm = Tirvex::GameManager::Instance();
  ASSERT_TRUE(gm.HasKey<UIStoryOption>());
  Press(Key::PageUp);
  ASSERT_TRUE(gm.IsActive<UITalkLog>());
  Press(Key::Space);
  Press(Key::A);
  EXPECT_TRUE(TakePlayed().empty());  // nothing behind the log
  EXPECT_EQ(story().Auto(), kAUTO::None);
  Press(Key::Back);  // the log closes; the story reads on
  EXPECT_FALSE(gm.IsActive<UITalkLog>());
  host_.GetInput().QueueWheel(1);  // the wheel opens it too
  host_.Step(2);
  EXPECT_TRUE(gm.IsActive<UITalkLog>());
  Press(Key::Back);
  Press(Key::A);
  EXPECT_EQ(story().Auto(), kAUTO::Fast);
}

TEST_F(ReaderKeys, ClosingTheWindowDuringAStoryAsksAndQuitsOnlyOnceTheStoryIsLeft) {
  app::WindowClose close;
  EXPECT_FALSE(close.OnCloseRequested());  // no story: the window closes
  StartEpisode2();
  ASSERT_TRUE(close.OnCloseRequested());
  auto* popup = Tirvex::GameManager::Instance().GetObject<UIPopup>();
  ASSERT_TRUE(popup && popup->IsActive());
  // Cancelled: the story goes on, and the next close asks again.
  popup->OnBtnCancel();
  close.OnFrame(host_);
  EXPECT_FALSE(host_.QuitRequested());
  EXPECT_TRUE(story().IsPlay());
  ASSERT_TRUE(close.OnCloseRequested());
  EXPECT_TRUE(close.OnCloseRequested());  // while it asks, the window stays
  popup->OnBtnConfirm();  // leaves the story as the leave button does
  close.OnFrame(host_);
  EXPECT_FALSE(host_.QuitRequested());  // not while the story is still being left
  StoryRunForTest(story()).m_State = kSTATE::None;  // the leaving has run its course
  close.OnFrame(host_);
  EXPECT_TRUE(host_.QuitRequested());
  EXPECT_EQ(recorder_->UpdateCount(), 0u);  // leaving records nothing
}

}  // namespace
}  // namespace story_test
