// The story engine on a headless frame over a small story content and the reference backend in
// the process: the catalogue queries and language folders, taps through lines, branches and
// their end, auto-play, a failed completion and its retry, replays, critical situations and
// wrong choices, endings, the true ending, and what the backend's record holds afterwards.
#include "StoryRunForTest.h"
#include "engine_test_support.h"
#include "localization/LocalizationSettings.h"

namespace story_test {
namespace {

using Tirvex::kEPISODE_TYPE;
using kSTATE = StoryManager::kSTATE;
using kAUTO = StoryManager::kAUTO;
using kNOTIFY = StoryManager::kNOTIFY;

class StoryEngine : public StoryEngineFixture {};

int ItemOf(const Json& record, int code) {
  auto items = record.find("ITEM_LIST");
  if (items == record.end() || !items->is_object()) return 0;
  auto it = items->find(std::to_string(code));
  return it == items->end() ? 0 : it->get<int>();
}

std::vector<int> ListOf(const Json& record, const char* key) {
  std::vector<int> out;
  auto it = record.find(key);
  if (it == record.end()) return out;
  if (it->is_array())
    for (auto& v : *it) out.push_back(v.get<int>());
  if (it->is_object())
    for (auto& [k, v] : it->items()) out.push_back(v.get<int>());
  return out;
}

TEST_F(StoryEngine, CatalogueQueriesAnswerByFileOrderWithTheirFallbacks) {
  auto& s = story();
  EXPECT_EQ(s.PrepareEpisode(0), kEPISODE_TYPE::None);
  EXPECT_EQ(s.PrepareEpisode(2), kEPISODE_TYPE::Episode);
  EXPECT_EQ(s.GetEpisodeType(999), kEPISODE_TYPE::Ending);
  EXPECT_EQ(s.GetNextEpisodeIndex(1), 2);
  EXPECT_EQ(s.GetNextEpisodeIndex(11), 50);
  EXPECT_EQ(s.GetNextEpisodeIndex(50), 1);  // past the last main row
  EXPECT_TRUE(s.IsEndingCondition(101, 30));
  EXPECT_FALSE(s.IsEndingCondition(101, 29));
  EXPECT_EQ(s.GetCriticalIndex(1), 3);
  EXPECT_EQ(s.GetCriticalIndex(2), 0);
  EXPECT_EQ(s.GetEndingIndex(102, kEPISODE_TYPE::Ending), 21);
  EXPECT_TRUE(s.GetIsSelectItem(8004));
  EXPECT_FALSE(s.GetIsSelectItem(9999));
  StoryRunForTest(s).m_PreparedEpisodeType = kEPISODE_TYPE::Patrol;
  s.SetSpinOffCharCode(101);
  EXPECT_EQ(s.GetCurrentSpinOffIndex(), 10);
  EXPECT_EQ(s.GetCurrentSpinOffIndex(kEPISODE_TYPE::Episode), 0);
}

TEST_F(StoryEngine, LoadingPicksTheRowAndTheLanguageFolderByType) {
  struct Case {
    kEPISODE_TYPE type;
    const char* language;
    const char* folder;
  } folders[] = {
      {kEPISODE_TYPE::Memory_02, "Japanese", "English"},
      {kEPISODE_TYPE::Memory_02, "ChineseTraditional", "English"},
      {kEPISODE_TYPE::Memory_01, "Japanese", "Japanese"},
      {kEPISODE_TYPE::Card, "French", "English"},
      {kEPISODE_TYPE::Card, "Korean", "Korean"},
      {kEPISODE_TYPE::Episode, "Korean", "Korean"},
  };
  for (const auto& c : folders) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(StoryManager::ScriptFolder(c.type, c.language), c.folder);
  }

