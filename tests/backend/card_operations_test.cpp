// The reference backend's checks of the card and puzzle operations: the card tutorial's cards,
// a card looked at, one level-up step, a cleared card story's reward and the exchange of
// duplicate puzzle pieces. Each step is accepted or refused with the status given; a refused
// step leaves the stored record as it was.
#include <gtest/gtest.h>

#include "BackendTestSupport.h"

namespace backend_test {
namespace {

// These tests send card and puzzle changes against a small set of game tables that the fixture
// writes itself. Helper methods build the packets a client would send, Run plays them in order on
// one record, and SetCard or a store patch puts a card or the items into the state a case needs.
// Quantities, levels and experience in the packets are the values after the step, which the
// backend compares with what it works out from the record and the tables. The tutorial has to be
// accepted before the other card steps, since it is what gives the player cards.
class CardOperations : public PlayerChanges {
 protected:
  // Card 14101: cap 4, needs 5 and 5 (no entry for level 3: a short list), material set 1
  // (16001, 16002, 16003) at every level; stories 15101 (first, level 1) and 15102 (second,
  // level 2). Card 14102: cap 5, its set 9 does not exist. The tutorial grants both. A card
  // story pays 30 rubies; an exchange takes `PuzzleNeed()` duplicates for 20 rubies.
  void AddTables(const fs::path& tables) override {
    // The rows are added to the existing table, so the items already in it stay known.
    Json items = Json::parse(ReadFile(tables / "Scripts/ITEM.json"));
    // 16004 is a real item that belongs to no material set. Its refusal therefore tests the set
    // and not an unknown item code.
    for (int code : {16001, 16002, 16003, 16004})
      items.push_back(Json{{"ITEM_CODE", code}, {"TYPE", 0}, {"DUPLICATE", true}});
    for (int code : {14101, 14102})
      items.push_back(Json{{"ITEM_CODE", code}, {"TYPE", 14}, {"DUPLICATE", false}});
    WriteFile(tables / "Scripts/ITEM.json", items.dump());
    // The same INDEX and QTY pairs serve three tables: INDEX is a level in EXP, a set number in
    // MATERIAL and an item code in the tutorial's REWARD.
    auto qty = [](std::vector<std::pair<int, int>> rows) {
      Json list = Json::array();
      for (auto [index, q] : rows) list.push_back(Json{{"INDEX", index}, {"QTY", q}});
      return list;
    };
    WriteFile(tables / "Scripts/Card/CARD_INFO.json",
              Json::array({Json{{"ITEM_CODE", 14101},
                                {"CHARACTER", 101},
                                {"RAREITY", 1},
                                {"MAX", 4},
                                {"EXP", qty({{1, 5}, {2, 5}})},
                                {"MATERIAL", qty({{1, 1}, {1, 1}, {1, 1}})}},
                           Json{{"ITEM_CODE", 14102},
                                {"CHARACTER", 102},
                                {"RAREITY", 4},
                                {"MAX", 5},
                                {"EXP", qty({{1, 3}})},
                                {"MATERIAL", qty({{9, 1}})}}})
                  .dump());
    WriteFile(
        tables / "Scripts/Card/CARD_MATERIAL.json",
        Json::array({Json{{"INDEX", 1},
                          {"MATERIAL", Json::array({Json{{"ITEM_CODE", 16001}, {"QTY", 1}},
                                                    Json{{"ITEM_CODE", 16002}, {"QTY", 1}},
                                                    Json{{"ITEM_CODE", 16003}, {"QTY", 1}}})}}})
            .dump());
    // MAIN names the card, SUB the story's place among that card's stories, and IF the level that
    // opens it.
    auto story = [](int index, int card, int sub, int level) {
      return Json{{"INDEX", index},
                  {"STORY_NAME", "S"},
                  {"SCRIPT_NAME", "S"},
                  {"GROUP", Json{{"MAIN", card}, {"SUB", sub}}},
                  {"IF", level}};
    };
    WriteFile(tables / "Scripts/Card/CARD_STORY_SEQ.json",
              Json::array({story(15101, 14101, 1, 1), story(15102, 14101, 2, 2)}).dump());
    WriteFile(tables / "Scripts/Card/CARD_TUTORIAL.json",
              Json::array(
                  {Json{{"INDEX", 1}, {"EVENT", false}, {"REWARD", Json::array()}},
                   Json{{"INDEX", 2}, {"EVENT", true}, {"REWARD", qty({{14101, 1}, {14102, 1}})}}})
                  .dump());
    Json values = Json::parse(ReadFile(tables / "Scripts/VALUE.json"));
    values.push_back(Json{{"INDEX", 81}, {"VALUE", 30}});
    // The count comes from a virtual method, so a derived fixture can change this one row and keep
    // all other tables.
    values.push_back(Json{{"INDEX", 42}, {"VALUE", PuzzleNeed()}});
    values.push_back(Json{{"INDEX", 43}, {"VALUE", 20}});
    WriteFile(tables / "Scripts/VALUE.json", values.dump());
  }
  virtual int PuzzleNeed() const { return 5; }

