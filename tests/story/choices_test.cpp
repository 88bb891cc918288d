// Choices, critical situations, the preference effect and the ending screens on the headless
// host with their templates, a scripted backend and a recording achievement service.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../server/ServerTestSupport.h"
#include "../support/Picture.h"
#include "StoryRunForTest.h"
#include "content/Enums.h"
#include "frame/FrameSounds.h"
#include "frame/LocalDataKeys.h"
#include "frame/PoolManager.h"
#include "frame/PreferenceManager.h"
#include "frame/SelfVoicing.h"
#include "frame/UIToast.h"
#include "platform/Achievements.h"
#include "platform/sandbox/RecordingSpeech.h"
#include "platform/sandbox/SandboxAds.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ParticleEmitter.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Template.h"
#include "services/AchievementManager.h"
#include "services/AppLovinManager.h"
#include "story/ReaderSettings.h"
#include "story/StoryManager.h"
#include "story/UICriticalSituation.h"
#include "story/UIDistractor.h"
#include "story/UIDistractorSlot.h"
#include "story/UIEndingSelector.h"
#include "story/UIFinishedEnding.h"
#include "story/UIHallwayReward.h"
#include "story/UIPreferenceDegreeEffect.h"
#include "story/UIStoryOption.h"
#include "story/UITalkBox.h"
#include "story/UIUpperBodyPopup.h"

namespace {

using server_test::Json;
using Tirvex::GameManager;
using Tirvex::ITEM_DATA;
using Tirvex::kEPISODE_TYPE;
using Tirvex::PoolManager;
using Tirvex::SELECT_DATA;

// Knows every achievement by its own name and records what was reported.
class RecordingAchievements : public platform::Achievements {
 public:
  bool IsSignedIn() const override { return true; }
  void Load(std::function<void(bool, std::vector<platform::AchievementState>)> done) override {
    std::vector<platform::AchievementState> list;
    // The list uses each name as the id, so a reported id can be compared with a name directly.
    for (const auto& name : AchievementManager::AchievementNames())
      list.push_back({name, false, 0});
    // The answer comes before Load returns, so the achievements are known as soon as
    // Initialization has run.
    done(true, list);
  }
  void ReportProgress(const std::string& id, double, std::function<void(bool)> done) override {
    // Repeated reports are kept, which lets a test tell one report from two. The progress value is
    // not recorded.
    reported.push_back(id);
    if (done) done(true);
  }
  std::vector<std::string> reported;
};

SELECT_DATA Row(int index, int value, int price = 0, int target = 101, int time = 0,
                bool ad = false) {
  SELECT_DATA row;
  row.INDEX = index;
  row.SELECT_CODE = 7001;
  row.VALUE = value;
  row.PRICE = price;
  row.TARGET = target;
  row.INDEX_BUTTON = index + 1;
  row.ADVERTISEMENT = ad;
  row.TIME = time;
  return row;
}

// Puts the story singleton into the state of an open choice and records sounds and achievements.
// Tests feed rows straight to the distractor, then look at the story, the player's record and the
// backend requests.
class Choices : public server_test::ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    UIDistractor::RegisterTemplateClasses();
    UICriticalSituation::RegisterTemplateClasses();
    UIPreferenceDegreeEffect::RegisterTemplateClasses();
    UIEndingSelector::RegisterTemplateClasses();
    UIFinishedEnding::RegisterTemplateClasses();
    UIStoryOption::RegisterTemplateClasses();
    UIHallwayReward::RegisterTemplateClasses();
    Tirvex::FrameSounds::SetPlayer([this](int effect) { sounds_.push_back(effect); });
    platform::Achievements::SetInstance(&achievements_);
    // The achievement manager outlives a test, so its ids are emptied before it loads them again
    // from this fixture's recording service.
    AchievementManager::Instance().m_DicOfAchievementID.clear();
    AchievementManager::Instance().Initialization(AchievementManager::AchievementNames(),
                                                  AchievementManager::AchievementNames());
    UIDistractor::Register();
    Popup();  // the shared popup (ruby shortage)
    PoolManager::Instance().Create<Tirvex::UIToast>(Constants::kPREFAB_UI_TOAST, 1);
    // A story of forty lines; line i is in branch i / 10.
    auto& story = StoryManager::Instance();
    for (int i = 1; i <= 40; ++i) {
      Tirvex::EPISODE_DATA line;
      line.INDEX = i;
      line.SCRIPT_TYPE = i / 10;
      StoryRunForTest(story).m_DicEpisode.Add(i, line);
      StoryRunForTest(story).m_DicScript.Add(i, {i, "Option " + std::to_string(i)});
    }
    // Stands in for the steps that lead to a choice; a pick moves the story on from this state.
    StoryRunForTest(story).m_State = StoryManager::kSTATE::SelectDistractor;
    StoryRunForTest(story).m_PreparedEpisodeType = kEPISODE_TYPE::Episode;
    // Ending rows: 50 for each character, and the normal ending.
    for (int code = 101; code <= 105; ++code) {
      Tirvex::DIRECTION_SEQ_DATA row;
      // Character endings get the indices 1001 to 1005, the numbers the ending list of a record
      // uses further down.
      row.INDEX = 900 + code;
      row.CHAR_CODE = code;
      row.EP_TYPE = static_cast<int>(kEPISODE_TYPE::Ending);
      row.ENDING_VALUE = 50;
      StoryRunForTest(story).m_DicDirectionSeq.Add(row.INDEX, row);
    }
    // The normal ending sets neither a character nor an ending value, which is the case of a gauge
    // without a threshold.
    Tirvex::DIRECTION_SEQ_DATA normal;
    normal.INDEX = 900;
    normal.EP_TYPE = static_cast<int>(kEPISODE_TYPE::Ending);
    StoryRunForTest(story).m_DicDirectionSeq.Add(900, normal);
    // The streak counters are stored preferences, so they are zeroed before and after each test.
    ClearStreaks();
  }
  // The sound player captures this fixture, and the services are objects of the fixture or of a
  // single test. They are unregistered before the base fixture is torn down.
  void TearDown() override {
    ClearStreaks();
    platform::SetAdService(nullptr);
    platform::Achievements::SetInstance(nullptr);
    Tirvex::FrameSounds::SetPlayer({});
    ServerFixture::TearDown();
  }
  void ClearStreaks() {
    Tirvex::PreferenceManager::Instance().SaveInt(Tirvex::kLOCAL_DATA::SuccessDistractor, 0);
    Tirvex::PreferenceManager::Instance().SaveInt(Tirvex::kLOCAL_DATA::FailurDistractor, 0);
  }
  // Dereferences without a check: it relies on UIDistractor::Register in SetUp.
  UIDistractor& Distractor() { return *GameManager::Instance().GetObject<UIDistractor>(); }
  StoryManager& Story() { return StoryManager::Instance(); }
  void Open(const std::vector<SELECT_DATA>& rows) {
    Distractor().UpdateUI(rows);
    // 1.2 seconds cover the staggered slide of the slots. A time attack may already have used part
    // of its time by then, so tests read the remaining time instead of assuming it.
    host_.Step(Frames(1.2));  // slid in
  }
  // Taps the slot showing `index`'s option and lets its effects and calls run out.
  void Pick(int index) {
    // Taps the first slot with this INDEX. If there is none, nothing is tapped and only time
    // passes, so a wrong index shows up in the checks after the call.
    for (auto* slot : Distractor().m_ListSlot)
      if (slot->m_SelectData.INDEX == index) {
        slot->OnBtnSelect();
        break;
      }
    // Settling before and after the three seconds covers both the calls the tap starts and those
    // that follow once the effect has played.
    Settle();
    host_.Step(Frames(3));
    Settle();
  }
  int Reported(const char* name) const {
    int n = 0;
    for (const auto& id : achievements_.reported) n += id == name;
    return n;
  }
  // Writes to the record directly, so it adds no backend request to the ones a test counts. It
  // appends an entry and does not add to an existing one.
  void Hold(int code, int qty) { record().ITEMS.push_back({code, qty}); }
  // The host is stepped at 60 frames a second. Adding 0.5 rounds to the nearest frame, so 1.2
  // seconds give 72 even if the product falls just short of it.
  static int Frames(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }

  RecordingAchievements achievements_;
  std::vector<int> sounds_;
};

