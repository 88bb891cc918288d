// The hallway quest queries of the game tables: the rows of a place, the place drawn (equally,
// leaving out the current one) and the reward drawn by weight, doubled while a quest event
// runs, on one random source a test can seed; small and empty tables pick nothing silently.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/TableManager.h"

namespace {

// Place 301: 5 rubies, a hint, 3 gifts (weights 1, 1, 8); place 302: one ticket.
constexpr const char* kQUESTS = R"([
  {"INDEX": 301, "PROB": 1, "REWARD": {"ITEM_CODE": 5001, "QTY": 5}},
  {"INDEX": 301, "PROB": 1, "REWARD": {"ITEM_CODE": 3000, "QTY": 1}},
  {"INDEX": 302, "PROB": 1, "REWARD": {"ITEM_CODE": 4000, "QTY": 1}},
  {"INDEX": 301, "PROB": 8, "REWARD": {"ITEM_CODE": 2000, "QTY": 3}}])";

class QuestTable : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Tables = &TableManager::Instance();
    *m_Tables = TableManager();  // the singleton outlives each test
    ASSERT_TRUE(m_Tables->LoadTableText("Scripts/QUEST", kQUESTS));
  }
  void TearDown() override { *m_Tables = TableManager(); }
  TableManager* m_Tables = nullptr;
};

TEST_F(QuestTable, ARollFallsOnTheRowWhereTheWeightsReachIt) {
  const std::vector<QuestData> rows = m_Tables->GetQuestRewards(301);
  ASSERT_EQ(rows.size(), 3u);  // in table order, the other place's row left out
  EXPECT_EQ(rows[2].REWARD.ITEM_CODE, 2000);
  EXPECT_EQ(TableManager::RowOfRoll(rows, 1), &rows[0]);
  EXPECT_EQ(TableManager::RowOfRoll(rows, 2), &rows[1]);
  for (int r = 3; r <= 10; ++r) EXPECT_EQ(TableManager::RowOfRoll(rows, r), &rows[2]) << r;
  EXPECT_EQ(TableManager::RowOfRoll(rows, 11), nullptr);
}

TEST_F(QuestTable, AFixedSeedDrawsTheSameRewardsInProportionToTheirWeights) {
  auto draw = [&](uint32_t seed) {
    m_Tables->SeedRandom(seed);
    std::vector<int32_t> codes;
    for (int i = 0; i < 1000; ++i) codes.push_back(m_Tables->PickQuestRewardData(301)->ITEM_CODE);
    return codes;
  };
  const auto codes = draw(7);
  EXPECT_EQ(draw(7), codes);
  std::map<int32_t, int> count;
  for (int32_t code : codes) ++count[code];
  EXPECT_NEAR(count[5001], 100, 40);
  EXPECT_NEAR(count[3000], 100, 40);
  EXPECT_NEAR(count[2000], 800, 60);
}

TEST_F(QuestTable, APlaceIsDrawnEquallyAmongTheOthers) {
  m_Tables->SeedRandom(11);
  std::set<int32_t> places;
  for (int i = 0; i < 50; ++i) places.insert(m_Tables->GetRandomQuestIndex(-1));
  EXPECT_EQ(places, (std::set<int32_t>{301, 302}));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(m_Tables->GetRandomQuestIndex(301), 302);
}

TEST_F(QuestTable, OneOrNoPlaceAndRewardsWithoutWeightDrawNothing) {
  ASSERT_TRUE(m_Tables->LoadTableText(
      "Scripts/QUEST", R"([{"INDEX": 301, "PROB": 0, "REWARD": {"ITEM_CODE": 5001, "QTY": 5}}])"));
  EXPECT_EQ(m_Tables->GetRandomQuestIndex(-1), 301);
  EXPECT_EQ(m_Tables->GetRandomQuestIndex(301), 0);  // nowhere else to go
  EXPECT_FALSE(m_Tables->PickQuestRewardData(301));  // no weight
  EXPECT_FALSE(m_Tables->PickQuestRewardData(399));  // a place the table lacks
  ASSERT_TRUE(m_Tables->LoadTableText("Scripts/QUEST", "[]"));
  EXPECT_EQ(m_Tables->GetRandomQuestIndex(-1), 0);
  EXPECT_FALSE(m_Tables->PickQuestRewardData(301));
}

TEST_F(QuestTable, AQuestEventDoublesTheDrawnRewardButNotTheTable) {
  m_Tables->SetClock([] { return int64_t(5'000); });
  ASSERT_TRUE(m_Tables->LoadTableText(
      "Scripts/EVENT", R"([{"STDT": 1000, "EDDT": 9000, "ACTION": {"TYPE": 4, "VALUE": ""}}])"));
  ASSERT_TRUE(m_Tables->LoadTableText(
      "Scripts/QUEST", R"([{"INDEX": 301, "PROB": 1, "REWARD": {"ITEM_CODE": 2000, "QTY": 3}}])"));
  EXPECT_EQ(m_Tables->PickQuestRewardData(301)->QTY, 6);
  EXPECT_EQ(m_Tables->GetQuestRewards(301)[0].REWARD.QTY, 3);
  m_Tables->SetClock([] { return int64_t(9'001); });  // the event is over
  EXPECT_EQ(m_Tables->PickQuestRewardData(301)->QTY, 3);
}

}  // namespace
