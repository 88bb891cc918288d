// Changes a cheating client sends to mint currency or items: each is refused and leaves the
// stored record as it was, while the honest change beside it is accepted.
#include <gtest/gtest.h>

#include "BackendTestSupport.h"

namespace backend_test {
namespace {

const char* kOk = "";
const char* kInvalid = "INVALID_ARGUMENT";
const char* kNotNow = "FAILED_PRECONDITION";

class EconomyAttacks : public PlayerChanges {
 protected:
  // A costume (1000) beside the small game's items.
  void AddTables(const fs::path& tables) override {
    WriteFile(tables / "Scripts/COSTUME.json", Json::array({Json{{"ITEM_CODE", 1000}}}).dump());
  }
  Json Bonus(int64_t rubiesAfter) const {
    return Json{{"ITEM_LIST", {{"5001", rubiesAfter}}},
                {"LOG", Log("ObtainStoryAdsReward", 5001, 10)}};
  }
  Json MemoryItem() const {
    return Json{{"LOG", Log("ObtainItem", 7003, 1)},
                {"ITEM_LIST", {{"7003", 1}}},
                {"RND_BOX_LIST", {{"7003", L()}}}};
  }
  static Json Reset() {
    return Json{{"LAST_EPISODE_INDEX", 1},
                {"CRITICAL_LIST", nullptr},
                {"GIFTS", nullptr},
                {"NICK", nullptr},
                {"PREV_NICK", ""},
                {"ITEM_LIST", {{"101", 0}, {"102", 0}, {"103", 0}, {"104", 0}, {"105", 0}}}};
  }
};

TEST_F(EconomyAttacks, EachLoopholeIsRefusedWithTheRecordUnchanged) {
  Json episode2{{"LOG", Log("ObtainStoryReward", 5001, 10)},
                {"LAST_EPISODE_INDEX", 2},
                {"ITEM_LIST", {{"5001", 10}}}};
  Json mailLog = Log("ObtainItem", 7003, 1);
  mailLog["MAIL_ID"] = std::string(5000, '7');
  Json bigLog = MemoryItem();
  bigLog["LOG"] = mailLog;
  Json episode2Again = episode2;
  episode2Again["ITEM_LIST"]["5001"] = 30;
  store->Patch(p.uid, Json{{"ITEM_LIST", {{"4000", 1}}}});
  Run({
      {"the prologue", Json{{"LAST_EPISODE_INDEX", 1}}, kOk},
      {"episode 2", episode2, kOk},
      {"its advertisement bonus", Bonus(20), kOk},
      {"the bonus again", Bonus(30), kNotNow},
      {"the progress reset", Reset(), kOk},
      {"episode 2 again, paying its rubies as each play-through does", episode2Again, kOk},
      {"the bonus of episode 2 after the reset", Bonus(40), kNotNow},
      {"a log field of any length", bigLog, kInvalid},
      {"a ticket worn as clothes", Json{{"EQUIP_CLOTHES_CODE", 4000}}, kInvalid},
      {"a choice worn as clothes", Json{{"EQUIP_CLOTHES_CODE", 8001}}, kInvalid},
  });
  Run({{"the item of a memory never bought", MemoryItem(), kNotNow}});
  store->Patch(p.uid, Json{{"SPINOFF", {50}}});
  Run({
      {"the memory's item", MemoryItem(), kOk},
      {"the memory's item again", MemoryItem(), kNotNow},
  });
  EXPECT_EQ(Record()["ITEM_LIST"]["5001"], 30);
  EXPECT_EQ(Record()["ITEM_LIST"]["7003"], 1);
}

// A duplicable reward (the hint 3000) given by a memory: once for the life of the record,
// however often the memory is replayed.
class MemoryHints : public PlayerChanges {
 protected:
  void AddTables(const fs::path& tables) override {
    WriteFile(tables / "Scripts/memory.json",
              Json::array({Json{{"INDEX", 1}, {"SELECT_TYPE", 0}, {"REWARD", 3000}}}).dump());
  }
  Json Hint(int64_t after) const {
    return Json{{"LOG", Log("ObtainItem", 3000, 1)},
                {"ITEM_LIST", {{"3000", after}}},
                {"RND_BOX_LIST", {{"3000", L()}}}};
  }
};

TEST_F(MemoryHints, AMemoryGivesItsHintOnce) {
  Run({{"the hint of a memory never bought", Hint(1), kNotNow}});
  store->Patch(p.uid, Json{{"SPINOFF", {50}}});
  Run({
      {"the hint of the memory", Hint(1), kOk},
      {"the hint of a replay", Hint(2), kNotNow},
  });
  EXPECT_EQ(Record()["ITEM_LIST"]["3000"], 1);
}

}  // namespace
}  // namespace backend_test

namespace backend_test {
namespace {

// Limits small enough to reach: four calls a minute, one advertisement operation an hour, one
// restore attempt a day, two sign-ups a minute.
class RateLimits : public PlayerChanges {
 protected:
  Json Players() const override {
    return {{"RATE_LIMITS",
             {{"CALLS_PER_MINUTE", 4},
              {"AD_OPERATIONS_PER_HOUR", 1},
              {"RESTORES_PER_DAY", 1},
              {"SIGN_UPS_PER_MINUTE", 2}}}};
  }
  backend::CallResult Restore() {
    Json inner{{"UUID", p.uid}, {"TARGET_UUID", "Someone"}};
    return b->CallFunction(p.token, "onRestoreAccountData", Json(inner.dump()).dump());
  }
};

TEST_F(RateLimits, EachLimitRefusesWithTheRecordUnchangedUntilItsWindowEnds) {
  const char* kLimited = "RESOURCE_EXHAUSTED";
  // The fetch at sign-in was the first call.
  Run({
      {"an advertisement counter", Json{{"AD", {{"AD_VIEW_IS_COUNT", 1}}}}, kOk},
      {"a second one within the hour", Json{{"AD", {{"AD_VIEW_IS_COUNT", 2}}}}, kLimited},
  });
  EXPECT_TRUE(Restore().ok);  // the fourth call and the first restore attempt
  Run({{"a fifth call within the minute", Json{{"NICK", "Mina"}}, kLimited}});
  clock.Advance(61'000);
  Run({{"a call in the next minute", Json{{"NICK", "Mina"}}, kOk}});
  EXPECT_EQ(Restore().error.status, kLimited);
  EXPECT_EQ(Record()["AD"]["AD_VIEW_IS_COUNT"], 1);

  EXPECT_TRUE(b->SignInAnonymous().ok);  // the fixture's sign-up was a minute ago
  EXPECT_TRUE(b->SignInAnonymous().ok);
  EXPECT_EQ(b->SignInAnonymous().error.status, kLimited);
  clock.Advance(61'000);
  EXPECT_TRUE(b->SignInAnonymous().ok);
}

}  // namespace
}  // namespace backend_test
