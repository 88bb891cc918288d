// The rules of the card and diary screens and the card queries of the game tables: the
// level-up step, sort keys, story activity, the puzzle exchange walk, and the table queries'
// fall-backs for cards not in the table and lists shorter than the level.
#include <gtest/gtest.h>

#include "content/TableManager.h"
#include "lobby/UICardInfo.h"
#include "lobby/UICardList.h"
#include "lobby/UICardStorySlot.h"
#include "lobby/UIDiary.h"
#include "lobby/UIDiaryPuzzle.h"
#include "lobby/UIDiaryPuzzlePiece.h"

namespace {

using kRAREITY = CardInfoData::kRAREITY;
using kACTIVITY = UICardStorySlot::kACTIVITY;
// The order matters: the step walks the materials in the order given, so the expected lists below
// name codes in that same order.
constexpr int32_t A = 16001, B = 16002, C = 16003;

// Reduces a step to the codes it spent, in spending order, and checks on the way that each entry
// is for one unit. EXPECT lets the walk continue after a wrong quantity, so the caller still
// compares the whole list.
std::vector<int32_t> Spent(const UICardInfo::Step& step) {
  std::vector<int32_t> codes;
  for (const auto& item : step.spent) {
    EXPECT_EQ(item.QTY, 1) << "one unit of each material";
    codes.push_back(item.ITEM_CODE);
  }
  return codes;
}

// In the first row, experience 3 of 5 becomes 4 with A and 5 with B. That reaches the need, so the
// level goes from 2 to 3, experience returns to 0 and C stays unspent.
TEST(CardRules, ALevelUpStepGivesOnePointPerHeldMaterialAndStopsAtTheBoundary) {
  // Reaching the need resets experience to 0 without carrying the excess: stored 8 of 5 still
  // spends C, then gives level 2 with 0. A need of -1 spends nothing, and a material without a
  // matching count is treated as not held.
  const struct {
    const char* what;
    int32_t level, exp, need;
    std::vector<int32_t> held;
    std::vector<int32_t> spent;
    int32_t newLevel, newExp;
  } cases[] = {
      {"A, B and C at 3 of 5: A and B reach the need", 2, 3, 5, {1, 1, 1}, {A, B}, 3, 0},
      {"only A", 2, 3, 5, {4, 0, 0}, {A}, 2, 4},
      {"held counts are not spent past one", 1, 0, 5, {9, 9, 0}, {A, B}, 1, 2},
      {"stored experience already at the need", 1, 5, 5, {0, 1, 0}, {B}, 2, 0},
      {"stored experience past the need", 1, 8, 5, {0, 0, 1}, {C}, 2, 0},
      {"no material held", 2, 3, 5, {0, 0, 0}, {}, 2, 3},
      {"no need (a short list)", 3, 0, -1, {1, 1, 1}, {}, 3, 0},
      {"fewer counts than materials", 2, 0, 5, {1}, {A}, 2, 1},
  };
  // The rows share these three assertions, so each one prints the row's text to tell which case
  // failed.
  for (const auto& c : cases) {
    const auto step = UICardInfo::LevelUpStep(c.level, c.exp, c.need, {A, B, C}, c.held);
    EXPECT_EQ(Spent(step), c.spent) << c.what;
    EXPECT_EQ(step.level, c.newLevel) << c.what;
    EXPECT_EQ(step.exp, c.newExp) << c.what;
  }
}

TEST(CardRules, SortKeysPutHigherLevelsAndRarerCardsFirst) {
  using kSORT = UICardList::kSORT_STATUS;
  // Smaller keys come first. By level the key is the maximum minus the card's level, so 10 - 10 is
  // 0 and 10 - 3 is 7, and rarity plays no part.
  EXPECT_EQ(UICardList::SortKey(kSORT::Level, 10, kRAREITY::N, 10), 0);
  EXPECT_EQ(UICardList::SortKey(kSORT::Level, 3, kRAREITY::SSR, 10), 7);
  // By rarity the level plays no part: SSR gives 1 and N gives 4.
  EXPECT_EQ(UICardList::SortKey(kSORT::Rarity, 3, kRAREITY::SSR, 10), 1);
  EXPECT_EQ(UICardList::SortKey(kSORT::Rarity, 9, kRAREITY::N, 10), 4);
  // Without a sort a level 9 N card gets 0, where the other two sorts would give 1 and 4.
  EXPECT_EQ(UICardList::SortKey(kSORT::None, 9, kRAREITY::N, 10), 0);
}

TEST(CardRules, AStoryIsActiveAtTheOrderPassedBeforeItAndAheadAfter) {
  // The first argument is the order reached and the second the story's own order: at order 2,
  // story 1 is behind and story 3 is still to come.
  EXPECT_EQ(UICardStorySlot::Activity(2, 2, false), kACTIVITY::Active);
  EXPECT_EQ(UICardStorySlot::Activity(2, 1, false), kACTIVITY::Passed);
  EXPECT_EQ(UICardStorySlot::Activity(2, 3, false), kACTIVITY::Ahead);
  // The last story, cleared: passed although the order still names it.
  EXPECT_EQ(UICardStorySlot::Activity(2, 2, true), kACTIVITY::Passed);
  EXPECT_EQ(UICardStorySlot::ActivityColor(kACTIVITY::Active),
            (platform::Color{0.96f, 0.89f, 0.3f, 1}));
  EXPECT_EQ(UICardStorySlot::ActivityColor(kACTIVITY::Passed),
            (platform::Color{0.53f, 0.54f, 0.62f, 1}));
  EXPECT_EQ(UICardStorySlot::ActivityColor(kACTIVITY::Ahead), (platform::Color{1, 1, 1, 1}));
}

TEST(PuzzleRules, TheExchangeTakesExactlyTheCountInPageOrder) {
  // The result is how many to take from each piece, by position: 2 leaves 3 to find, 2 more leaves
  // 1, and the last piece gives 1 of its 3.
  EXPECT_EQ(UIDiaryPuzzle::ExchangeWalk({2, 2, 3}, 5), (std::vector<int32_t>{2, 2, 1}));
  // A piece with no duplicates keeps its place as 0, so the results still line up with the pieces.
  EXPECT_EQ(UIDiaryPuzzle::ExchangeWalk({0, 6, 3}, 5), (std::vector<int32_t>{0, 5, 0}));
  EXPECT_TRUE(UIDiaryPuzzle::ExchangeWalk({2, 2}, 5).empty()) << "not enough duplicates";
  EXPECT_TRUE(UIDiaryPuzzle::ExchangeWalk({2, 2, 3}, 0).empty()) << "value 42 unset";
  // A piece held once is owned and adds no duplicate.
  EXPECT_TRUE(UIDiaryPuzzlePiece::IsOwned(1));
  EXPECT_EQ(UIDiaryPuzzlePiece::Duplicates(1), 0);
  EXPECT_EQ(UIDiaryPuzzlePiece::Duplicates(4), 3);
  EXPECT_FALSE(UIDiaryPuzzlePiece::IsOwned(0));
  // With no pieces there is none missing; a single missing piece is enough to make a set
  // incomplete.
  EXPECT_TRUE(UIDiaryPuzzle::IsComplete({})) << "an empty set counts as complete";
  EXPECT_FALSE(UIDiaryPuzzle::IsComplete({true, false}));
}

TEST(DiaryRules, CharacterThreesEndingIsNeverNewAndProfilesAreNumbered) {
  using Tirvex::kEPISODE_TYPE;
  EXPECT_FALSE(UIDiary::IsShareable(3, kEPISODE_TYPE::Ending));
  EXPECT_TRUE(UIDiary::IsShareable(3, kEPISODE_TYPE::Patrol));
  EXPECT_FALSE(UIDiary::ShowsNew(true, false, false, false));
  EXPECT_TRUE(UIDiary::ShowsNew(true, true, true, false));
  // Differs from the line before in the last flag alone, which is enough to turn the mark off.
  EXPECT_FALSE(UIDiary::ShowsNew(true, true, true, true));
  EXPECT_FALSE(UIDiary::ShowsNew(false, true, false, false));
  // Both numbers fit 81000 + 10 * first + second: 81000 + 20 + 1 is 81021.
  EXPECT_EQ(UIDiary::ProfileText(2, 1), 81021);
  EXPECT_EQ(UIDiary::ProfileText(2, 4), 81024);
  // The name joins the character number, a letter for the episode type (A for NightWatch, B for
  // Patrol, C for Ending) and OPEN or CLOSE from the flag.
  EXPECT_EQ(UIDiary::IllustSprite(4, kEPISODE_TYPE::Patrol, true), "DIARY_4B_OPEN");
  EXPECT_EQ(UIDiary::IllustSprite(1, kEPISODE_TYPE::NightWatch, false), "DIARY_1A_CLOSE");
  EXPECT_EQ(UIDiary::IllustSprite(5, kEPISODE_TYPE::Ending, true), "DIARY_5C_OPEN");
}

// Replaces three tables of the shared TableManager with small ones whose rows refer to each other:
// a card's material entries name sets by INDEX, and stories name their card in GROUP.MAIN.
class CardQueries : public ::testing::Test {
 protected:
  // A failed ASSERT here makes the framework skip the test body, so the queries don't run against
  // half-loaded tables.
  void SetUp() override {
    TableManager& t = TableManager::Instance();
    // 14101: cap 4, an experience list of two and a material list of three; 14102: cap 2, a
    // material set that does not exist.
    ASSERT_TRUE(t.LoadTableText("Scripts/Card/CARD_INFO", R"([
      {"ITEM_CODE": 14101, "CHARACTER": 101, "RAREITY": 2, "MAX": 4,
       "EXP": [{"INDEX": 1, "QTY": 3}, {"INDEX": 2, "QTY": 4}],
       "MATERIAL": [{"INDEX": 1, "QTY": 9}, {"INDEX": 2, "QTY": 9}, {"INDEX": 1, "QTY": 9}]},
      {"ITEM_CODE": 14102, "CHARACTER": 102, "RAREITY": 1, "MAX": 9,
       "EXP": [{"INDEX": 1, "QTY": 3}], "MATERIAL": [{"INDEX": 7, "QTY": 1}]}])"));
    // Only sets 1 and 2 exist, which leaves the 7 named by card 14102 without a match.
    ASSERT_TRUE(t.LoadTableText("Scripts/Card/CARD_MATERIAL", R"([
      {"INDEX": 1, "MATERIAL": [{"ITEM_CODE": 16001, "QTY": 1}]},
      {"INDEX": 2, "MATERIAL": [{"ITEM_CODE": 16002, "QTY": 1}, {"ITEM_CODE": 16003, "QTY": 1}]}])"));
    ASSERT_TRUE(t.LoadTableText("Scripts/Card/CARD_STORY_SEQ", R"([
      {"INDEX": 15101, "GROUP": {"MAIN": 14101, "SUB": 1}, "IF": 1},
      {"INDEX": 15102, "GROUP": {"MAIN": 14101, "SUB": 2}, "IF": 3}])"));
  }
  // TableManager outlives the test, so the three tables are emptied to keep these rows from
  // reaching later tests in the same process.
  void TearDown() override {
    TableManager& t = TableManager::Instance();
    for (const char* path :
         {"Scripts/Card/CARD_INFO", "Scripts/Card/CARD_MATERIAL", "Scripts/Card/CARD_STORY_SEQ"})
      t.LoadTableText(path, "[]");
  }
};

TEST_F(CardQueries, CardsNotInTheTableAndShortListsAnswerTheirFallBacks) {
  const TableManager& t = TableManager::Instance();
  // An unknown card answers N, the same as a real N card, so rarity can't be used to test whether
  // a card exists.
  EXPECT_EQ(t.GetCardRareity(99999), kRAREITY::N);
  EXPECT_EQ(t.GetCardCharacter(99999), -1);
  EXPECT_EQ(t.GetCardLevelMax(99999), -1);
  EXPECT_EQ(t.GetCardExpMax(99999, 1), -1);
  EXPECT_TRUE(t.GetCardMaterialList(99999, 1).empty());
  EXPECT_EQ(t.GetCardRareity(14101), kRAREITY::SR);
  // Levels count from 1: level 2 reads the second entry, 4, while levels 0 and 3 fall outside the
  // list of two and give -1.
  EXPECT_EQ(t.GetCardExpMax(14101, 2), 4);
  EXPECT_EQ(t.GetCardExpMax(14101, 3), -1) << "past a short experience list";
  EXPECT_EQ(t.GetCardExpMax(14101, 0), -1);
  // Level 2 reads the second material entry, which names set 2 with its two items. ASSERT stops
  // the test before the index below could run past a shorter list.
  ASSERT_EQ(t.GetCardMaterialList(14101, 2).size(), 2u);
  EXPECT_EQ(t.GetCardMaterialList(14101, 2)[1].ITEM_CODE, 16003);
  // The third entry names set 1 again, which holds a single item.
  EXPECT_EQ(t.GetCardMaterialList(14101, 3).size(), 1u);
  EXPECT_TRUE(t.GetCardMaterialList(14101, 4).empty()) << "at the cap";
  EXPECT_TRUE(t.GetCardMaterialList(14102, 1).empty()) << "a set that does not exist";
  EXPECT_TRUE(t.GetCardMaterialList(14102, 2).empty()) << "past a short material list";
  // The highest MAX over the loaded cards: 9 from 14102 against 4 from 14101.
  EXPECT_EQ(t.GetAllCardMaxLevel(), 9);
  EXPECT_EQ(t.GetIndexCardGroupIndex(15102), 14101);
  // An unknown story answers 0 here, unlike the -1 of the card queries above.
  EXPECT_EQ(t.GetIndexCardGroupIndex(1), 0);
  EXPECT_EQ(t.GetCardStorySeqList(14101).size(), 2u);
  EXPECT_TRUE(t.GetCardStorySeqList(14102).empty());
  // Both conditions must hold: 2 is the highest SUB of card 14101, and the flag is true. The next
  // two lines break one condition each.
  EXPECT_TRUE(t.GetLastCardStory(14101, 2, true));
  EXPECT_FALSE(t.GetLastCardStory(14101, 2, false));
  EXPECT_FALSE(t.GetLastCardStory(14101, 1, true));
  EXPECT_FALSE(t.GetLastCardStory(14102, 0, true)) << "a card without stories";
}

}  // namespace