TEST_F(Choices, ThreeSlotsSitAroundTheStartAndSlideInOneAfterAnother) {
  // Calls UpdateUI without the wait in Open, because the slide itself is looked at here.
  Distractor().UpdateUI({Row(0, 0), Row(10, 15), Row(20, 7)});
  const auto& slots = Distractor().m_ListSlot;
  ASSERT_EQ(slots.size(), 3u);
  const float start = Distractor().kSTART_Y;
  // Three slots lie 100 units apart with the middle one on the start height, the first row on top.
  const float expectedY[] = {start + 100, start, start - 100};
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(slots[i]->GetNode()->position.y, expectedY[i]);
  // After 12 frames only the first slot has left x = 720; the delay between slots keeps the other
  // two there.
  host_.Step(Frames(0.2));
  // The first is on its way, the others still wait at the right edge.
  EXPECT_LT(slots[0]->GetNode()->position.x, 720);
  EXPECT_FLOAT_EQ(slots[1]->GetNode()->position.x, 720);
  EXPECT_FLOAT_EQ(slots[2]->GetNode()->position.x, 720);
  host_.Step(Frames(1.0));
  for (auto* slot : slots) EXPECT_FLOAT_EQ(slot->GetNode()->position.x, 0);
  EXPECT_EQ(slots[1]->m_LabelText->Text(), "Option 11");
  // Free choice: the hint and its tip show.
  EXPECT_TRUE(Distractor().m_RootOfHint->ActiveSelf());
  EXPECT_TRUE(Distractor().m_RootOfTip->ActiveSelf());
}

TEST_F(Choices, StreaksReportOnTheThirdInARowAndSurviveARestart) {
  // The values are chosen one after another; complete and failure are the numbers of reports
  // expected at the end. A 15 feeds the best-choice streak, while 7, 1 and 14 feed the other one,
  // and each kind breaks the streak of the other.
  struct Case {
    std::vector<int> values;
    int complete, failure;
  } cases[] = {
      {{15, 15, 15}, 1, 0},
      {{15, 7, 15, 15}, 0, 0},  // the middling choice restarts the best-choice streak
      {{7, 1, 14}, 0, 1},
      {{7, 7, 15, 7, 7}, 0, 0},
      {{20, 0, 15, 15}, 0, 0},  // 20 and 0 are outside the streaks
  };
  for (const auto& c : cases) {
    // Counters, reports and loaded achievements all start afresh, so a streak or a report from one
    // case cannot count in the next.
    ClearStreaks();
    achievements_.reported.clear();
    AchievementManager::Instance().m_DicOfAchievementID.clear();
    AchievementManager::Instance().Initialization(AchievementManager::AchievementNames(),
                                                  AchievementManager::AchievementNames());
    for (size_t i = 0; i < c.values.size(); ++i) {
      UIDistractorSlot::UpdateStreak(Row(10, c.values[i]));
      // Before the last value no completion may be reported: with 15, 15, 15 the report has to
      // come on the third, not on the second.
      if (i + 1 < c.values.size()) {
        EXPECT_EQ(Reported("CompleteSelector"), 0);
      }
    }
    EXPECT_EQ(Reported("CompleteSelector"), c.complete);
    EXPECT_EQ(Reported("FailurSelector"), c.failure);
  }
  // The counters live in the preferences file.
  ClearStreaks();
  UIDistractorSlot::UpdateStreak(Row(10, 15));
  UIDistractorSlot::UpdateStreak(Row(10, 15));
  // Dropping the preferences instance makes the next read come from the file, as after a restart.
  platform::Preferences::ResetInstanceForTest();
  EXPECT_EQ(Tirvex::PreferenceManager::Instance().LoadInt(Tirvex::kLOCAL_DATA::SuccessDistractor),
            2);
  // A target of 0 never counts.
  UIDistractorSlot::UpdateStreak(Row(10, 15, 0, 0));
  EXPECT_EQ(Tirvex::PreferenceManager::Instance().LoadInt(Tirvex::kLOCAL_DATA::SuccessDistractor),
            2);
}

