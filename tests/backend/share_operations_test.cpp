// The reference backend's checks of the first-share rewards: once per picture and network,
// only for an illustration the player reached, an outfit the player owns or a finished
// puzzle, and exactly the table's rubies. A refused change leaves the record as it was.
#include <gtest/gtest.h>

#include "BackendTestSupport.h"

namespace backend_test {
namespace {

const char* kOk = "";
const char* kInvalid = "INVALID_ARGUMENT";
const char* kNotNow = "FAILED_PRECONDITION";

class ShareOperations : public PlayerChanges {
 protected:
  // Rewards: outfits 30 (value 30), illustrations 31 (value 31), the puzzle 44 (value 44).
  // Costumes 1000 and 1001; the puzzle's pieces are 9001 and 9002.
  void AddTables(const fs::path& tables) override {
    Json values = Json::array();
    for (auto [index, value] : {std::pair{40, 7}, {41, 5}, {60, 10}, {30, 30}, {31, 31}, {44, 44}})
      values.push_back(Json{{"INDEX", index}, {"VALUE", value}});
    WriteFile(tables / "Scripts/VALUE.json", values.dump());
    Json costumes = Json::array();
    for (int code : {1000, 1001})
      costumes.push_back(Json{{"ITEM_CODE", code},
                              {"ACCESSORY", false},
                              {"PAY", Json{{"ITEM_CODE", 5001}, {"QTY", 50}}}});
    WriteFile(tables / "Scripts/COSTUME.json", costumes.dump());
  }
  Json Rubies(int64_t n) const { return Json{{"5001", n}}; }
  Json Share(const char* key, int code, int64_t rubies) const {
    return Json{{"ITEM_LIST", Rubies(rubies)}, {key, Json{{std::to_string(code), L()}}}};
  }
};

TEST_F(ShareOperations, AnIllustrationPaysOncePerNetworkOnlyWhenReached) {
  Run({{"an ending not reached", Share("SHARED_ILLU", 40, 31), kNotNow},
       {"a story with no illustration", Share("SHARED_ILLU", 2, 31), kInvalid}});
  store->Patch(p.uid, Json{{"ENDING_LIST", {40}}});
  Json stale = Share("SHARED_ILLU", 40, 31);
  stale["SHARED_ILLU"]["40"] = L() - 10 * 60'000;
  Json extra = Share("SHARED_ILLU", 40, 31);
  extra["ITEM_LIST"]["3000"] = 1;
  Json twoPictures = Share("SHARED_ILLU", 40, 31);
  twoPictures["SHARED_CLOTHES"] = Json{{"1000", L()}};
  Run({{"more rubies than the table", Share("SHARED_ILLU", 40, 32), kInvalid},
       {"another item beside the rubies", extra, kInvalid},
       {"two pictures at once", twoPictures, kInvalid},
       {"a time far from now", stale, kInvalid},
       {"the first Twitter share", Share("SHARED_ILLU", 40, 31), kOk},
       {"a second Twitter share", Share("SHARED_ILLU", 40, 62), kNotNow},
       {"the first Instagram share", Share("SHARED_INSTAGRAM_ILLU", 40, 62), kOk},
       {"a second Instagram share", Share("SHARED_INSTAGRAM_ILLU", 40, 93), kNotNow}});
  store->Patch(p.uid, Json{{"ENDING_LIST", {40, 20}}});
  Run({{"a patrol reached", Share("SHARED_ILLU", 20, 93), kOk}});
  Json r = Record();
  EXPECT_EQ(r["ITEM_LIST"]["5001"], 93);
  // Each share joins the network's map; the earlier ones stay.
  EXPECT_EQ(r["SHARED_ILLU"].size(), 2u);
  EXPECT_TRUE(r["SHARED_ILLU"].contains("40"));
  EXPECT_TRUE(r["SHARED_INSTAGRAM_ILLU"].contains("40"));
}

TEST_F(ShareOperations, AnOutfitPaysOnlyWhenOwned) {
  store->Patch(p.uid, Json{{"ITEM_LIST", {{"1000", 1}}}});
  Run({{"a costume not owned", Share("SHARED_CLOTHES", 1001, 30), kNotNow},
       {"an item that is no costume", Share("SHARED_CLOTHES", 3000, 30), kInvalid},
       {"an owned costume", Share("SHARED_CLOTHES", 1000, 30), kOk},
       {"the same costume again", Share("SHARED_CLOTHES", 1000, 60), kNotNow},
       {"the same costume on Instagram", Share("SHARED_INSTAGRAM_CLOTHES", 1000, 60), kOk}});
  EXPECT_EQ(Record()["ITEM_LIST"]["5001"], 60);
}

TEST_F(ShareOperations, ThePuzzlePaysOnceItIsComplete) {
  auto puzzle = [&](const char* key, int64_t rubies) {
    return Json{{"ITEM_LIST", Rubies(rubies)}, {key, L()}};
  };
  store->Patch(p.uid, Json{{"ITEM_LIST", {{"9001", 1}}}});
  Run({{"a puzzle missing a piece", puzzle("SHARED_PUZZLE", 44), kNotNow}});
  store->Patch(p.uid, Json{{"ITEM_LIST", {{"9001", 1}, {"9002", 1}}}});
  Run({{"the finished puzzle", puzzle("SHARED_PUZZLE", 44), kOk},
       {"the puzzle again", puzzle("SHARED_PUZZLE", 88), kNotNow},
       {"the puzzle on Instagram", puzzle("SHARED_INSTAGRAM_PUZZLE", 88), kOk}});
}

}  // namespace
}  // namespace backend_test