  auto& s = story();
  LocalizationSettings::Instance().SetLanguage(Language::Japanese);
  ASSERT_EQ(LocalizationSettings::Instance().GetCurrentLanguage(), Language::Japanese);
  StoryRunForTest(s).m_PreparedEpisodeType = kEPISODE_TYPE::Memory_02;
  s.SetSpinOffCharCode(101);
  ASSERT_TRUE(s.LoadEpisode());
  EXPECT_EQ(s.GetCurrentIndex(), 31);
  EXPECT_EQ(s.GetScript(1), "English T_MEMORY 1");
  StoryRunForTest(s).m_PreparedEpisodeType = kEPISODE_TYPE::Memory_01;
  ASSERT_TRUE(s.LoadEpisode());
  EXPECT_EQ(s.GetScript(1), "Japanese T_MEMORY 1");
  LocalizationSettings::Instance().SetLanguage(Language::English);

  // A visit for a character without a row of that kind falls back to the current index.
  StoryRunForTest(s).m_PreparedEpisodeType = kEPISODE_TYPE::Patrol;
  s.SetSpinOffCharCode(105);
  StoryRunForTest(s).m_EpisodeIndex = 4;
  ASSERT_TRUE(s.LoadEpisode());
  EXPECT_EQ(s.GetCurrentIndex(), 4);
  EXPECT_EQ(s.NameOfEvent(), "T_PLAIN");
  // A missing row fails.
  StoryRunForTest(s).m_PreparedEpisodeType = kEPISODE_TYPE::Episode;
  StoryRunForTest(s).m_EpisodeIndex = 77;
  EXPECT_FALSE(s.LoadEpisode());