TEST_F(Choices, PickingABestOptionPlaysItsSoundCollectsAndFollowsTheBranch) {
  Open({Row(0, 0), Row(10, 15), Row(20, 0)});
  Pick(10);
  // Only the first sound is checked, since the effect that follows may play others.
  EXPECT_EQ(sounds_.front(), static_cast<int>(kSOUND_EFFECT::ChoiceSuccess));
  EXPECT_EQ(Story().GetPreferenceDegrees().at(101), 15);
  EXPECT_EQ(Story().GetCurrentScriptIndex(), 10);
  EXPECT_EQ(Story().GetScriptType(), 1);
  EXPECT_FALSE(Distractor().IsActive());
  // All three slots are back in the pool once the choice has closed, not just the tapped one.
  EXPECT_EQ(PoolManager::Instance().IdleCount<UIDistractorSlot>(), 3u);
  EXPECT_FALSE(GameManager::Instance().HasKey<UIPreferenceDegreeEffect>());  // closed itself
  EXPECT_TRUE(Story().IsSuccessCritical());
}

TEST_F(Choices, TimeAttackRunsOnlyOnTopAndRunsOutIntoTheFirstUntimedOption) {
  // Row 20 alone has a time, and that is enough to put the whole choice on a five-second clock.
  Open({Row(0, 0), Row(10, 0), Row(20, 15, 0, 101, 5), Row(30, 0)});
  EXPECT_TRUE(Distractor().m_RootOfGauge->ActiveSelf());
  // Another screen on top: the clock waits.
  auto* popup = Popup();
  popup->UpdateUI(std::string("over the choice"));
  popup->Show();
  const float before = Distractor().m_fRemainTimeAttackSec;  // it has run while sliding in
  // Eight seconds are more than the whole clock, so a clock that kept running under the popup
  // would have closed the choice.
  host_.Step(Frames(8));
  EXPECT_TRUE(Distractor().IsActive());
  EXPECT_FLOAT_EQ(Distractor().m_fRemainTimeAttackSec, before);
  popup->Hide();
  host_.Step(Frames(1));
  // The gauge shows the remaining share of the five seconds: with 4 seconds left before this step
  // it would read (4 - 1) / 5 = 0.6. The tolerance allows for about six frames.
  EXPECT_NEAR(Distractor().m_SpriteGauge->fillAmount, (before - 1) / 5, 0.02f);
  EXPECT_TRUE(Distractor().IsActive());
  // One second of the time in before is already used, so stepping that long again passes the end
  // of the clock.
  host_.Step(Frames(before));
  // The head row is passed over: the first option without a time is line 10.
  EXPECT_FALSE(Distractor().IsActive());
  EXPECT_EQ(Story().GetCurrentScriptIndex(), 10);
  // Running out of time counts as a failed critical situation, even though the story does move on
  // to an option.
  EXPECT_FALSE(Story().IsSuccessCritical());
}

TEST_F(Choices, OnlyAnUntimedAnswerInsideATimeAttackIsWrong) {
  // The order of the three choices matters: the first two must leave the flag true, so that the
  // false at the end can only come from the third.
  Open({Row(0, 0), Row(10, 0, 0, 101, 5), Row(20, 0)});
  Pick(10);  // answered in time
  EXPECT_TRUE(Story().IsSuccessCritical());
  Open({Row(0, 0), Row(10, 0), Row(20, 0)});
  Pick(20);  // a later plain choice
  EXPECT_TRUE(Story().IsSuccessCritical());
  Open({Row(0, 0), Row(10, 0, 0, 101, 5), Row(20, 0)});
  // Option 20 is the same plain row as in the second choice; the timed row 10 beside it is what
  // makes it wrong.
  Pick(20);  // the untimed answer of a time attack
  EXPECT_FALSE(Story().IsSuccessCritical());
}

TEST_F(Choices, AChoiceBoughtEarlierNeverShows) {
  // Goes through UpdateDistractor, unlike Open, because the check for an earlier purchase has to
  // run before the slots are filled.
  StoryRunForTest(Story()).m_ListSelect = {Row(0, 0), Row(10, 15), Row(20, 7)};
  Hold(7001, 1);
  Story().UpdateDistractor(7001);
  EXPECT_FALSE(Distractor().IsActive());
  EXPECT_EQ(Story().GetCurrentScriptIndex(), 10);
}

TEST_F(Choices, PaidOptionWithATargetIsBoughtThenTappedAgain) {
  Hold(5001, 150);
  Open({Row(0, 0), Row(10, 20, 100), Row(20, 0)});
  auto* slot = Distractor().m_ListSlot[1];
  EXPECT_TRUE(slot->m_RootOfRuby->ActiveSelf());
  EXPECT_EQ(slot->m_LabelPrice->Text(), "100");
  EXPECT_FALSE(Distractor().m_RootOfHint->ActiveSelf());  // a paid option: no hint
  // The first tap only buys: 150 - 100 leaves 50 rubies and item 7001 in a single request, and the
  // story does not move.
  Pick(10);
  ASSERT_EQ(backend_.Requests("onUpdateUserData").size(), 1u);
  EXPECT_EQ(data().Ruby(), 50);
  EXPECT_TRUE(data().HasItem(7001, 1));
  EXPECT_EQ(Reported("BuySpecialDistractor"), 1);
  // Still on screen, now owned; the second tap chooses it.
  EXPECT_TRUE(Distractor().IsActive());
  EXPECT_FALSE(slot->m_RootOfRuby->ActiveSelf());
  // The price is gone from the slot, so the same tap now makes the choice and its 20 points are
  // collected.
  Pick(10);
  EXPECT_EQ(Story().GetCurrentScriptIndex(), 10);
  EXPECT_EQ(Story().GetPreferenceDegrees().at(101), 20);
}

