// The reference backend's checks of the hallway operations: start, place exchange (rubies or
// an advertisement), shortening (rubies or an advertisement) and collection. Each step is
// accepted or refused with the status given; a refused step leaves the stored record as it
// was.
#include <gtest/gtest.h>

#include "BackendTestSupport.h"

namespace backend_test {
namespace {

const char* kOk = "";
const char* kInvalid = "INVALID_ARGUMENT";
const char* kNotNow = "FAILED_PRECONDITION";

class QuestOperations : public PlayerChanges {
 protected:
  static constexpr int64_t kLead = 3600;  // seconds a quest takes
  // Place 301 pays 5 rubies, a hint or 3 gifts 2000 (weights 1, 1, 8); place 302 a ticket.
  // A quest event runs from one to two hours after the fixture's start.
  void AddTables(const fs::path& tables) override {
    auto row = [](int place, int prob, int code, int qty) {
      return Json{
          {"INDEX", place}, {"PROB", prob}, {"REWARD", {{"ITEM_CODE", code}, {"QTY", qty}}}};
    };
    WriteFile(tables / "Scripts/QUEST.json",
              Json::array({row(301, 1, 5001, 5), row(301, 1, 3000, 1), row(301, 8, 2000, 3),
                           row(302, 1, 4000, 1)})
                  .dump());
    const int64_t start = L() + 3'600'000;
    WriteFile(tables / "Scripts/EVENT.json",
              Json::array({Json{{"STDT", start},
                                {"EDDT", start + 3'600'000},
                                {"ACTION", {{"TYPE", 4}, {"VALUE", ""}}}}})
                  .dump());
    Json values = Json::parse(ReadFile(tables / "Scripts/VALUE.json"));
    for (auto [key, value] :
         {std::pair{20, kLead}, {21, 600}, {22, 10}, {23, 300}, {25, 5}, {26, 300}, {50, 600}})
      values.push_back(Json{{"INDEX", key}, {"VALUE", value}});
    WriteFile(tables / "Scripts/VALUE.json", values.dump());
  }
  Json Players() const override { return {{"RATE_LIMITS", {{"AD_OPERATIONS_PER_HOUR", 3}}}}; }

  Json Quest() { return Record()["QUEST"]; }
  int64_t StoredEnd() { return Quest()["EDDT"].get<int64_t>(); }
  void SetQuest(int place, int64_t end, int64_t adEnd) {
    store->Patch(p.uid, Json{{"QUEST", {{"INDEX", place}, {"EDDT", end}, {"AD_EDDT", adEnd}}}});
  }
  void SetRubies(int rubies) { store->Patch(p.uid, Json{{"ITEM_LIST", {{"5001", rubies}}}}); }

