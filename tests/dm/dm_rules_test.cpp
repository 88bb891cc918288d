// The chat rules that need no running chat: the wait before a line, the time label, the list's
// scroll position and ending slots, the first character shown, the bubble kinds and colours,
// the affection bar, and the daily opening window.
#include <gtest/gtest.h>

#include "content/TableManager.h"
#include "dm/DMManager.h"
#include "dm/UIDMAffection.h"
#include "dm/UIDMChatSlot.h"
#include "dm/UIDMList.h"
#include "dm/UIDMSlot.h"
#include "frame/JsonBinding.h"

namespace {

using kAUTO = DMManager::kAUTO;

// The wait is the line's speed divided by the pace's factor: 1 for None, 1.5 for Fast, 2 for
// Fast2X and 3 for Fast3X, so speed 3 at Fast gives 2. A speed of zero counts as 1, which still
// leaves half a second at Fast2X.
TEST(DMRules, ALineWaitsItsSpeedOverTheChosenPace) {
  struct Case {
    float speed;
    kAUTO pace;
    float seconds;
  } cases[] = {{0, kAUTO::None, 1},
               {0, kAUTO::Fast2X, 0.5f},
               {3, kAUTO::Fast, 2},
               {1.5f, kAUTO::Fast3X, 0.5f},
               {2, kAUTO::None, 2}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(DMManager::LineDelay(c.speed, c.pace), c.seconds)
        << c.speed << " at " << int(c.pace);
}

TEST(DMRules, TheTimeLabelUsesATwelveHourDial) {
  struct Case {
    int hour, minute;
    // Minutes are padded to two digits but hours are not, so 13:05 reads "PM 1:05".
    const char* label;
  } cases[] = {{12, 0, "AM 12:00"}, {13, 5, "PM 1:05"}, {0, 30, "AM 0:30"}, {23, 59, "PM 11:59"}};
  for (const auto& c : cases) EXPECT_EQ(UIDMSlot::TimeLabel(c.hour, c.minute, "AM", "PM"), c.label);
}

TEST(DMRules, TheListScrollsToThePlayersNextChat) {
  struct Case {
    int order, count;
    // Up to the third of five chats the position is (order - 1) / (count - 1), so order 2 gives
    // 1/4; orders 4 and 5 both sit at the end, 1.
    float position;
  } cases[] = {{3, 5, 0.5f},
               {4, 5, 1},
               {1, 5, 0},
               {2, 5, 0.25f},
               {5, 5, 1},
               // One chat or none: nowhere to scroll (no division by zero).
               {1, 1, 0},
               {1, 0, 0},
               {2, 1, 0}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(UIDMList::ScrollPosition(c.order, c.count), c.position)
        << c.order << " of " << c.count;
}

TEST(DMRules, TheReachedEndingShows) {
  struct Case {
    // Affection equal to a condition already reaches it: with {10, 25}, 10 leaves only the first
    // ending and 30 only the second, while 5 reaches neither and shows both. With three endings,
    // 25 hides only the first.
    std::vector<int32_t> conditions;
    int affection;
    std::vector<bool> shown;
  } cases[] = {
      {{10, 25}, 5, {true, true}},
      {{10, 25}, 10, {true, false}},
      {{10, 25}, 30, {false, true}},
      // A single ending stays, reached or not.
      {{10}, 10, {true}},
      {{10}, 0, {true}},
      {{10, 20, 30}, 25, {false, true, true}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UIDMList::EndingVisibility(c.conditions, c.affection), c.shown) << c.affection;
}

TEST(DMRules, TheFirstCharacterShownIsTheFirstWithABadgeElseTheFurthestAlong) {
  const std::vector<int32_t> codes = {1, 2, 3};
  // Code 2 wins by its badge although code 1 is further along.
  EXPECT_EQ(UIDMList::InitialCharacter(codes, {false, true, true}, {3, 1, 1}), 2);
  // Without badges the highest progress decides, and a tie goes to the earlier code.
  EXPECT_EQ(UIDMList::InitialCharacter(codes, {false, false, false}, {1, 3, 3}), 2);
  EXPECT_EQ(UIDMList::InitialCharacter(codes, {false, false, false}, {0, 0, 0}), 1);
  // Empty lists give 0 instead of reading a first element.
  EXPECT_EQ(UIDMList::InitialCharacter({}, {}, {}), 0);
}

TEST(DMRules, ABubblesKindAndLookFollowItsLine) {
  using kTYPE = UIDMChatSlot::kTYPE;
  using S = DMScriptData::kTYPE;
  struct Case {
    S type;
    // Any nonzero name code makes the bubble Other, whatever the type; the type only matters when
    // the code is 0.
    int nameCode;
    kTYPE kind;
  } cases[] = {{S::None, 0, kTYPE::Me},          {S::None, 2, kTYPE::Other},
               {S::Center, 0, kTYPE::Monologue}, {S::Button, 0, kTYPE::Ing},
               {S::Button, 3, kTYPE::Other},     {S::Center, 1, kTYPE::Other}};
  for (const auto& c : cases) {
    DMScriptData script;
    script.TYPE = c.type;
    script.NAME_CODE = c.nameCode;
    EXPECT_EQ(UIDMChatSlot::TypeOf(script), c.kind) << int(c.type) << "/" << c.nameCode;
  }
  EXPECT_EQ(UIDMChatSlot::OtherColor(1), (platform::Color{0.714f, 0.627f, 0.878f, 1}));
  // A code without a colour of its own shares that of code 2.
  EXPECT_EQ(UIDMChatSlot::OtherColor(9), UIDMChatSlot::OtherColor(2));
  EXPECT_EQ(UIDMChatSlot::PortraitName(3), "dm_tap_03");
  DMIllustData picture;
  picture.IMAGE_NAME = "Moon";
  EXPECT_EQ(UIDMChatSlot::PicturePath(picture, true), "Textures/DM/Moon.png");
  // The flag passed to PicturePath picks a language folder only once LOCALIZATION is set.
  picture.LOCALIZATION = true;
  EXPECT_EQ(UIDMChatSlot::PicturePath(picture, true), "Textures/DM/Korean/Moon.png");
  EXPECT_EQ(UIDMChatSlot::PicturePath(picture, false), "Textures/DM/English/Moon.png");
}

TEST(DMRules, TheAffectionBarNeverDividesByAMissingMaximum) {
  EXPECT_FLOAT_EQ(UIDMAffection::Fill(15, 30), 0.5f);
  // Affection past the maximum is capped at a full bar.
  EXPECT_FLOAT_EQ(UIDMAffection::Fill(40, 30), 1);
  EXPECT_FLOAT_EQ(UIDMAffection::Fill(5, 0), 0);
}

TEST(DMRules, AChatIsOpenFromItsTimeForTheActiveMinutesOfThatDayOnly) {
  auto& tables = TableManager::Instance();
  // The tables are shared by the whole process, so the current rows are kept here and loaded back
  // at the end.
  platform::Json values = platform::Json::array();
  for (const ValueTableData& row : tables.ListOfValueData()) values.push_back(Tirvex::ToJson(row));
  ASSERT_TRUE(tables.LoadTableText("Scripts/VALUE", R"([{"INDEX": 80, "VALUE": 30}])"));
  int64_t now = 0;
  // The clock reads now by reference, so each case moves the time just by assigning it.
  tables.SetClock([&] { return now; });
  DMStorySeqData seq;
  // Opening at 23:50 for 30 minutes would run to 00:20, so the two cases after midnight fall
  // inside that span and show that it is cut at the day's end.
  seq.HOUR = 23;
  seq.MINUTE = 50;
  // The LL suffix keeps the product in 64 bits; 20,000 days in milliseconds do not fit in 32.
  const int64_t day = 20'000LL * 86'400'000;  // a midnight of the wall clock
  auto at = [&](int h, int m) { return day + h * 3'600'000LL + m * 60'000LL; };
  struct Case {
    int64_t time;
    bool open;
  } cases[] = {{at(23, 49), false},
               {at(23, 50), true},
               {at(23, 59), true},
               // Past midnight the window is the new day's, which has not come yet.
               {at(24, 0), false},
               {at(24, 10), false}};
  for (const auto& c : cases) {
    now = c.time;
    EXPECT_EQ(tables.GetIsOpenTimeDM(seq), c.open) << (c.time - day) / 60'000 << " min";
  }
  // The lambda refers to a local of this test, so it must be dropped before the test returns.
  tables.SetClock({});
  tables.LoadTableText("Scripts/VALUE", values.dump());
}

}  // namespace