TEST_F(Choices, ShortOfRubiesShowsTheShortagePopupAndSendsNothing) {
  Hold(5001, 30);
  // 30 rubies against a price of 1200. The refusal is made on the client, so no request goes out
  // and the choice stays open for another pick.
  Open({Row(0, 0), Row(10, 0, 1200, 0), Row(20, 0)});
  EXPECT_EQ(Distractor().m_ListSlot[1]->m_LabelPrice->Text(), "1,200");
  Pick(10);
  EXPECT_TRUE(backend_.Requests("onUpdateUserData").empty());
  EXPECT_TRUE(GameManager::Instance().IsActive<UIPopup>());
  EXPECT_TRUE(Distractor().IsActive());
}

TEST_F(Choices, AdvertisedOptionAppliesOnlyAfterTheRewardAndPausesTheClock) {
  platform::SandboxAdsOptions options;
  options.loadSeconds = 0.2f;
  options.countdownSeconds = 2;
  platform::SandboxAds ads(options);
  platform::SetAdService(&ads);
  AppLovinManager::Instance().Initialization();
  // Half a second is longer than the 0.2 seconds of loading, so an advertisement is ready when the
  // option is tapped.
  host_.Step(Frames(0.5));
  Open({Row(0, 0), Row(10, 7, 0, 101, 0, true), Row(20, 0, 0, 101, 3)});
  for (auto* slot : Distractor().m_ListSlot)
    if (slot->m_SelectData.INDEX == 10) slot->OnBtnSelect();
  EXPECT_TRUE(ads.IsFullScreenShowing());
  const float before = Distractor().m_fRemainTimeAttackSec;
  // One second is still inside the two-second countdown: the advertisement covers the choice and
  // the clock must stand still.
  host_.Step(Frames(1));
  EXPECT_FLOAT_EQ(Distractor().m_fRemainTimeAttackSec, before);  // waits for the advertisement
  // Together with the step before, 2.2 seconds have passed, just over the countdown. Only now is
  // the reward given and the option applied.
  host_.Step(Frames(1.2));
  Settle();
  host_.Step(Frames(2));
  EXPECT_EQ(Story().GetCurrentScriptIndex(), 10);
  EXPECT_EQ(Story().GetPreferenceDegrees().at(101), 7);
  // The view and the completed-view counters.
  EXPECT_EQ(backend_.Requests("onUpdateUserData").size(), 2u);
}

TEST_F(Choices, HintMarksTheBestOptionAfterSpendingAHint) {
  Hold(3000, 2);
  Open({Row(0, 0), Row(10, 7), Row(20, 15), Row(30, 15)});
  // One of the two hints is spent. Options 20 and 30 tie at 15 points, and the first of them in
  // the list gets the mark.
  Distractor().OnBtnHint();
  Settle();
  host_.Step(2);
  EXPECT_EQ(data().Hint(), 1);
  EXPECT_FALSE(Distractor().m_ListSlot[1]->m_RootOfHint->ActiveSelf());
  EXPECT_TRUE(Distractor().m_ListSlot[2]->m_RootOfHint->ActiveSelf());  // the earlier of the 15s
  EXPECT_FALSE(Distractor().m_ListSlot[3]->m_RootOfHint->ActiveSelf());
  // The hint button goes away once the hint is used, so the same choice cannot take a second one.
  EXPECT_FALSE(Distractor().m_RootOfHint->ActiveSelf());
}

TEST_F(Choices, PreferenceGaugeWithoutAnEndingThresholdNeverDividesByZero) {
  // The fill is the value over the threshold, at most 1: 25 of 50 gives 0.5 and 80 of 50 gives 1.
  // A threshold of 0 gives 0 instead of a division.
  EXPECT_EQ(UIPreferenceDegreeEffect::FillOf(30, 0), 0.f);
  EXPECT_FLOAT_EQ(UIPreferenceDegreeEffect::FillOf(25, 50), 0.5f);
  EXPECT_FLOAT_EQ(UIPreferenceDegreeEffect::FillOf(80, 50), 1.f);
  int calls = 0;
  // Every character at once (code 0): the normal ending has no threshold.
  UIPreferenceDegreeEffect::Open(0, 15, [&] { ++calls; });
  auto* effect = GameManager::Instance().GetObject<UIPreferenceDegreeEffect>();
  ASSERT_NE(effect, nullptr);
  // Without a threshold there is nothing to measure against and no single face to show, so both
  // are hidden while the effect still plays.
  EXPECT_FALSE(effect->m_SpriteGauge->GetNode()->ActiveSelf());
  EXPECT_FALSE(effect->m_SpriteFace->GetNode()->ActiveSelf());
  EXPECT_TRUE(std::isfinite(effect->m_fTargetFillAmount));
  host_.Step(Frames(4));
  // The callback must run once: callers use it to go on, so a missing call would leave them
  // waiting and a second would advance them twice.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(GameManager::Instance().HasKey<UIPreferenceDegreeEffect>());
}