  // A card's starting values. IS_CHECK is not sent; the backend adds it as false, as the tutorial
  // test expects.
  static Json NewCard(int code) {
    return Json{{"INDEX", code}, {"EXP", 0}, {"ORDER", 1}, {"LEVEL", 1}};
  }
  // The log names only the last card although two are granted. With no cards there is no log
  // either, which gives the packet of a player who repeats the tutorial without a reward.
  Json Tutorial(std::vector<int> cards) const {
    Json info = Json::object();
    for (int c : cards) info[std::to_string(c)] = NewCard(c);
    Json change{{"CARD", Json{{"TUTORIAL", L()}, {"CARD_INFO", info}}}};
    if (!cards.empty()) change["LOG"] = Log("ObtainCardTutorialReward", cards.back(), 1);
    return change;
  }
  // The items are the quantities left after spending, and level and experience are the card's
  // result. With no items the ITEM_LIST key is left out altogether.
  static Json ExpUp(int card, Json items, int level, int exp) {
    Json change{{"CARD", Json{{"CARD_INFO",
                               Json{{std::to_string(card),
                                     Json{{"INDEX", card}, {"LEVEL", level}, {"EXP", exp}}}}}}}};
    if (!items.empty()) change["ITEM_LIST"] = items;
    return change;
  }
  // `rubies` is the total held after the reward, while the log keeps the reward of 30. A second
  // story is therefore sent with 60: 30 held and 30 gained.
  Json FinishedCard(int card, int story, int order, int64_t rubies) const {
    return Json{
        {"CARD",
         Json{{"CARD_INFO", Json{{std::to_string(card), Json{{"INDEX", card}, {"ORDER", order}}}}},
              {"STORY", Json{{std::to_string(story), Json{{"INDEX", story}, {"DT", L()}}}}}}},
        {"ITEM_LIST", Json{{"5001", rubies}}},
        {"LOG", Log("ObtainCardStoryReward", 5001, 30)}};
  }
  Json Card(int code) { return Record()["CARD"]["CARD_INFO"][std::to_string(code)]; }
  // Stores a card's level and experience, keeping the rest of the card state.
  void SetCard(int code, int level, int exp) {
    // Call this only after the tutorial: indexing a missing card creates it, and it would then
    // hold nothing but LEVEL and EXP.
    Json card = Record()["CARD"];
    card["CARD_INFO"][std::to_string(code)]["LEVEL"] = level;
    card["CARD_INFO"][std::to_string(code)]["EXP"] = exp;
    store->Patch(p.uid, Json{{"CARD", card}});
  }
};

TEST_F(CardOperations, TheTutorialGrantsItsCardsOnce) {
  // The right cards with one wrong level, so the refusal comes from the values and not from the
  // choice of cards.
  Json wrongValues = Tutorial({14101, 14102});
  wrongValues["CARD"]["CARD_INFO"]["14101"]["LEVEL"] = 4;
  Run({
      {"cards the tutorial does not grant", Tutorial({14101}), "INVALID_ARGUMENT"},
      {"a card past level 1", wrongValues, "INVALID_ARGUMENT"},
      {"the tutorial's cards", Tutorial({14101, 14102}), ""},
      {"the tutorial again", Tutorial({14101, 14102}), "FAILED_PRECONDITION"},
      {"the tutorial again without cards", Tutorial({}), "FAILED_PRECONDITION"},
  });
  EXPECT_EQ(Card(14101)["LEVEL"], 1);
  EXPECT_EQ(Card(14102)["IS_CHECK"], false);
  // The stored time is what marks the tutorial as done; both repeats, with and without cards, are
  // refused after it.
  EXPECT_NE(Record()["CARD"]["TUTORIAL"], 0);
}

TEST_F(CardOperations, ACardIsLookedAtOnlyWhenHeld) {
  const Json check{
      {"CARD", Json{{"CARD_INFO", Json{{"14101", Json{{"INDEX", 14101}, {"IS_CHECK", true}}}}}}}};
  // The same packet is refused before the tutorial and accepted after it, so holding the card is
  // what decides.
  Run({{"a card not held", check, "FAILED_PRECONDITION"},
       {"the tutorial", Tutorial({14101, 14102}), ""}});
  // An accepted card change answers the whole card state, which the client merges.
  auto r = p.Update(check);
  ASSERT_TRUE(r.ok) << r.error.message;
  EXPECT_EQ(Json::parse(r.result)["CARD"], Record()["CARD"]);
  EXPECT_EQ(Card(14101)["IS_CHECK"], true);
  // Looking at one card leaves the mark of the other as it was.
  EXPECT_EQ(Card(14102)["IS_CHECK"], false);
}

TEST_F(CardOperations, ALevelUpSpendsOneOfEachHeldMaterialUpToTheBoundary) {
  Run({{"the tutorial", Tutorial({14101, 14102}), ""}});
  // Level 2 with experience 3 of 5, holding two of A and one of B and C.
  SetCard(14101, 2, 3);
  store->Patch(p.uid, Json{{"ITEM_LIST", Json{{"16001", 2}, {"16002", 1}, {"16003", 1}}}});
  // The refused steps all start from that state. Spending C as well would go past the 5 needed,
  // spending both of A breaks the rule of one each, and the results 3 with 1 and 2 with 5 do not
  // match the computed 3 with 0.
  Run({
      {"a material of no set", ExpUp(14101, Json{{"16004", 0}}, 3, 0), "INVALID_ARGUMENT"},
      {"two of one material", ExpUp(14101, Json{{"16001", 0}, {"16002", 0}}, 3, 0),
       "INVALID_ARGUMENT"},
      {"all three (past the boundary)",
       ExpUp(14101, Json{{"16001", 1}, {"16002", 0}, {"16003", 0}}, 3, 0), "INVALID_ARGUMENT"},
      {"experience carried over", ExpUp(14101, Json{{"16001", 1}, {"16002", 0}}, 3, 1),
       "INVALID_ARGUMENT"},
      {"a level the rule does not give", ExpUp(14101, Json{{"16001", 1}, {"16002", 0}}, 2, 5),
       "INVALID_ARGUMENT"},
      {"A and B: level 3", ExpUp(14101, Json{{"16001", 1}, {"16002", 0}}, 3, 0), ""},
  });
  EXPECT_EQ(Card(14101)["LEVEL"], 3);
  EXPECT_EQ(Card(14101)["EXP"], 0);
  // C was held but not needed, so it must not be spent.
  EXPECT_EQ(Record()["ITEM_LIST"]["16003"], 1);
  // Level 3 has no experience entry: nothing levels, nothing is spent.
  Run({{"a level past the short list", ExpUp(14101, Json{{"16001", 0}}, 3, 1),
        "FAILED_PRECONDITION"}});

  // Holding only A: one experience point, the level unchanged.
  SetCard(14101, 2, 3);
  store->Patch(p.uid, Json{{"ITEM_LIST", Json{{"16001", 1}, {"16002", 0}, {"16003", 0}}}});
  // A alone takes 3 to 4, one short of 5, so the level stays at 2. Asking to spend B fails because
  // none is held, and after A is gone there is nothing left to spend.
  Run({
      {"materials not held", ExpUp(14101, Json{{"16001", 0}, {"16002", 0}}, 3, 0),
       "INVALID_ARGUMENT"},
      {"A only", ExpUp(14101, Json{{"16001", 0}}, 2, 4), ""},
      {"nothing held", ExpUp(14101, Json::object(), 2, 5), "FAILED_PRECONDITION"},
  });
  EXPECT_EQ(Card(14101)["EXP"], 4);

  // Experience stored at or past the need still leaves the level.
  SetCard(14101, 1, 7);
  store->Patch(p.uid, Json{{"ITEM_LIST", Json{{"16002", 1}}}});
  Run({{"stored past the need", ExpUp(14101, Json{{"16002", 0}}, 2, 0), ""}});
  EXPECT_EQ(Card(14101)["LEVEL"], 2);

  // Card 14102 has an experience entry for level 1 and the player holds a material, so only its
  // missing set 9 stops the step.
  store->Patch(p.uid, Json{{"ITEM_LIST", Json{{"16001", 1}}}});
  Run({{"a material set that does not exist", ExpUp(14102, Json{{"16001", 0}}, 1, 1),
        "FAILED_PRECONDITION"}});
  SetCard(14101, 4, 0);
  Run({{"at the cap", ExpUp(14101, Json{{"16001", 0}}, 4, 1), "FAILED_PRECONDITION"}});
}

TEST_F(CardOperations, ACardStoryPaysOnceForTheStoryTheCardOpens) {
  // The repeat of the first story sends the order and total a second payment would give, 3 and 60,
  // so it is refused because the story is already recorded.
  Run({
      {"a card not held", FinishedCard(14101, 15101, 2, 30), "FAILED_PRECONDITION"},
      {"the tutorial", Tutorial({14101, 14102}), ""},
      {"a story of another card", FinishedCard(14102, 15101, 2, 30), "INVALID_ARGUMENT"},
      {"a story the level does not open", FinishedCard(14101, 15102, 2, 30), "FAILED_PRECONDITION"},
      {"the order not moving on", FinishedCard(14101, 15101, 1, 30), "INVALID_ARGUMENT"},
      {"more than the reward", FinishedCard(14101, 15101, 2, 60), "INVALID_ARGUMENT"},
      {"the first story", FinishedCard(14101, 15101, 2, 30), ""},
      {"the first story again", FinishedCard(14101, 15101, 3, 60), "FAILED_PRECONDITION"},
  });
  // Story 15102 needs level 2; it was refused above while the card was at level 1.
  SetCard(14101, 2, 0);
  Run({{"the second story", FinishedCard(14101, 15102, 3, 60), ""}});
  EXPECT_EQ(Record()["ITEM_LIST"]["5001"], 60);
  EXPECT_EQ(Card(14101)["ORDER"], 3);
  // The second story is added beside the first and does not replace it.
  EXPECT_EQ(Record()["CARD"]["STORY"].size(), 2u);
}

TEST_F(CardOperations, AnExchangeTakesExactlyTheCountAndNeverALastPiece) {
  // Duplicates: 2 of 9001 and 5 of 9002.
  store->Patch(p.uid, Json{{"ITEM_LIST", Json{{"5001", 0}, {"9001", 3}, {"9002", 6}}}});
  // All three numbers are totals after the exchange. The pieces spent are the differences from the
  // stored 3 and 6.
  auto exchange = [](int64_t rubies, int64_t a, int64_t b) {
    return Json{{"ITEM_LIST", Json{{"5001", rubies}, {"9001", a}, {"9002", b}}}};
  };
  // The accepted step spends 2 and 3, which makes 5. Too few is 1 and 2, too many is 2 and 4. The
  // last piece case spends 3 and 2, the right sum, but leaves no 9001. Asking for 40 rubies spends
  // the right 5 pieces for twice the price.
  Run({
      {"too few", exchange(20, 2, 4), "INVALID_ARGUMENT"},
      {"too many", exchange(20, 1, 2), "INVALID_ARGUMENT"},
      {"a last piece", exchange(20, 0, 4), "FAILED_PRECONDITION"},
      {"more rubies", exchange(40, 1, 3), "INVALID_ARGUMENT"},
      {"pieces that rise", exchange(20, 4, 2), "INVALID_ARGUMENT"},
      {"two and three", exchange(20, 1, 3), ""},
  });
  EXPECT_EQ(Record()["ITEM_LIST"]["5001"], 20);
  EXPECT_EQ(Record()["ITEM_LIST"]["9001"], 1);
  EXPECT_EQ(Record()["ITEM_LIST"]["9002"], 3);
}

// Only the count differs from the parent fixture; the exchange still has its value of 20 rubies.
class PuzzleWithoutExchange : public CardOperations {
  int PuzzleNeed() const override { return 0; }
};

TEST_F(PuzzleWithoutExchange, NoExchangeWhenItsCountIsZero) {
  store->Patch(p.uid, Json{{"ITEM_LIST", Json{{"5001", 0}, {"9001", 3}}}});
  // No piece is spent, which equals a count of 0. Without its own check for zero such a packet
  // would give 20 rubies for nothing, again and again.
  Run({{"an exchange of nothing", Json{{"ITEM_LIST", Json{{"5001", 20}, {"9001", 3}}}},
        "FAILED_PRECONDITION"}});
}

}  // namespace
}  // namespace backend_test
