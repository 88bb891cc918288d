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
    story::RegisterStoryTemplateClasses();  // the options bar and the log, as in the game
    Popup();                         // the give-up question
    story().PrepareEpisode(2);
    Start();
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

TEST_F(ReaderKeys, CtrlHeldSkipsToTheChoiceThenToTheLastLineAndSendsNothing) {
  StartEpisode2();
  host_.GetInput().QueueKey(Key::Control, true);
  for (int i = 0; i < 30; ++i) host_.Step(1);
  EXPECT_EQ(story().GetState(), kSTATE::SelectDistractor);  // stopped at the choice
  Pick(Row(8001, 4), false);
  for (int i = 0; i < 120; ++i) host_.Step(1);
  Settle();
  EXPECT_TRUE(story().IsPlay());  // the last line waits for a press of its own
  EXPECT_EQ(recorder_->UpdateCount(), 0u);
  const int last = story().GetCurrentScriptIndex();
  host_.GetInput().QueueKey(Key::Control, false);
  ASSERT_TRUE(TapToEnd());
  EXPECT_EQ(recorder_->UpdateCount(), 1u);
  EXPECT_GT(last, 4);
}

TEST_F(ReaderKeys, AAndPageUpActAsTheAutoAndLogButtonsAndNothingAdvancesBehindTheLog) {
  StartEpisode2();
  auto& gm = Tirvex::GameManager::Instance();
  ASSERT_TRUE(gm.HasKey<UIStoryOption>());
  Press(Key::A);
  EXPECT_EQ(story().Auto(), kAUTO::Fast);
  story().Auto(kAUTO::None);
  Press(Key::PageUp);
  ASSERT_TRUE(gm.IsActive<UITalkLog>());
  EXPECT_EQ(story().Auto(), kAUTO::None);
  Press(Key::Space);
  Press(Key::A);
  EXPECT_TRUE(TakePlayed().empty());
  EXPECT_EQ(story().Auto(), kAUTO::None);
  Press(Key::Back);  // the log closes; the story reads on
  EXPECT_FALSE(gm.HasKey<UITalkLog>());
  host_.GetInput().QueueWheel(1);  // the wheel opens it too
  host_.Step(2);
  EXPECT_TRUE(gm.IsActive<UITalkLog>());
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
  popup->OnBtnConfirm();
  close.OnFrame(host_);
  EXPECT_FALSE(host_.QuitRequested());  // the story is being left
  for (int i = 0; i < 300 && story().IsPlay(); ++i) {
    host_.Step(1);
    Settle();
  }
  EXPECT_FALSE(story().IsPlay());
  EXPECT_EQ(recorder_->UpdateCount(), 0u);  // leaving records nothing, as the leave button
  close.OnFrame(host_);
  EXPECT_TRUE(host_.QuitRequested());
}

}  // namespace
}  // namespace story_test