TEST_F(Choices, PreferenceGaugeCountsWhatThisStoryCollected) {
  Hold(102, 10);
  // The total is 10 held plus 20 collected, 30 of 50. The 15 just gained are taken off for the
  // starting point, so the gauge climbs from 0.3 to 0.6. Adding them on top would count them
  // twice.
  StoryRunForTest(Story()).m_DicOfPreferenceDegree[102] = 20;  // collected, the 15 below included
  UIPreferenceDegreeEffect::Open(102, 15, [] {});
  auto* effect = GameManager::Instance().GetObject<UIPreferenceDegreeEffect>();
  ASSERT_NE(effect, nullptr);
  EXPECT_FLOAT_EQ(effect->m_fDefaulFillAmount, 15.f / 50);
  EXPECT_FLOAT_EQ(effect->m_fTargetFillAmount, 30.f / 50);
  EXPECT_EQ(effect->m_SpriteFace->SpriteName(), "MAP_FACE_2");
  EXPECT_FLOAT_EQ(effect->m_Particle->rate, effect->kEMISSION_RATE_OVER_TIME[1]);
  // After 0.6 seconds the gauge is caught on its way, strictly between start and target.
  host_.Step(Frames(0.6));
  EXPECT_GT(effect->m_SpriteGauge->fillAmount, effect->m_fDefaulFillAmount);
  EXPECT_LT(effect->m_SpriteGauge->fillAmount, effect->m_fTargetFillAmount);
}

TEST_F(Choices, CriticalSituationChecksTheWornCostume) {
  UICriticalSituation::RegisterTemplateClasses();
  GameManager::Instance().Push<UICriticalSituation>(UICriticalSituation::kPREFAB);
  auto* critical = GameManager::Instance().GetObject<UICriticalSituation>();
  ASSERT_NE(critical, nullptr);
  Tirvex::SELECT_CRITICAL_DATA data{5, 1003, 20, 30};
  StoryRunForTest(Story()).m_DicSelectCritical.Add(5, data);
  StoryRunForTest(Story()).m_EpisodeIndex =
      77;  // not one of the catalogue's first two critical episodes
  critical->UpdateUI(data);
  // The text lookup in force here gives the code back with a B in front, so the label shows which
  // text was asked for: 600205.
  EXPECT_EQ(critical->m_LabelTip->Text(), "B600205");
  EXPECT_EQ(critical->m_SpriteFace->SpriteName(), "Surprise");
  // Costume 1000 is not the 1003 that the situation asks for, so continuing raises the warning and
  // leaves the screen open.
  record().EQUIP_CLOTHES_CODE = 1000;
  critical->OnBtnContinue();
  EXPECT_TRUE(critical->m_RootOfWarning->ActiveSelf());
  // Back closes the warning only; the situation is still there to be answered with another
  // costume.
  critical->OnBtnBack();
  EXPECT_FALSE(critical->m_RootOfWarning->ActiveSelf());
  record().EQUIP_CLOTHES_CODE = 1003;
  critical->OnBtnContinue();
  EXPECT_FALSE(critical->IsActive());
  EXPECT_TRUE(Story().IsSuccessCritical());
  // Neither the wrong nor the right costume plays a sound of its own: only the touch sound is
  // heard.
  for (int sound : sounds_) EXPECT_EQ(sound, static_cast<int>(kSOUND_EFFECT::Touch_01));
}

TEST_F(Choices, EndingSelectorShowsOnlyWhoReachedTheirEnding) {
  Hold(101, 10);
  Hold(104, 60);
  UIEndingSelector::Open();
  auto* selector = GameManager::Instance().GetObject<UIEndingSelector>();
  ASSERT_NE(selector, nullptr);
  // Buttons follow the character codes from 101, so index 3 is 104, the only one whose 60 points
  // reach the threshold of 50.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(selector->m_Buttons[i]->ActiveSelf(), i == 3) << i;
  EXPECT_TRUE(selector->m_RootOfNormal->ActiveSelf());
  // The first tap marks the character and keeps the screen open, so a single touch does not start
  // an ending.
  selector->OnBtnCharacter(104);  // first tap selects
  EXPECT_TRUE(selector->m_Selects[3]->ActiveSelf());
  EXPECT_TRUE(GameManager::Instance().HasKey<UIEndingSelector>());

  record().ITEMS.clear();
  // 49 is one point below the threshold: no character is offered, and the normal ending remains as
  // the way on.
  Hold(101, 49);
  // The open selector is taken down first, so that the next Open builds its buttons from the
  // changed record.
  GameManager::Instance().Pop<UIEndingSelector>();
  UIEndingSelector::Open();
  selector = GameManager::Instance().GetObject<UIEndingSelector>();
  for (auto* button : selector->m_Buttons) EXPECT_FALSE(button->ActiveSelf());
  EXPECT_TRUE(selector->m_RootOfNormal->ActiveSelf());
}

TEST_F(Choices, TrueEndingButtonNeedsThreeCharacterEndings) {
  // The entries are indices of ending rows, 900 plus the character code. The last case has three
  // entries but only two of characters, so counting the list's length would show the button
  // wrongly.
  struct Case {
    std::vector<int> endings;
    bool shown;
  } cases[] = {{{}, false},
               {{1001, 1002}, false},
               {{1001, 1002, 1005}, true},
               {{900, 1001, 1002}, false}};  // the normal ending is not a character's
  for (const auto& c : cases) {
    record().ENDING_LIST = c.endings;
    UIFinishedEnding::Open(101);
    auto* screen = GameManager::Instance().GetObject<UIFinishedEnding>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_RootOfTrueEnding->ActiveSelf(), c.shown);
    // Takes the screen down so that the next case opens a new one with its own list.
    GameManager::Instance().Pop<UIFinishedEnding>();
  }
}

