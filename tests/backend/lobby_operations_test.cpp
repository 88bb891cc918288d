// The reference backend's checks of what the lobby sends: a spin-off or memory bought with a
// ticket, a gift given to a character, a spin-off given up, and the starting items of a new
// record. Each step is accepted or refused with the status given; a refused step leaves the
// stored record as it was.
#include <gtest/gtest.h>

#include "BackendTestSupport.h"

namespace backend_test {
namespace {

// Sends packets shaped like the client's and checks both the status of each step and the record
// left at the end. The builders take the counts a caller says are held, not the stored ones, so a
// step can also claim tickets or gifts that are not there. Run plays its list in order against one
// record, and each accepted step changes what the next one meets, so moving a step means redoing
// the counts after it.
const char* kOk = "";
const char* kInvalid = "INVALID_ARGUMENT";
const char* kNotNow = "FAILED_PRECONDITION";

class LobbyOperations : public PlayerChanges {
 protected:
  // Gifts: 2000 for character 101 only (10 points), 2005 for anyone (3 points).
  void AddTables(const fs::path& tables) override {
    Json items = Json::parse(ReadFile(tables / "Scripts/ITEM.json"));
    // Item 2000 needs a row in the shared table already: it is changed in place, and without one
    // the loop would leave the tests without a gift meant for 101 alone.
    for (auto& row : items) {
      if (row["ITEM_CODE"] == 2000)
        row["GIFT_ITEM"] = {{"STORY_INDEX", 50}, {"TARGET", 101}, {"QTY", 10}};
    }
    items.push_back(Json{{"ITEM_CODE", 2005},
                         {"TYPE", 1},
                         {"DUPLICATE", true},
                         {"GIFT_ITEM", {{"STORY_INDEX", 0}, {"TARGET", 0}, {"QTY", 3}}}});
    WriteFile(tables / "Scripts/ITEM.json", items.dump());
  }
  Json Players() const override { return {{"STARTING_ITEMS", {{"4000", 2}, {"2005", 1}}}}; }