  // The change objects as the client sends them.
  Json Start(int place, int64_t end) const {
    return {{"QUEST", {{"EDDT", std::to_string(end)}, {"AD_EDDT", 0}, {"INDEX", place}}}};
  }
  Json ChangeByAd(int place, int count, int64_t lock) const {
    return {{"QUEST", {{"INDEX", place}, {"AD_EDDT", std::to_string(lock)}}},
            {"AD", {{"AD_COMPLETE_RV_COUNT", count}}}};
  }
  Json ChangeByRuby(int place, int count, int rubiesAfter, int usedAfter, int price) const {
    return {{"QUEST", {{"INDEX", place}}},
            {"USED_ITEM", {{"5001", usedAfter}}},
            {"LOG", Log("QuestChange", place, 1, 5001, price)},
            {"ITEM_LIST", {{"5001", rubiesAfter}}},
            {"AD", {{"AD_COMPLETE_RV_COUNT", count}}}};
  }
  Json ReduceByRuby(int64_t end, int rubiesAfter, int usedAfter, int price) const {
    return {{"QUEST", {{"EDDT", std::to_string(end)}}},
            {"ITEM_LIST", {{"5001", rubiesAfter}}},
            {"USED_ITEM", {{"5001", usedAfter}}},
            {"LOG", Log("QuestReduction", 0, 0, 5001, price)}};
  }
  Json ReduceByAd(int64_t end, int count) const {
    return {{"QUEST", {{"EDDT", end}, {"AD_EDDT", std::to_string(L() + 600'000)}}},
            {"AD", {{"AD_COMPLETE_RV_COUNT", count}}}};
  }
  Json End(int newPlace, int code, int heldAfter, int qty) const {
    return {{"QUEST", {{"INDEX", newPlace}, {"AD_EDDT", 0}, {"EDDT", 0}}},
            {"ITEM_LIST", {{std::to_string(code), heldAfter}}},
            {"HALLWAY_DATA", nullptr},
            {"LOG", Log("QuestComplete", code, qty)}};
  }
};

TEST_F(QuestOperations, AQuestRunsFromItsStartToItsReward) {
  SetRubies(25);
  Run({
      {"a place the table lacks", Start(399, L() + kLead * 1000), kInvalid},
      {"an end of the client's choosing", Start(301, L() + 60'000), kInvalid},
      {"the start", Start(301, L() + kLead * 1000), kOk},
  });
  const int64_t end = StoredEnd();
  EXPECT_EQ(Quest(), (Json{{"INDEX", 301}, {"EDDT", end}, {"AD_EDDT", 0}}));
  Run({
      {"a second start", Start(301, L() + kLead * 1000), kNotNow},
      {"an exchange on the way", ChangeByRuby(302, 1, 20, 5, 5), kNotNow},
      {"an early collection", End(302, 2000, 3, 3), kNotNow},
      {"a shortening without its price", ReduceByRuby(end - 600'000, 25, 10, 10), kInvalid},
      {"a shortening further than it goes", ReduceByRuby(end - 1'200'000, 15, 10, 10), kInvalid},
      {"a shortening for rubies", ReduceByRuby(end - 600'000, 15, 10, 10), kOk},
  });
  EXPECT_EQ(StoredEnd(), end - 600'000);
  SetRubies(5);
  Run({{"a shortening the rubies do not cover", ReduceByRuby(end - 1'200'000, 0, 20, 10),
        kInvalid}});
  clock.Advance((kLead - 600) * 1000 + 1000);
  Run({
      {"another place's reward", End(302, 4000, 1, 1), kInvalid},
      {"a doubled reward without an event", End(302, 2000, 6, 6), kInvalid},
      {"a place that is none", End(399, 2000, 3, 3), kInvalid},
  });
  auto r = p.Update(End(302, 2000, 3, 3));
  ASSERT_TRUE(r.ok) << r.error.message;
  EXPECT_EQ(Quest(), (Json{{"INDEX", 302}, {"EDDT", 0}, {"AD_EDDT", 0}}));
  EXPECT_EQ(Record()["ITEM_LIST"]["2000"], 3);
  EXPECT_EQ(Record()["USED_ITEM"]["5001"], 10);
  // The client reads the quest, the item it named and the counters from the answer.
  Json answer = Json::parse(r.result);
  EXPECT_EQ(answer["QUEST"], Quest());
  EXPECT_EQ(answer["ITEM_LIST"], (Json{{"2000", 3}}));
  EXPECT_EQ(answer["AD"], Record()["AD"]);
  Run({{"collecting twice", End(301, 2000, 6, 3), kNotNow}});
}

TEST_F(QuestOperations, PlacesChangeForRubiesOrAnAdvertisementOnlyBetweenQuests) {
  SetQuest(301, 0, 0);
  SetRubies(7);
  Run({
      {"the same place", ChangeByRuby(301, 1, 2, 5, 5), kInvalid},
      {"a cheaper exchange", ChangeByRuby(302, 1, 4, 3, 3), kInvalid},
      {"a counter that jumps", ChangeByRuby(302, 5, 2, 5, 5), kNotNow},
      {"an exchange for rubies", ChangeByRuby(302, 1, 2, 5, 5), kOk},
      {"a start elsewhere than the place held", Start(301, L() + kLead * 1000), kInvalid},
      {"an exchange for an advertisement", ChangeByAd(301, 2, L() + 300'000), kOk},
      {"another within its lock", ChangeByAd(302, 3, L() + 300'000), kNotNow},
      {"an exchange for rubies the player lacks", ChangeByRuby(302, 3, 0, 10, 5), kInvalid},
  });
  EXPECT_EQ(Quest()["INDEX"], 301);
  EXPECT_EQ(Record()["AD"]["AD_COMPLETE_RV_COUNT"], 2);
}

TEST_F(QuestOperations, AdvertisementsWaitForTheSharedLockAndTheHourlyLimit) {
  SetQuest(301, 0, 0);
  Run({
      {"an exchange for an advertisement", ChangeByAd(302, 1, L() + 300'000), kOk},
      // Starting clears the lock the exchange set.
      {"the start", Start(302, L() + kLead * 1000), kOk},
  });
  const int64_t end = StoredEnd();
  Run({
      {"a shortening further than an advertisement goes", ReduceByAd(end - 600'000, 2), kInvalid},
      {"a shortening for an advertisement", ReduceByAd(end - 300'000, 2), kOk},
      {"another within the lock", ReduceByAd(end - 600'000, 3), kNotNow},
  });
  EXPECT_EQ(Quest()["AD_EDDT"], L() + 600'000);
  clock.Advance(601'000);
  Run({{"after the lock", ReduceByAd(end - 600'000, 3), kOk}});
  clock.Advance(601'000);
  Run({{"past the hourly limit", ReduceByAd(end - 900'000, 4), "RESOURCE_EXHAUSTED"}});
  EXPECT_EQ(StoredEnd(), end - 600'000);
}

TEST_F(QuestOperations, AQuestEventDoublesTheReward) {
  SetQuest(301, 0, 0);
  Run({{"the start", Start(301, L() + kLead * 1000), kOk}});
  clock.Advance(kLead * 1000 + 1000);  // into the event
  Run({
      {"more than double", End(301, 2000, 9, 9), kInvalid},
      {"the doubled reward", End(301, 2000, 6, 6), kOk},
  });
  EXPECT_EQ(Record()["ITEM_LIST"]["2000"], 6);
}

}  // namespace
}  // namespace backend_test
