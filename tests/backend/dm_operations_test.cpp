// The reference backend's checks of the chat operations: a reply's affection, a chain moving
// on, a chat opened early, an ending chat's rewards and the chat tutorial. Each step is
// accepted or refused with the status given; a refused step leaves the stored record as it
// was, and an accepted one answers the whole chat state.
#include <gtest/gtest.h>

#include "BackendTestSupport.h"

namespace backend_test {
namespace {

// These tests send chat changes for one character against tables with two chats and an ending.
// Helpers build the packets, Run sends them in order on one record, and SetCharacter moves the
// character to the affection and place a case needs. Affection and item amounts are totals after
// the step, and ORDER is the place the character moves to. A normal chat moves the chain on by
// Finish, while the ending goes back to the start by Reset, with its rewards the first time and
// without them later.
class DMOperations : public PlayerChanges {
 protected:
  // Character 1: chat 101 (order 1, offers choice list 900), chat 102 (order 2, group 2 only),
  // ending 103 (order 3, affection 10, rewards 20 rubies and gift 2000). Affection stops at
  // 20; the tutorial gives item 7001.
  void AddTables(const fs::path& tables) override {
    // PAY grows with the order: 10, 20 and 30 for chats 101, 102 and 103. Different prices let a
    // test pay the price of the wrong chat.
    auto chat = [](int index, int type, int sub, int order, int condition, Json reward,
                   const char* file) {
      return Json{{"INDEX", index},     {"TYPE", type},
                  {"STORY_NAME", file}, {"GROUP", Json{{"MAIN", 1}, {"SUB", sub}}},
                  {"ORDER", order},     {"HOUR", 0},
                  {"MINUTE", 0},        {"IF", condition},
                  {"REWARD", reward},   {"PAY", 10 * order}};
    };
    WriteFile(tables / "Scripts/DM/DM_STORY_SEQ.json",
              Json::array({chat(101, 1, 1, 1, 0, Json::array(), "C1"),
                           chat(102, 1, 1, 2, 0, Json::array(), "C2"),
                           chat(103, 2, 1, 3, 10,
                                Json::array({Json{{"INDEX", 5001}, {"QTY", 20}},
                                             Json{{"INDEX", 2000}, {"QTY", 1}}}),
                                "C3")})
                  .dump());
    // SELECT_GROUP ties a chat's script to the options in DM_SELECT that have the same GROUP_CODE.
    // That is how an option is traced to the chat that offers it.
    WriteFile(tables / "Scripts/DM/C1.json",
              Json::array({Json{{"INDEX", 1}, {"SELECT_GROUP", 900}}}).dump());
    WriteFile(tables / "Scripts/DM/C2.json",
              Json::array({Json{{"INDEX", 1}, {"SELECT_GROUP", 901}}}).dump());
    auto option = [](int select, int group, int target, int qty) {
      return Json{{"SELECT_INDEX", select},
                  {"GROUP_CODE", group},
                  {"TARGET", target},
                  {"QTY", qty},
                  {"BUTTON_INDEX", 2}};
    };
    // Group 999 appears in no chat script, so option 9999 exists and is offered nowhere. Option
    // 9101 belongs to the second chat and tests a reply sent too early.
    WriteFile(tables / "Scripts/DM/DM_SELECT.json",
              Json::array({option(9001, 900, 1, 15), option(9002, 900, 1, 5),
                           option(9101, 901, 1, 15), option(9999, 999, 1, 15)})
                  .dump());
    WriteFile(tables / "Scripts/DM/DM_AFFECTION.json",
              Json::array({Json{{"INDEX", 1}, {"MAX", 20}}}).dump());
    // Added to the existing values; the tutorial's reward item is read from this row.
    Json values = Json::parse(ReadFile(tables / "Scripts/VALUE.json"));
    values.push_back(Json{{"INDEX", 70}, {"VALUE", 7001}});
    WriteFile(tables / "Scripts/VALUE.json", values.dump());
  }

