// The reference backend's checks of the story player's smaller operations: a bought choice, a
// spent hint, the advertisement counters, an episode's advertisement bonus, a finished
// chapter and a worn costume. Each step is accepted or refused with the status given; a refused
// step leaves the stored record as it was.
#include <gtest/gtest.h>

#include "BackendTestSupport.h"

namespace backend_test {
namespace {

// Supplies the tables the steps are checked against. Each test patches a starting record, runs
// labelled changes with the status expected (empty when accepted), then reads the stored record. A
// step builds on what the accepted steps before it left, so the order of the rows matters.
class StoryOperations : public PlayerChanges {
 protected:
  // A choice sold for 30 rubies (8100), two costumes (1000, 1001) and a chapter to own (700001).
  void AddTables(const fs::path& tables) override {
    // The choice table is read and extended, so the rows already in it stay; the costume and
    // chapter tables are written whole.
    Json select = Json::parse(ReadFile(tables / "Scripts/SELECT.json"));
    auto option = [](int index, int value, int price, int target) {
      return Json{
          {"INDEX", index},   {"SELECT_CODE", 8100}, {"VALUE", value},         {"PRICE", price},
          {"TARGET", target}, {"INDEX_BUTTON", 1},   {"ADVERTISEMENT", false}, {"TIME", 0}};
    };
    select.push_back(option(0, 0, 0, 0));
    // Both added rows share code 8100 but only this one has a price, so 30 is the one amount that
    // buys the choice.
    select.push_back(option(60, 15, 30, 101));
    WriteFile(tables / "Scripts/SELECT.json", select.dump());
    WriteFile(tables / "Scripts/COSTUME.json",
              Json::array({Json{{"ITEM_CODE", 1000}}, Json{{"ITEM_CODE", 1001}}}).dump());
    // PID is the item code that stands for ownership: holding item 8800 makes chapter 700001
    // owned.
    WriteFile(tables / "Scripts/DLC.json",
              Json::array({Json{{"STRING_TITLE", 700001}, {"PID", "8800"}}}).dump());
  }
};

TEST_F(StoryOperations, ABoughtChoiceCostsOneOfItsPricesOnce) {
  store->Patch(p.uid, Json{{"ITEM_LIST", Json{{"5001", 100}, {"3000", 2}}}});
  // One change carries the item gained, the ruby balance after, the total rubies used after and a
  // log naming the price. These must agree: from 100 rubies at price 30, the balance is 70 and the
  // use 30.
  auto buy = [&](int code, int64_t rubiesAfter, int64_t usedAfter, int price) {
    return Json{{"ITEM_LIST", Json{{std::to_string(code), 1}, {"5001", rubiesAfter}}},
                {"USED_ITEM", Json{{"5001", usedAfter}}},
                {"LOG", Log("BuyObjectOrSelect", code, 1, 5001, price)}};
  };
  // Each refused row breaks one thing. In the first, 100 - 10 = 90 with 10 used adds up, so only
  // the price is wrong; in the last, 70 - 30 = 40 and 30 + 30 = 60 add up, so only the earlier
  // purchase stands in the way.
  Run({
      {"a price the choice does not have", buy(8100, 90, 10, 10), "INVALID_ARGUMENT"},
      {"a choice that costs nothing", buy(8001, 70, 30, 30), "INVALID_ARGUMENT"},
      {"used rubies that do not follow", buy(8100, 70, 0, 30), "INVALID_ARGUMENT"},
      {"the log of another price", buy(8100, 70, 30, 20), "INVALID_ARGUMENT"},
      {"bought", buy(8100, 70, 30, 30), ""},
      {"bought again", buy(8100, 40, 60, 30), "FAILED_PRECONDITION"},
  });
  Json record = Record();
  EXPECT_EQ(record["ITEM_LIST"]["8100"], 1);
  EXPECT_EQ(record["ITEM_LIST"]["5001"], 70);
  EXPECT_EQ(record["USED_ITEM"]["5001"], 30);
}

TEST_F(StoryOperations, OnlyAnOwnedCostumeCanBeWorn) {
  store->Patch(p.uid, Json{{"ITEM_LIST", Json{{"1000", 1}}}});
  // Costume 1001 is in the table but not in the record, which makes it a failed precondition and
  // not a bad argument. Code 0 takes the costume off and needs no ownership.
  Run({
      {"a costume not owned", Json{{"EQUIP_CLOTHES_CODE", 1001}}, "FAILED_PRECONDITION"},
      {"not a number", Json{{"EQUIP_CLOTHES_CODE", "1000"}}, "INVALID_ARGUMENT"},
      {"the owned uniform", Json{{"EQUIP_CLOTHES_CODE", 1000}}, ""},
      {"none", Json{{"EQUIP_CLOTHES_CODE", 0}}, ""},
  });
  EXPECT_EQ(Record()["EQUIP_CLOTHES_CODE"], 0);
}

TEST_F(StoryOperations, ASpentHintFallsByWhatItsUseRises) {
  store->Patch(p.uid, Json{{"ITEM_LIST", Json{{"3000", 2}}}});
  auto spend = [&](int64_t heldAfter, int64_t usedAfter, int n) {
    return Json{{"ITEM_LIST", Json{{"3000", heldAfter}}},
                {"USED_ITEM", Json{{"3000", usedAfter}}},
                {"LOG", Log("SpendItem", 0, 0, 3000, n)}};
  };
  // Starting from 2 held, one spent must give 1 held and 1 used. The last row adds up too (0 - 1 =
  // -1, 2 + 1 = 3), so it is refused for the negative balance alone.
  Run({
      {"a rise", spend(3, 0, -1), "INVALID_ARGUMENT"},
      {"use that does not follow", spend(1, 2, 1), "INVALID_ARGUMENT"},
      {"spent", spend(1, 1, 1), ""},
      {"spent again", spend(0, 2, 1), ""},
      {"more than held", spend(-1, 3, 1), "INVALID_ARGUMENT"},
  });
  EXPECT_EQ(Record()["ITEM_LIST"]["3000"], 0);
  EXPECT_EQ(Record()["USED_ITEM"]["3000"], 2);
}

TEST_F(StoryOperations, AdvertisementCountersRiseByOneEach) {
  // A counter starts at 1 and then moves by exactly one: after 1, 3 is refused and 2 accepted. In
  // the pair sent together each value would be a valid first one, so it is the pairing that is
  // refused.
  Run({
      {"the first view", Json{{"AD", Json{{"AD_VIEW_IS_COUNT", 1}}}}, ""},
      {"a skipped count", Json{{"AD", Json{{"AD_VIEW_IS_COUNT", 3}}}}, "FAILED_PRECONDITION"},
      {"the next view", Json{{"AD", Json{{"AD_VIEW_IS_COUNT", 2}}}}, ""},
      {"another counter", Json{{"AD", Json{{"AD_COMPLETE_RV_COUNT", 1}}}}, ""},
      {"two at once", Json{{"AD", Json{{"AD_VIEW_RV_COUNT", 1}, {"AD_COMPLETE_IS_COUNT", 1}}}},
       "INVALID_ARGUMENT"},
      {"no such counter", Json{{"AD", Json{{"AD_FREE", 1}}}}, "INVALID_ARGUMENT"},
  });
  EXPECT_EQ(Record()["AD"]["AD_VIEW_IS_COUNT"], 2);
  EXPECT_EQ(Record()["AD"]["AD_COMPLETE_RV_COUNT"], 1);
}

TEST_F(StoryOperations, TheAdvertisementBonusComesOncePerFinishedMainEpisode) {
  auto bonus = [&](int64_t rubiesAfter, int qty) {
    return Json{{"ITEM_LIST", Json{{"5001", rubiesAfter}}},
                {"LOG", Log("ObtainStoryAdsReward", 5001, qty)}};
  };
  // The first episode moves the index from 1 to 2 and pays 10 rubies. The wrong bonus of 5 still
  // adds up to 15, so only its amount is at fault; the repeat adds up to 30 and fails because the
  // bonus was already taken.
  Run({
      {"before any episode", bonus(10, 10), "FAILED_PRECONDITION"},
      {"the prologue", Json{{"LAST_EPISODE_INDEX", 1}}, ""},
      {"the first episode",
       Json{{"LOG", Log("ObtainStoryReward", 5001, 10)},
            {"LAST_EPISODE_INDEX", 2},
            {"ITEM_LIST", Json{{"5001", 10}}}},
       ""},
      {"another amount", bonus(15, 5), "INVALID_ARGUMENT"},
      {"the bonus", bonus(20, 10), ""},
      {"the bonus again", bonus(30, 10), "FAILED_PRECONDITION"},
  });
  EXPECT_EQ(Record()["ITEM_LIST"]["5001"], 20);
}

TEST_F(StoryOperations, AFinishedChapterMustBeOwned) {
  auto finished = [&](int title) {
    return Json{{"DLC", Json{{std::to_string(title), std::to_string(L())}}}};
  };
  // The chapter is not owned yet in any of these rows, so the INVALID_ARGUMENT for the distant
  // time also shows that the time is checked ahead of ownership.
  Run({
      {"not owned", finished(700001), "FAILED_PRECONDITION"},
      {"no such chapter", finished(700002), "INVALID_ARGUMENT"},
      {"a time far off", Json{{"DLC", Json{{"700001", std::to_string(L() - 3'600'000)}}}},
       "INVALID_ARGUMENT"},
  });
  store->Patch(p.uid, Json{{"ITEM_LIST", Json{{"8800", 1}}}});
  Run({{"owned", finished(700001), ""}});
  // The time is sent as text and stored as a number.
  EXPECT_EQ(Record()["DLC"]["700001"], L());
}

}  // namespace
}  // namespace backend_test