TEST_F(Choices, FinishedEndingBackFadesOutToTheRestartPanel) {
  // Character 0 stands for the normal ending, and its achievement is reported on opening, before
  // anything is pressed.
  UIFinishedEnding::Open(0);
  auto* screen = GameManager::Instance().GetObject<UIFinishedEnding>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Reported("FinishedNormalEnding"), 1);
  EXPECT_EQ(screen->m_LabelTalk->Text(), "B600086");
  EXPECT_FALSE(screen->m_RootOfRestart->ActiveSelf());
  // Back does not leave the screen here: it starts a fade, and the restart panel appears within
  // 1.2 seconds.
  screen->OnEscapeEvent();
  host_.Step(Frames(1.2));
  EXPECT_TRUE(screen->m_RootOfRestart->ActiveSelf());
  EXPECT_TRUE(screen->m_LabelTip->GetNode()->ActiveSelf());
  // The silence is the evidence: a back press that was acted on would add a sound.
  const size_t soundsBefore = sounds_.size();
  screen->OnEscapeEvent();  // ignored while the panel shows
  EXPECT_EQ(sounds_.size(), soundsBefore);
}

TEST_F(Choices, AutoButtonCyclesOnlyAfterAFinishedEnding) {
  using kAUTO = StoryManager::kAUTO;
  struct Case {
    // With a round of 0 or -1 a tap switches between 0 and 1. From round 1 on there is a third
    // step: 0, 1, 2 and back to 0.
    int round, from, to;
  } cases[] = {{0, 0, 1}, {0, 1, 0}, {-1, 0, 1}, {1, 0, 1}, {1, 1, 2}, {1, 2, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(UIStoryOption::NextAuto(c.from, c.round), c.to) << c.round << " " << c.from;
  EXPECT_STREQ(UIStoryOption::IconOf(static_cast<int>(kAUTO::None)), "bt_auto3");
  EXPECT_STREQ(UIStoryOption::IconOf(static_cast<int>(kAUTO::Fast)), "bt_auto1");
  EXPECT_STREQ(UIStoryOption::IconOf(static_cast<int>(kAUTO::Fast2X)), "bt_auto2");

  UIStoryOption::Register();
  auto* option = GameManager::Instance().GetObject<UIStoryOption>();
  ASSERT_NE(option, nullptr);
  EXPECT_TRUE(option->m_RootOfAuto->ActiveSelf());
  // The caption names what a tap does, not the mode that runs.
  auto caption = [&] { return option->m_LabelAutoAction->Text(); };
  EXPECT_EQ(caption(), Tirvex::FrameTexts::Get(UIStoryOption::kTEXT_AUTO_START, true));
  option->OnTouchAuto();
  EXPECT_EQ(Story().Auto(), kAUTO::Fast);
  EXPECT_EQ(caption(), Tirvex::FrameTexts::Get(UIStoryOption::kTEXT_AUTO_STOP, true));
  // The mode is still Fast, but after a finished round the next tap leads to the double speed
  // instead of stopping, and the caption changes with it. UpdateUI is needed for the label to
  // follow the record.
  record().ROUND_OF_EPISODE = 1;
  option->UpdateUI();
  EXPECT_EQ(caption(), Tirvex::FrameTexts::Get(UIStoryOption::kTEXT_AUTO_FASTER, true));
  Story().Auto(kAUTO::None);
  // A prologue offers neither auto play nor the log, whatever the round.
  StoryRunForTest(Story()).m_PreparedEpisodeType = kEPISODE_TYPE::Prologue;
  option->UpdateUI();
  EXPECT_FALSE(option->m_RootOfAuto->ActiveSelf());
  EXPECT_FALSE(option->m_RootOfLog->ActiveSelf());
}

TEST_F(Choices, RewardPopupShowsAListOneByOneAndRunsItsCloseOnce) {
  auto* popup = UIHallwayReward::Open();
  ASSERT_NE(popup, nullptr);
  int closes = 0;
  popup->UpdateUI(std::vector<ITEM_DATA>{{3000, 2}, {5001, 30}}, [&] { ++closes; });
  EXPECT_EQ(popup->m_LabelName->Text(), "[B3000 x2]");  // the count apart from the name
  // The first confirm moves on to the second item and does not run the close callback; only
  // confirming the last item does.
  popup->OnBtnConfirm();
  EXPECT_EQ(popup->m_LabelName->Text(), "[B5001 x30]");
  popup->OnBtnConfirm();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(GameManager::Instance().HasKey<UIHallwayReward>());
  // One sound for each item shown, and none for the confirm that closes the popup.
  EXPECT_EQ(sounds_, (std::vector<int>{static_cast<int>(kSOUND_EFFECT::GetItem),
                                       static_cast<int>(kSOUND_EFFECT::GetItem)}));
}

// Draws a choice with three options and the critical situation into PNGs (under
// $CHOICES_SCREENSHOT_DIR when set, else the test's scratch folder).
TEST_F(Choices, DrawsTheChoiceAndTheCriticalSituation) {
  const char* env = std::getenv("CHOICES_SCREENSHOT_DIR");
  const std::filesystem::path out = env ? std::filesystem::path(env) : dir_.Path();
  StoryRunForTest(Story()).m_DicScript.Add(11, {11, "Follow her into the library"});
  StoryRunForTest(Story()).m_DicScript.Add(21, {21, "Wait by the fountain"});
  StoryRunForTest(Story()).m_DicScript.Add(31, {31, "Ask the headmistress"});
  Hold(5001, 500);
  // Saves the screen and reads the file back, so the comparisons use what was written. If loading
  // fails the check is recorded and an empty picture returned, and the test goes on.
  auto shot = [&](const char* name) {
    const auto file = out / name;
    EXPECT_TRUE(host_.SaveScreenshot(file.string()));
    auto picture = test_support::Picture::Load(file);
    EXPECT_TRUE(picture.has_value()) << file;
    return picture ? *picture : test_support::Picture();
  };
  // The empty screen is the baseline for the choice; comparing only the area around each slot
  // shows which row was not drawn.
  const auto before = shot("before_choice.png");
  Open({Row(10, 15), Row(20, 7), Row(30, 7, 120)});
  const auto choice = shot("choice.png");
  // Each option's row is drawn where its slot is.
  ASSERT_EQ(Distractor().m_ListSlot.size(), 3u);
  for (auto* slot : Distractor().m_ListSlot)
    EXPECT_GT(choice.Differences(before, test_support::AroundNode(host_.Scene(), *slot->GetNode())),
              0u)
        << "no row drawn for option " << slot->m_SelectData.INDEX;
  Distractor().Hide();
  host_.Step(Frames(1));
  // A new baseline without the choice, so that leftovers of its rows are not taken for the
  // critical situation.
  const auto hidden = shot("choice_hidden.png");

  GameManager::Instance().Push<UICriticalSituation>(UICriticalSituation::kPREFAB);
  auto* critical = GameManager::Instance().GetObject<UICriticalSituation>();
  ASSERT_NE(critical, nullptr);
  // Gives text 600205 a readable sentence for the picture; other codes read as empty.
  Tirvex::FrameTexts::SetLookup([](int code, bool) -> std::string {
    return code == 600205 ? "Tonight's ball calls for the midnight-blue gown." : "";
  });
  critical->UpdateUI({5, 1003, 20, 30});
  host_.Step(2);
  const auto drawn = shot("critical.png");
  EXPECT_GT(
      drawn.Differences(hidden, test_support::AroundNode(host_.Scene(), *critical->GetNode())), 0u)
      << "the critical situation draws nothing";
}

// The narrator's question heads the options: it looks like a heading and a tap on it does
// nothing (it used to leave the story, unrecorded). A pooled slot that showed it is an
// option again on the next choice.
TEST_F(Choices, TheQuestionIsAnInertHeading) {
  // The row with INDEX 0 comes first and becomes the heading.
  Open({Row(0, 0), Row(10, 15), Row(20, 7)});
  auto* head = Distractor().m_ListSlot[0];
  ASSERT_TRUE(head->IsHead());
  EXPECT_FALSE(head->m_ColliderButton->enabled);
  EXPECT_NE(head->m_LabelText->color, Distractor().m_ListSlot[1]->m_LabelText->color);
  // Two ways in are tried: a tap on the screen, which the disabled collider should not catch, and
  // then the handler itself, which must refuse as well.
  host_.TapUi(head->GetNode()->WorldPosition());
  host_.Step(2);
  head->OnBtnSelect();  // even a click that reached it
  Settle();
  EXPECT_TRUE(Distractor().IsActive());
  EXPECT_EQ(StoryRunForTest(Story()).m_State, StoryManager::kSTATE::SelectDistractor);
  EXPECT_TRUE(sounds_.empty());
  EXPECT_TRUE(backend_.Requests("onUpdateUserData").empty());
  Distractor().Hide();
  // The slots come back from the pool, now with options only. The one that was the heading must
  // have its collider and its colour restored.
  Open({Row(10, 15), Row(20, 7), Row(30, 7)});
  for (auto* slot : Distractor().m_ListSlot) {
    EXPECT_TRUE(slot->m_ColliderButton->enabled);
    EXPECT_EQ(slot->m_LabelText->color, Distractor().m_ListSlot[0]->m_LabelText->color);
  }
}

// The raise shows on the option that caused it, whichever row that is.
TEST_F(Choices, PreferenceGaugeLiesOnTheChosenRow) {
  // Options 10 and 30 lie on different rows, so a gauge at a fixed height would fail for at least
  // one of them.
  for (int index : {10, 30}) {
    Open({Row(0, 0), Row(10, 15), Row(20, 7), Row(30, 7)});
    float rowY = 0;
    for (auto* slot : Distractor().m_ListSlot)
      if (slot->m_SelectData.INDEX == index) {
        // The height is taken before the tap, since the slot goes back to the pool when the choice
        // closes.
        rowY = slot->GetNode()->WorldPosition().y;
        slot->OnBtnSelect();
      }
    // Looked up before time passes, because the effect closes itself when it has played.
    auto* effect = GameManager::Instance().GetObject<UIPreferenceDegreeEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->m_SpriteGauge->GetNode()->WorldPosition().y, rowY) << index;
    Settle();
    host_.Step(Frames(3));
    Settle();
  }
}

// "Watch an ad" in the hint popup asks its question above the hint popup: drawn on top, hit
// first, and the back key answers it first.
TEST_F(Choices, TheHintAdvertisementQuestionOpensAboveTheHintPopup) {
  // SetUp does not bind this popup's class, so the test does it before its prefab is pushed.
  ui::Factory::Bind<UIUpperBodyPopup>("UIUpperBodyPopup");
  GameManager::Instance().Push<UIUpperBodyPopup>(UIUpperBodyPopup::kPREFAB);
  Open({Row(0, 0), Row(10, 15), Row(20, 7)});
  Distractor().OnBtnHint();  // no hint held: the popup offers one
  auto* hint = GameManager::Instance().GetObject<UIUpperBodyPopup>();
  ASSERT_TRUE(hint && hint->IsActive());
  hint->OnBtnShowAds();
  auto* question = Popup();
  ASSERT_TRUE(question->IsActive());
  host_.Step(2);
  EXPECT_EQ(GameManager::Instance().GetTopLayer(), question);
  std::vector<ui::Panel*> panels;
  hint->GetNode()->GetComponentsInChildren(panels);
  // Each panel inside the hint popup has to lie below the question, not just its main one, or a
  // nested panel would be drawn over it.
  for (ui::Panel* panel : panels) EXPECT_GT(question->GetPanel()->depth, panel->depth);
  // Hits come front first, so the confirm button at the head of the list means that nothing of the
  // hint popup takes the tap.
  const auto hits = host_.Scene().HitTestAll(question->m_RootOfButtonConfirm->WorldPosition());
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front()->GetNode(), question->m_RootOfButtonConfirm);
  host_.PressKey(platform::Key::Back);
  host_.Step(1);
  EXPECT_FALSE(question->IsActive());
  EXPECT_TRUE(hint->IsActive());
  // Shown again from a lower screen, it returns to its own depth.
  hint->Hide();
  question->UpdateUI(std::string("again"));
  question->Show();
  // The depth was raised only to get above the hint popup; keeping it would let the shared popup
  // creep upwards with each use.
  EXPECT_EQ(question->GetPanel()->depth, 100);
}