  // `qty` is the affection after the reply. The reply itself is recorded under its own index,
  // which lets a repeat be recognised.
  Json Select(int select, int64_t qty) const {
    return Json{
        {"DM", Json{{"CHARACTER",
                     Json{{"1", Json{{"CHAR_CODE", 1},
                                     {"QTY", qty},
                                     {"SELECT",
                                      Json{{std::to_string(select),
                                            Json{{"DT", L()}, {"SELECT_INDEX", select}}}}}}}}}}}};
  }
  Json Finish(int order, int group) const {
    return Json{
        {"DM", Json{{"CHARACTER",
                     Json{{"1", Json{{"CHAR_CODE", 1}, {"ORDER", order}, {"GROUP", group}}}}}}}};
  }
  // The state at the start of the chain. The null removes the replies given, so they can be chosen
  // again in the next round.
  Json Reset() const {
    return Json{{"CHAR_CODE", 1}, {"SELECT", nullptr}, {"QTY", 0}, {"GROUP", 1}, {"ORDER", 1}};
  }
  // One packet records the ending, pays both rewards and resets the character. The log names only
  // the gift, although rubies are paid too.
  Json Ending(int64_t rubies, int64_t gifts) const {
    return Json{{"LOG", Log("ObtainDMEndingReward", 2000, 1)},
                {"ITEM_LIST", Json{{"5001", rubies}, {"2000", gifts}}},
                {"DM", Json{{"STORY", Json{{"103", Json{{"DT", L()}, {"INDEX", 103}}}}},
                            {"CHARACTER", Json{{"1", Reset()}}}}}};
  }
  Json Character() { return Record()["DM"]["CHARACTER"]["1"]; }
  // Sets the stored affection and place of character 1, keeping the rest of the chat state.
  void SetCharacter(int qty, int order) {
    // The whole chat state is read and written back with one character replaced. Endings already
    // recorded stay, which the replay case needs, while the character's replies are emptied.
    Json dm = Record()["DM"];
    dm["CHARACTER"]["1"] = Json{
        {"CHAR_CODE", 1}, {"QTY", qty}, {"GROUP", 1}, {"ORDER", order}, {"SELECT", Json::object()}};
    store->Patch(p.uid, Json{{"DM", dm}});
  }
};

TEST_F(DMOperations, ARepliesAffectionRisesOnceUpToTheCap) {
  // The first reply brings 15. Repeating it with 30, the sum a second gain would give, is refused
  // because the reply is recorded. The second option adds 5 and reaches the cap of 20 exactly; 25
  // is over it.
  Run({
      {"an option no chat offers", Select(9999, 15), "INVALID_ARGUMENT"},
      {"an option of a chat not reached", Select(9101, 15), "FAILED_PRECONDITION"},
      {"more than the option gives", Select(9001, 16), "INVALID_ARGUMENT"},
      {"the reply", Select(9001, 15), ""},
      {"the same reply again", Select(9001, 30), "FAILED_PRECONDITION"},
      {"past the cap", Select(9002, 20 + 5), "INVALID_ARGUMENT"},
      {"up to the cap", Select(9002, 20), ""},
  });
  EXPECT_EQ(Character()["QTY"], 20);
  EXPECT_EQ(Character()["SELECT"].size(), 2u);
  // An accepted change answers the whole chat state, which the client reads.
  Json answer = Json::parse(p.Update(Finish(2, 1)).result);
  EXPECT_EQ(answer["DM"], Record()["DM"]);
}

TEST_F(DMOperations, TheChainMovesOnOneChatAtATime) {
  // Nothing is stored for the character yet, and a move to 2 is accepted, so the chain starts at
  // 1. Chat 102 has SUB 1, which is why group 2 is refused. From order 3 the character stands at
  // the ending, which Finish cannot pass.
  Run({
      {"skipping a chat", Finish(3, 1), "INVALID_ARGUMENT"},
      {"a group the table does not give", Finish(2, 2), "INVALID_ARGUMENT"},
      {"the next chat", Finish(2, 1), ""},
      {"again from the same place", Finish(2, 1), "INVALID_ARGUMENT"},
      {"the chat after", Finish(3, 1), ""},
      {"an ending moves nothing on", Finish(4, 1), "FAILED_PRECONDITION"},
  });
  EXPECT_EQ(Character()["ORDER"], 3);
}

TEST_F(DMOperations, AChatOpensEarlyOnlyForItsPrice) {
  store->Patch(p.uid, Json{{"ITEM_LIST", Json{{"5001", 25}}}});
  // `rubiesAfter` is what is left and `price` is what the log claims, so the two can be set to
  // disagree with the table.
  auto buy = [&](int index, int64_t rubiesAfter, int price) {
    return Json{{"DM", Json{{"PURCHASE",
                             Json{{std::to_string(index), Json{{"DT", L()}, {"INDEX", index}}}}}}},
                {"ITEM_LIST", Json{{"5001", rubiesAfter}}},
                {"LOG", Log("BuyDM", index, 1, 5001, price)}};
  };
  // Chat 102 costs 20, so 25 goes to 5. A payment of 10, the price of chat 101, is refused even
  // though the total and the log agree. Chat 103 would need 30 with only 5 held, and the negative
  // total is refused.
  Run({
      {"without paying", buy(102, 25, 0), "INVALID_ARGUMENT"},
      {"another chat's price", buy(102, 15, 10), "INVALID_ARGUMENT"},
      {"a chat that does not exist", buy(999, 15, 10), "INVALID_ARGUMENT"},
      {"opened", buy(102, 5, 20), ""},
      {"opened again", buy(102, 0, 20), "FAILED_PRECONDITION"},
      {"more than is held", buy(103, -25, 30), "INVALID_ARGUMENT"},
  });
  EXPECT_EQ(Record()["ITEM_LIST"]["5001"], 5);
  EXPECT_TRUE(Record()["DM"]["PURCHASE"].contains("102"));
}

TEST_F(DMOperations, AnEndingRewardsOnceAndAlwaysStartsTheChainOver) {
  store->Patch(p.uid, Json{{"ITEM_LIST", Json{{"5001", 5}}}});
  // Affection 8 is under the 10 the ending asks for, at the right place in the chain, so only the
  // affection can fail.
  SetCharacter(8, 3);
  // The reset alone, with no ending, items or log: what a player sends on reaching the ending
  // again.
  const Json replay{{"DM", Json{{"CHARACTER", Json{{"1", Reset()}}}}}};
  Run({{"below the ending's affection", Ending(25, 1), "FAILED_PRECONDITION"}});
  SetCharacter(12, 3);
  // A replay needs a recorded clear. The right totals are 5 + 20 = 25 rubies and 1 gift; 45 would
  // pay the rubies twice.
  Run({
      {"a replay before any clear", replay, "FAILED_PRECONDITION"},
      {"rewards it does not give", Ending(45, 1), "INVALID_ARGUMENT"},
      {"the first clear", Ending(25, 1), ""},
  });
  EXPECT_EQ(Character()["QTY"], 0);
  EXPECT_EQ(Character()["ORDER"], 1);
  // The clear sent the character back to the start, so it has to be moved to the ending again for
  // the second round.
  SetCharacter(12, 3);
  // 45 and 2 are the correct sums for a second payment, so the refusal comes from the recorded
  // clear alone.
  Run({
      {"a second reward", Ending(45, 2), "FAILED_PRECONDITION"},
      {"a replay", replay, ""},
  });
  // Still the amounts of the first clear: the replay starts the chain over and pays nothing.
  EXPECT_EQ(Record()["ITEM_LIST"]["5001"], 25);
  EXPECT_EQ(Record()["ITEM_LIST"]["2000"], 1);
  EXPECT_EQ(Character()["ORDER"], 1);
}

TEST_F(DMOperations, TheTutorialIsFinishedOnceWithOneReward) {
  auto tutorial = [&](int64_t qty) {
    return Json{{"DM", Json{{"TUTORIAL", L()}}},
                {"ITEM_LIST", Json{{"7001", qty}}},
                {"LOG", Log("ObtainDMTutorialReward", 7001, 1)}};
  };
  // The repeat is the accepted packet unchanged, so the finished tutorial is what refuses it.
  Run({
      {"two of the reward", tutorial(2), "INVALID_ARGUMENT"},
      {"finished", tutorial(1), ""},
      {"finished again", tutorial(1), "FAILED_PRECONDITION"},
  });
  EXPECT_EQ(Record()["ITEM_LIST"]["7001"], 1);
}

}  // namespace
}  // namespace backend_test