  // What the client sends to buy story `index` holding `held` tickets of which `used` were used.
  Json BuySpinOff(int index, int64_t held, int64_t used) const {
    // Counts travel as new totals, not as changes: held 2 and used 0 are sent as 1 left and 1
    // used. The log states the price again, one of item 4000, so altering any one part makes the
    // packet disagree with itself.
    return Json{{"ITEM_LIST", {{"4000", held - 1}}},
                {"USED_ITEM", {{"4000", used + 1}}},
                {"SPINOFF", {{"0", index}}},
                {"LOG", Log("BuySpinOff", index, 1, 4000, 1)}};
  }
  // What the client sends to give `gift`, held `held` times, to `character` of degree `degree`.
  Json SendGift(int character, int gift, int64_t held, int64_t degree, int qty,
                int position = 0) const {
    // Preference is an item count under the character's own code, so one ITEM_LIST carries both
    // sides: gift 2005 held 3 times, for 102 at degree 0, is sent as 2 and 3. The position is the
    // slot in that character's list of gifts, so the second gift to 101 passes 1.
    return Json{{"ITEM_LIST",
                 {{std::to_string(gift), held - 1}, {std::to_string(character), degree + qty}}},
                {"GIFTS", {{std::to_string(character) + "/" + std::to_string(position), gift}}},
                {"LOG", Log("SendGift", character, qty, gift, 1)}};
  }
};

TEST_F(LobbyOperations, ANewRecordHoldsTheStartingItems) {
  Json r = Record();
  EXPECT_EQ(r["ITEM_LIST"], Json::parse(R"({"2005":1,"4000":2})"));
  EXPECT_EQ(p.GetAll(L())["ITEM_LIST"], r["ITEM_LIST"]);  // a second fetch grants nothing
}

TEST_F(LobbyOperations, ASpinOffCostsOneTicketOnce) {
  Json wrongLog = BuySpinOff(20, 2, 0);
  wrongLog["LOG"]["PAY_ITEM_QTY"] = 0;
  Json twoTickets = BuySpinOff(20, 2, 0);
  twoTickets["ITEM_LIST"]["4000"] = 0;
  twoTickets["USED_ITEM"]["4000"] = 2;
  Json noUse = BuySpinOff(20, 2, 0);
  noUse["USED_ITEM"]["4000"] = 0;
  Json paidInRubies = BuySpinOff(20, 2, 0);
  paidInRubies["ITEM_LIST"] = {{"5001", 0}};
  // The accepted patrol leaves 1 ticket and 1 used, so the identical request, asking again for 1
  // left, no longer takes a ticket off. The next try has the right counts but story 20 is already
  // owned. After the memory no ticket remains, and the last step pretends to hold one.
  Run({
      {"a main-line step", BuySpinOff(4, 2, 0), kInvalid},
      {"a main episode", BuySpinOff(2, 2, 0), kInvalid},
      {"an ending", BuySpinOff(40, 2, 0), kInvalid},
      {"a story that does not exist", BuySpinOff(99, 2, 0), kInvalid},
      {"two tickets", twoTickets, kInvalid},
      {"a ticket not counted as used", noUse, kInvalid},
      {"rubies instead of a ticket", paidInRubies, kInvalid},
      {"a log of another price", wrongLog, kInvalid},
      {"character 101's patrol", BuySpinOff(20, 2, 0), kOk},
      {"the same request again", BuySpinOff(20, 2, 0), kInvalid},
      {"the same patrol bought again", BuySpinOff(20, 1, 1), kNotNow},
      {"a memory", BuySpinOff(50, 1, 1), kOk},
      {"a night watch without a ticket", BuySpinOff(30, 0, 2), kInvalid},
      {"a night watch with a ticket the server never gave", BuySpinOff(30, 1, 2), kNotNow},
  });
  Json r = Record();
  EXPECT_EQ(r["SPINOFF"], Json::parse("[20,50]"));
  EXPECT_EQ(r["ITEM_LIST"]["4000"], 0);
  EXPECT_EQ(r["USED_ITEM"]["4000"], 2);
  EXPECT_EQ(store->Int("SELECT count(*) FROM logs WHERE uid = ?1 AND name = 'BuySpinOff'", p.uid),
            2);
}

TEST_F(LobbyOperations, AGiftGoesOnceToEachCharacterItMayGoTo) {
  store->Patch(p.uid, Json{{"ITEM_LIST", {{"2000", 1}, {"2005", 3}, {"101", 5}}}});
  Json tooMuch = SendGift(102, 2005, 3, 0, 4);
  tooMuch["LOG"]["GET_ITEM_QTY"] = 3;
  Json alsoRubies = SendGift(102, 2005, 3, 0, 3);
  alsoRubies["ITEM_LIST"]["5001"] = 10;
  Json twoGifts = SendGift(102, 2005, 3, 0, 3);
  twoGifts["ITEM_LIST"]["2005"] = 1;
  // Gift 2005 falls from 3 to 0 through 101, 102 and 103, while 101's degree goes from 5 to 15 and
  // then 18. The repeat to 101 carries correct counts, 2 held and degree 18, so what stands
  // against it is the 2005 already in 101's list.
  Run({
      {"an item that is no gift", SendGift(102, 5001, 1, 0, 0), kInvalid},
      {"a gift held fewer times than claimed", SendGift(103, 2005, 4, 0, 3), kInvalid},
      {"more preference than the gift gives", tooMuch, kInvalid},
      {"rubies with the gift", alsoRubies, kInvalid},
      {"two gifts at once", twoGifts, kInvalid},
      {"a gift for another character", SendGift(102, 2000, 1, 0, 10), kInvalid},
      {"a gift to no character", SendGift(100, 2005, 3, 0, 3), kInvalid},
      {"character 101's own gift", SendGift(101, 2000, 1, 5, 10), kOk},
      {"the same request again", SendGift(101, 2000, 1, 5, 10), kNotNow},
      {"a gift for anyone to 101", SendGift(101, 2005, 3, 15, 3, 1), kOk},
      {"a gift for anyone to 101 again", SendGift(101, 2005, 2, 18, 3, 2), kNotNow},
      {"a gift for anyone to 102", SendGift(102, 2005, 2, 0, 3), kOk},
      {"the last one, to 103", SendGift(103, 2005, 1, 0, 3), kOk},
      {"a gift no longer held, to 104", SendGift(104, 2005, 1, 0, 3), kNotNow},
  });
  Json r = Record();
  EXPECT_EQ(r["GIFTS"], Json::parse(R"({"101":[2000,2005],"102":[2005],"103":[2005]})"));
  EXPECT_EQ(r["ITEM_LIST"]["2005"], 0);
  EXPECT_EQ(r["ITEM_LIST"]["101"], 18);
  EXPECT_EQ(r["ITEM_LIST"]["102"], 3);
  EXPECT_EQ(r["ITEM_LIST"]["103"], 3);
}

TEST_F(LobbyOperations, GivingUpASpinOffAdvancesTheMainLineAlone) {
  // Going from 3 to 4 is accepted when the index is the whole packet; an added ticket or a raised
  // count for 101 gets it refused, and the list of endings stays empty.
  store->Patch(p.uid, Json{{"LAST_EPISODE_INDEX", 3}});
  Run({
      {"given up with a reward", Json{{"LAST_EPISODE_INDEX", 4}, {"ITEM_LIST", {{"4000", 3}}}},
       kInvalid},
      {"given up with the appeal", Json{{"LAST_EPISODE_INDEX", 4}, {"ITEM_LIST", {{"101", 7}}}},
       kInvalid},
      {"given up", Json{{"LAST_EPISODE_INDEX", 4}}, kOk},
      {"given up twice", Json{{"LAST_EPISODE_INDEX", 4}}, kNotNow},
  });
  EXPECT_EQ(Record()["LAST_EPISODE_INDEX"], 4);
  EXPECT_EQ(Record()["ENDING_LIST"], Json::array());
}

}  // namespace
}  // namespace backend_test