// While the banner shows, the talk box stands on it (the last line of a long text and the
// next-line marker stay visible); when it hides, the box goes back down.
TEST_F(Choices, TheTalkBoxStandsAboveAShownBanner) {
  platform::SandboxAdsOptions options;
  options.loadSeconds = 0.1f;
  platform::SandboxAds ads(options);
  platform::SetAdService(&ads);
  AppLovinManager::Instance().Initialization();
  ui::Factory::Bind<UITalkBox>("UITalkBox");
  GameManager::Instance().Push<UITalkBox>(UITalkBox::kPREFAB);
  auto* talk = GameManager::Instance().GetObject<UITalkBox>();
  ASSERT_NE(talk, nullptr);
  talk->UpdateUI(101, "Four lines of text would reach the bottom of the box.");
  host_.Step(2);
  // The height at rest is kept to show both the rise and the exact return once the banner is
  // hidden.
  const float rest = talk->m_RootOfFrame->WorldPosition().y;
  AppLovinManager::Instance().ShowBanner();
  host_.Step(Frames(0.5));
  ASSERT_TRUE(ads.IsBannerShowing());
  // The UI origin is in the middle of the screen, so the bottom edge is at minus half the height.
  // With a height of 1280 and a banner of 100 the banner's top is at -640 + 100 = -540.
  const float bannerTop = -host_.Scene().UiSize().y / 2 + ads.BannerHeight();
  const platform::Rect box = talk->m_RootOfFrame->WorldRect();
  EXPECT_GE(box.y, bannerTop);  // the frame's bottom edge
  EXPECT_GT(talk->m_RootOfFrame->WorldPosition().y, rest);
  // A choice's options rise with the talk box: none reaches into the frame.
  Open({Row(0, 0), Row(10, 15), Row(20, 0), Row(30, 0)});
  ASSERT_EQ(Distractor().m_ListSlot.size(), 4u);
  // The lower edge of each option is compared with the top of the talk box frame, y plus height;
  // half a unit is allowed for rounding.
  for (auto* slot : Distractor().m_ListSlot)
    EXPECT_GE(slot->GetNode()->WorldRect().y, box.y + box.h - 0.5f);
  Distractor().Hide();
  AppLovinManager::Instance().HideBanner();
  host_.Step(2);
  EXPECT_FLOAT_EQ(talk->m_RootOfFrame->WorldPosition().y, rest);
}

