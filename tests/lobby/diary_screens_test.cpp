// The diary with the sample content and the reference backend: an ending illustration opens
// once the ending is reached (character 3's never shows a share reward or a "new" mark), and
// the completed puzzle's reward is sent once.
#include <gtest/gtest.h>

#include "LobbySession.h"
#include "frame/GameManager.h"
#include "frame/UIFade.h"
#include "lobby/LobbyFeatures.h"
#include "lobby/UIDiary.h"
#include "lobby/UIDiaryIllust.h"
#include "lobby/UIDiaryPuzzle.h"
#include "server/DataManager.h"

namespace lobby_test {
namespace {

using Tirvex::GameManager;
using Tirvex::kEPISODE_TYPE;

class DiaryScreens : public LobbyFixture {
 protected:
  void TearDown() override {
    lobby::LobbyFeatures::Clear();
    LobbyFixture::TearDown();
  }
  UIDiary* OpenDiary(Session& s) {
    s.Tap(Part("Bottom/Right"));  // the map
    s.Settle(60);
    s.Tap(Part("Strip/Map/Diary"));
    EXPECT_TRUE(s.StepUntil([] { return GameManager::Instance().IsActive<UIDiary>(); }, 10));
    s.Settle();
    return GameManager::Instance().GetObject<UIDiary>();
  }
};

TEST_F(DiaryScreens, AReachedEndingOpensItsIllustration) {
  // The endings of characters 1 (story 41) and 3 (story 43) are reached.
  auto s = EnterLobby(Json{{"LAST_EPISODE_INDEX", 3}, {"ENDING_LIST", Json::array({41, 43})}});
  ASSERT_TRUE(s);
  UIDiary* diary = OpenDiary(*s);
  ASSERT_NE(diary, nullptr);
  EXPECT_EQ(diary->ShownCode(), 1);
  EXPECT_TRUE(diary->HasNewMark(kEPISODE_TYPE::Ending));
  EXPECT_FALSE(diary->HasNewMark(kEPISODE_TYPE::Patrol)) << "not reached";
  s->Tap(diary->GetNode()->Find("Profile/Ending"));
  ASSERT_TRUE(s->StepUntil([] { return GameManager::Instance().IsActive<UIDiaryIllust>(); }, 10));
  ASSERT_TRUE(s->StepUntil([] { return !GameManager::Instance().HasKey<UIFade>(); }, 10));
  s->Settle();
  auto* viewer = GameManager::Instance().GetObject<UIDiaryIllust>();
  EXPECT_EQ(viewer->Mode(), UIDiaryIllust::kMODE::Illust);
  EXPECT_TRUE(viewer->ShowsReward());
  // The view button hides the buttons; the back key shows them again.
  s->Tap(viewer->GetNode()->Find("Buttons/View"));
  s->Settle();
  EXPECT_FALSE(viewer->ButtonsShown());
  s->host.GetInput().QueueKey(platform::Key::Back, true);
  s->host.GetInput().QueueKey(platform::Key::Back, false);
  s->Settle();
  EXPECT_TRUE(viewer->ButtonsShown());
  s->host.GetInput().QueueKey(platform::Key::Back, true);
  s->host.GetInput().QueueKey(platform::Key::Back, false);
  ASSERT_TRUE(s->StepUntil([] { return !GameManager::Instance().HasKey<UIDiaryIllust>(); }, 10));
  ASSERT_TRUE(s->StepUntil([] { return !GameManager::Instance().HasKey<UIFade>(); }, 10));
  s->Settle();

  // Character 3's ending: open, but never "new" and never with a share reward.
  s->Tap(diary->GetNode()->Find("Tabs/3"));
  s->Settle();
  EXPECT_EQ(diary->ShownCode(), 3);
  EXPECT_FALSE(diary->HasNewMark(kEPISODE_TYPE::Ending));
  s->Tap(diary->GetNode()->Find("Profile/Ending"));
  ASSERT_TRUE(s->StepUntil([] { return GameManager::Instance().IsActive<UIDiaryIllust>(); }, 10));
  s->Settle();
  EXPECT_FALSE(GameManager::Instance().GetObject<UIDiaryIllust>()->ShowsReward());
}

TEST_F(DiaryScreens, TheCompletedPuzzlesRewardIsSentOnce) {
  Json items{{"5001", 0}};
  for (int code = 9000; code <= 9015; ++code) items[std::to_string(code)] = 1;
  auto s = EnterLobby(Json{{"LAST_EPISODE_INDEX", 3}, {"ITEM_LIST", items}});
  ASSERT_TRUE(s);
  UIDiary* diary = OpenDiary(*s);
  ASSERT_NE(diary, nullptr);
  s->Tap(diary->GetNode()->Find("PuzzleButton"));
  s->Settle();
  UIDiaryPuzzle* puzzle = diary->Puzzle();
  EXPECT_TRUE(puzzle->Complete());
  EXPECT_TRUE(puzzle->CanObtain());
  EXPECT_FALSE(puzzle->CanExchange()) << "no duplicates";
  s->Tap(puzzle->GetNode()->Find("Obtain"));
  s->Settle(60);
  const Json stored = Stored();
  EXPECT_NE(stored["REWARD_PUZZLE"], 0);
  // The puzzle's mail beside the welcome mail a new record starts with.
  int puzzleMails = 0;
  for (const auto& [id, mail] : stored["MAIL"].items()) puzzleMails += mail["TYPE"] == 2;
  EXPECT_EQ(puzzleMails, 1);
  EXPECT_EQ(DataManager::Instance().m_GameData.REWARD_PUZZLE, 1);
  EXPECT_FALSE(puzzle->CanObtain()) << "taken once";
  // A second tap sends nothing.
  const std::string before = Stored().dump();
  s->Tap(puzzle->GetNode()->Find("Obtain"));
  s->Settle(60);
  EXPECT_EQ(Stored().dump(), before);
}

}  // namespace
}  // namespace lobby_test