  CardStorySeqData card;
  card.INDEX = 501;
  card.STORY_NAME = "CARD_S1";
  card.SCRIPT_NAME = "CARD_S1";
  StoryRunForTest(s).m_PreparedEpisodeType = kEPISODE_TYPE::Card;
  s.StartCard(card);
  WaitForTitleCard();
  EXPECT_EQ(s.GetScript(1), "English CARD_S1 1");
  EXPECT_EQ(s.NameOfEvent(), "CARD_S1");
  EXPECT_EQ(s.GetCardStoryIndex(), 501);
}

TEST_F(StoryEngine, BranchesSkipOtherTagsAndCommonLinesReturnToTheEpisode) {
  auto& s = story();
  s.PrepareEpisode(2);
  Start();
  ASSERT_EQ(s.GetState(), kSTATE::Episode);
  Tap();  // line 2 opens the choice
  Pick(Row(8001, 4), false);
  EXPECT_EQ(s.GetState(), kSTATE::Distractor);
  EXPECT_EQ(s.GetScriptType(), 2);
  Tap();  // line 5 (branch 3) is skipped; line 6 (common) returns to the episode
  EXPECT_EQ(s.GetState(), kSTATE::Episode);
  EXPECT_EQ(s.GetScriptType(), 0);
  EXPECT_EQ(TakePlayed(), (std::vector<int>{1, 2, 4, 6}));
  EXPECT_EQ(s.GetPreferenceDegrees(), (std::map<int32_t, int32_t>{{102, 15}}));
}

TEST_F(StoryEngine, ABranchRunningToTheEndOfTheFileEndsTheStoryOnTheNextAdvance) {
  auto& s = story();
  StoryRunForTest(s).m_PreparedEpisodeType = kEPISODE_TYPE::Episode;
  StoryRunForTest(s).m_EpisodeIndex = 50;
  ASSERT_TRUE(s.LoadEpisode());
  StoryRunForTest(s).m_State = kSTATE::Episode;
  ASSERT_TRUE(s.MoveToNext(true, false));  // line 1
  s.MoveToNext(2);                         // branch 1
  EXPECT_EQ(TakePlayed(), (std::vector<int>{1, 2}));
  // Lines 3 and 4 (branch 2) are skipped and the file ends: the skipping call reports true.
  EXPECT_TRUE(s.MoveToNext(true, false));
  EXPECT_TRUE(TakePlayed().empty());
  EXPECT_FALSE(s.MoveToNext(true, false));
  EXPECT_FALSE(s.MoveToNext(true, false));
  EXPECT_EQ(s.GetCurrentScriptIndex(), 4);  // still on the last line
}

TEST_F(StoryEngine, TheEndBeforeAGapStaysTheEndHoweverOftenItIsReached) {
  auto& s = story();
  StoryRunForTest(s).m_State = kSTATE::Episode;
  StoryRunForTest(s).m_DicEpisode.Clear();
  for (int i : {1, 2, 4}) {
    Tirvex::EPISODE_DATA line;
    line.INDEX = i;
    StoryRunForTest(s).m_DicEpisode.Add(i, line);
  }
  EXPECT_TRUE(s.MoveToNext(true, false));
  EXPECT_TRUE(s.MoveToNext(true, false));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(s.MoveToNext(true, false));
  EXPECT_EQ(TakePlayed(), (std::vector<int>{1, 2}));
}

TEST_F(StoryEngine, AutoPlayStopsItselfAtTheEndAndTheCompletionWaitsForATap) {
  auto& s = story();
  s.PrepareEpisode(1);
  Start();
  s.Auto(kAUTO::Fast);
  for (int i = 0; i < 5; ++i) host_.Step(1);
  EXPECT_EQ(TakePlayed(), (std::vector<int>{1, 2}));
  EXPECT_EQ(s.Auto(), kAUTO::None);
  EXPECT_TRUE(s.IsPlay());
  Settle();
  EXPECT_EQ(recorder_->UpdateCount(), 0u);
  ASSERT_TRUE(TapToEnd());
  EXPECT_EQ(recorder_->UpdateCount(), 1u);
  EXPECT_EQ(StoredRecord()["LAST_EPISODE_INDEX"], 1);
}

TEST_F(StoryEngine, AFailedCompletionStaysOnTheLastLineAndTheNextTapSendsItAgain) {
  auto& s = story();
  s.PrepareEpisode(1);
  Start();
  Tap();
  recorder_->failNext = 1;
  Tap();  // the end: the request fails
  EXPECT_TRUE(s.IsPlay());
  EXPECT_EQ(s.GetCurrentScriptIndex(), 2);
  EXPECT_EQ(record().LAST_EPISODE_INDEX, 0);
  EXPECT_EQ(recorder_->UpdateCount(), 1u);
  ASSERT_TRUE(TapToEnd());  // sent again, accepted
  EXPECT_EQ(recorder_->UpdateCount(), 2u);
  EXPECT_EQ(TakePlayed(), (std::vector<int>{1, 2}));
  EXPECT_EQ(record().LAST_EPISODE_INDEX, 1);
  EXPECT_EQ(StoredRecord()["LAST_EPISODE_INDEX"], 1);
}

TEST_F(StoryEngine, FastForwardAfterTheEndWasReachedSendsTheCompletionOnce) {
  auto& s = story();
  s.PrepareEpisode(1);
  Start();
  s.SkipToDistractor();  // to the end: the completion is on its way
  EXPECT_EQ(TakePlayed(), (std::vector<int>{1, 2}));
  // Pressed again while the request, then the fade, are still running.
  for (int i = 0; i < 120 && s.IsPlay(); ++i) {
    s.SkipToDistractor();
    host_.Step(1);
  }
  ASSERT_TRUE(TapToEnd());
  EXPECT_EQ(recorder_->UpdateCount(), 1u);
  EXPECT_EQ(StoredRecord()["LAST_EPISODE_INDEX"], 1);
}

TEST_F(StoryEngine, AReplayEndsWithTheFadeAndNoRequest) {
  auto& s = story();
  StoryRunForTest(s).m_PreparedEpisodeType = kEPISODE_TYPE::Memory_01;
  s.SetSpinOffCharCode(101);
  s.SetReplay(true);
  Start();
  ASSERT_TRUE(TapToEnd());
  EXPECT_EQ(recorder_->UpdateCount(), 0u);
  EXPECT_FALSE(s.IsReplay());
  EXPECT_EQ(s.GetState(), kSTATE::None);
}

TEST_F(StoryEngine, AMemoryRewardIsObtainedOnceAtTheEnd) {
  auto& s = story();
  StoryRunForTest(s).m_PreparedEpisodeType = kEPISODE_TYPE::Memory_01;
  s.SetSpinOffCharCode(101);
  // Bought with one of the starting tickets, as the memory popup does.
  bool bought = false;
  net().ReqBuySpinOff(s.GetCurrentSpinOffIndex(), [&] { bought = true; });
  ASSERT_TRUE(StepUntil([&] { return bought; }));
  recorder_->Clear();
  Start();
  ASSERT_TRUE(TapToEnd());
  Json stored = StoredRecord();
  EXPECT_EQ(ItemOf(stored, 7003), 1);
  EXPECT_TRUE(stored["RND_BOX_LIST"].contains("7003"));
  size_t obtained = 0;
  for (const Json& packet : recorder_->Packets())
    obtained += packet.contains("LOG") && packet["LOG"]["NAME"] == "ObtainItem";
  EXPECT_EQ(obtained, 1u);
}

TEST_F(StoryEngine, PreferenceForEveryCharacterFansOutAndZeroIsNothing) {
  auto& s = story();
  s.AddPreferenceDegree(0, 5);
  s.AddPreferenceDegree(103, 7);
  s.AddPreferenceDegree(104, 0);
  EXPECT_EQ(s.GetPreferenceDegrees(),
            (std::map<int32_t, int32_t>{{101, 5}, {102, 5}, {103, 12}, {104, 5}, {105, 5}}));
}

TEST_F(StoryEngine, TheInterstitialIsDueByRateOnlyPastTheStartIndex) {
  auto& s = story();
  StoryRunForTest(s).m_PreparedEpisodeType = kEPISODE_TYPE::Episode;
  StoryRunForTest(s).m_EpisodeIndex = 3;  // the start index of the fixture is 100
  EXPECT_FALSE(s.CheckAdContition());
  ASSERT_TRUE(TableManager::Instance().LoadTableText(
      "Scripts/VALUE", R"([{"INDEX": 12, "VALUE": 1}, {"INDEX": 13, "VALUE": 99}])"));
  EXPECT_TRUE(s.CheckAdContition());
  StoryRunForTest(s).m_IsRewardAdView = true;
  EXPECT_FALSE(s.CheckAdContition());
  StoryRunForTest(s).m_IsRewardAdView = false;
  StoryRunForTest(s).m_PreparedEpisodeType = kEPISODE_TYPE::Ending;
  EXPECT_FALSE(s.CheckAdContition());
  StoryRunForTest(s).m_PreparedEpisodeType = kEPISODE_TYPE::Episode;
  ASSERT_TRUE(TableManager::Instance().LoadTableText(
      "Scripts/VALUE", R"([{"INDEX": 12, "VALUE": 1}, {"INDEX": 13, "VALUE": 0}])"));
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(s.CheckAdContition());
}

// Four play-throughs: the normal ending after a wrong choice in the time attack, then the
// endings of three characters (one after a failed costume check), then the true ending.
TEST_F(StoryEngine, PlayThroughsReachEndingsAndTheTrueEndingAsTheRecordSays) {
  auto& s = story();
  enum class Critical { Wrong, BadClothes, Success };
  struct Round {
    int episodePick;  // the character the episode's choice favours
    Critical critical;
    int ending;  // 0 = the normal ending
  } rounds[] = {{101, Critical::Wrong, 0},
                {102, Critical::BadClothes, 102},
                {103, Critical::Success, 103},
                {101, Critical::Success, 101}};
  int n = 0;
  for (const Round& r : rounds) {
    SCOPED_TRACE(n);
    StartNext();
    ASSERT_EQ(s.GetCurrentType(), kEPISODE_TYPE::Prologue);
    ASSERT_TRUE(TapToEnd());
    ASSERT_EQ(record().LAST_EPISODE_INDEX, 1);

    // The episode: its choice, and at the end its reward item (obtainable only once).
    StartNext();
    Tap();
    Pick(Row(8001, r.episodePick - 98), false);
    ASSERT_TRUE(TapToEnd());
    Json stored = StoredRecord();
    EXPECT_EQ(stored["LAST_EPISODE_INDEX"], 2);
    EXPECT_EQ(ItemOf(stored, r.episodePick), 15);
    EXPECT_EQ(ItemOf(stored, 7001), 1);
    EXPECT_TRUE(stored["RND_BOX_LIST"].contains("7001"));
    if (n == 0) {
      EXPECT_EQ(ItemOf(stored, 5001), 10);  // the main episode's ruby reward
    }

    // The critical episode: the costume check, then the time attack.
    StartNext();
    ASSERT_EQ(s.GetCurrentType(), kEPISODE_TYPE::Critical);
    ASSERT_NE(s.GetCriticalSelectData(), nullptr);
    s.Notify(r.critical == Critical::BadClothes ? kNOTIFY::BadClothes : kNOTIFY::GoodClothes);
    Tap();  // line 4 opens the time attack
    if (r.critical == Critical::Wrong) {
      Pick(Row(8003, 8), true);
      EXPECT_FALSE(s.IsSuccessCritical());
    } else {
      Pick(Row(8003, r.episodePick - 96), true);
    }
    ASSERT_TRUE(TapToEnd());
    stored = StoredRecord();
    EXPECT_EQ(stored["LAST_EPISODE_INDEX"], 3);
    Json last;  // the completion (the fetch after it may send clearing requests)
    for (const Json& packet : recorder_->Packets())
      if (packet.contains("LAST_EPISODE_INDEX")) last = packet;
    if (r.critical == Critical::Success) {
      EXPECT_EQ(ItemOf(stored, r.episodePick), 30);
      EXPECT_EQ(ListOf(stored, "CRITICAL_LIST"), (std::vector<int>{3}));
      EXPECT_TRUE(last.contains("CRITICAL_LIST"));
    } else {
      // Reported as an ordinary episode.
      EXPECT_FALSE(last.contains("CRITICAL_LIST"));
      EXPECT_TRUE(ListOf(stored, "CRITICAL_LIST").empty());
    }

    // The ending; its screen then leaves the story (here as a restart would).
    StartNext(r.ending);
    ASSERT_EQ(s.GetCurrentType(), kEPISODE_TYPE::Ending);
    EXPECT_EQ(s.GetCurrentIndex(), r.ending == 0 ? 4 : r.ending - 81);
    for (int i = 0; i < 5 && record().LAST_EPISODE_INDEX != 0; ++i) Tap();
    ASSERT_EQ(record().LAST_EPISODE_INDEX, 0);
    s.DisposeScript();
    stored = StoredRecord();
    EXPECT_EQ(stored["LAST_EPISODE_INDEX"], 0);
    EXPECT_EQ(stored["ROUND_OF_EPISODE"], n + 1);
    for (int c = 101; c <= 105; ++c) EXPECT_EQ(ItemOf(stored, c), 0);
    EXPECT_EQ(ListOf(stored, "ENDING_LIST").back(), s.GetCurrentIndex());
    EXPECT_FALSE(stored.contains("CRITICAL_LIST"));
    ++n;
  }
  EXPECT_EQ(ListOf(StoredRecord(), "ENDING_LIST"), (std::vector<int>{4, 21, 22, 20}));

  // The finished-ending screen's true-ending button opens it; playing it closes it.
  bool opened = false;
  net().ReqEnableTrueEnding(std::nullopt, [&] { opened = true; });
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(opened);
  EXPECT_EQ(StoredRecord()["TRUE_ENDING"], 1);
  StartNext();
  ASSERT_EQ(s.GetCurrentType(), kEPISODE_TYPE::TrueEnding);
  EXPECT_EQ(s.GetCurrentIndex(), 40);
  ASSERT_TRUE(TapToEnd());
  Json stored = StoredRecord();
  EXPECT_EQ(stored["TRUE_ENDING"], 0);
  EXPECT_EQ(stored["COMPLETE_TRUE_ENDING"], 1);
}

}  // namespace
}  // namespace story_test
