// The hallway's rules that need no screen: the state of the quest and its whole seconds left,
// the time and lock labels, the gauge.
#include <gtest/gtest.h>

#include "lobby/UIHallWay.h"
#include "lobby/UIHallwayChange.h"
#include "lobby/UIQuestProgress.h"

namespace {

using kSTATE = UIQuestProgress::kSTATE;

TEST(QuestRules, TheTimeLeftIsTruncatedToWholeSecondsAndOnlyBelowZeroIsDone) {
  struct Case {
    int64_t end;
    kSTATE state;
    int64_t remaining;
  };
  const int64_t now = 1'000'000;
  for (const Case& c :
       {Case{0, kSTATE::Ready, 0}, Case{now + 90'500, kSTATE::Progressing, 90},
        Case{now - 500, kSTATE::Progressing, 0}, Case{now - 999, kSTATE::Progressing, 0},
        Case{now - 1'500, kSTATE::Done, -1}}) {
    int64_t remaining = 99;
    EXPECT_EQ(UIQuestProgress::StateOf(c.end, now, remaining), c.state) << c.end - now;
    EXPECT_EQ(remaining, c.remaining) << c.end - now;
  }
  EXPECT_EQ(UIQuestProgress::RemainText(0), "00:00:00");
  EXPECT_EQ(UIQuestProgress::RemainText(-3), "00:00:00");
  EXPECT_EQ(UIQuestProgress::RemainText(3725), "01:02:05");
}

TEST(QuestRules, TheGaugeShowsThePartGoneByAndAQuestWithoutDurationIsAllGone) {
  EXPECT_FLOAT_EQ(UIQuestProgress::GaugeOf(1800, 1800), 0);
  EXPECT_FLOAT_EQ(UIQuestProgress::GaugeOf(450, 1800), 0.75f);
  EXPECT_FLOAT_EQ(UIQuestProgress::GaugeOf(-900, 1800), 1);  // a shortening past the end
  EXPECT_FLOAT_EQ(UIQuestProgress::GaugeOf(30, 0), 1);       // no value 20: no division
}

TEST(QuestRules, TheAdvertisementLockLabels) {
  const int64_t now = 5'000'000;
  EXPECT_EQ(UIHallWay::AdLockSeconds(0, now), -1);
  EXPECT_EQ(UIHallWay::AdLockSeconds(now + 125'900, now), 125);
  EXPECT_EQ(UIHallWay::AdLockText(-1, "Watch ad"), "Watch ad");
  EXPECT_EQ(UIHallWay::AdLockText(0, "Watch ad"), "00:00");
  EXPECT_EQ(UIHallWay::AdLockText(3725, "Watch ad"), "02:05");  // minutes of the hour
  EXPECT_EQ(UIHallwayChange::AdLockSeconds(0, now), 0);
  EXPECT_EQ(UIHallwayChange::AdLockText(0, "Change (ad)"), "Change (ad)");
  EXPECT_EQ(UIHallwayChange::AdLockText(125, "Change (ad)"), "02 : 05");
}

}  // namespace