// The reader's text size reaches the options (and, the same way, the talk box and the log);
// a stored size outside the three reads as normal.
TEST_F(Choices, TheReaderTextSizeScalesTheOptions) {
  Open({Row(0, 0), Row(10, 15)});
  const float normal = Distractor().m_ListSlot[1]->m_LabelText->FontSize();
  // The choice is closed and opened again because the slots take the text size when they are
  // filled.
  Distractor().Hide();
  story::SetReaderTextSize(story::kTEXT_SIZE::Large);
  Open({Row(0, 0), Row(10, 15)});
  // Large is 1.2 times normal, so a font size of 30 becomes 36.
  EXPECT_FLOAT_EQ(Distractor().m_ListSlot[1]->m_LabelText->FontSize(), normal * 1.2f);
  Distractor().Hide();
  Tirvex::PreferenceManager::Instance().SaveInt("TextSize", 7);
  EXPECT_EQ(story::ReaderTextSize(), story::kTEXT_SIZE::Normal);
  Open({Row(0, 0), Row(10, 15)});
  EXPECT_FLOAT_EQ(Distractor().m_ListSlot[1]->m_LabelText->FontSize(), normal);
  // The size is a stored preference, so it is put back to normal for whatever runs next.
  story::SetReaderTextSize(story::kTEXT_SIZE::Normal);
}

// Reading aloud says the choice (question first) and the button the focus ring moves to; V
// switches it, and while off nothing is said.
TEST_F(Choices, ReadingAloudSaysTheChoiceAndTheFocusedOption) {
  platform::RecordingSpeech speech;
  platform::SetSpeechService(&speech);
  Tirvex::SelfVoicing::SetOn(true);
  Open({Row(0, 0), Row(10, 15), Row(20, 7)});
  ASSERT_FALSE(speech.said.empty());
  // The question and the options are read as one sentence in row order, each by the text of its
  // button line: 1, 11 and 21.
  EXPECT_EQ(speech.said.back(), "Option 1. Option 11. Option 21");
  for (int i = 0; i < 2; ++i) {  // the hint button (a picture, nothing to say), then the option
    host_.PressKey(platform::Key::Tab);
    host_.Step(2);
  }
  EXPECT_EQ(speech.said.back(), "Option 11");  // the question takes no focus
  host_.PressKey(platform::Key::V);
  host_.Step(2);
  EXPECT_FALSE(Tirvex::SelfVoicing::IsOn());
  // Counted after the switch, so anything said while turning it off does not matter; opening
  // another choice must add nothing.
  const size_t before = speech.said.size();
  Distractor().Hide();
  Open({Row(0, 0), Row(10, 15)});
  EXPECT_EQ(speech.said.size(), before);
  // The recorder is a local object, so it is unregistered before it goes out of scope.
  platform::SetSpeechService(nullptr);
}

}  // namespace
