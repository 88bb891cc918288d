// The card list, a card and the diary's puzzle with the sample content and the reference
// backend, as a player touches them: the tutorial's cards, the character filter and the sorts,
// a level-up with the materials of the record, and the exchange of duplicate pieces.
#include <gtest/gtest.h>

#include "LobbySession.h"
#include "frame/GameManager.h"
#include "lobby/LobbyFeatures.h"
#include "lobby/UICardCharacterSlot.h"
#include "lobby/UICardInfo.h"
#include "lobby/UICardList.h"
#include "lobby/UICardSlot.h"
#include "lobby/UICardTutorial.h"
#include "lobby/UIDiary.h"
#include "lobby/UIDiaryPuzzle.h"
#include "server/DataManager.h"

namespace lobby_test {
namespace {

using Tirvex::GameManager;

// A player past the prologue (the lobby opens at the start).
Json InLobby(Json fields) {
  fields["LAST_EPISODE_INDEX"] = 3;
  return fields;
}

Json Card(int code, int level, int exp) {
  return Json{{"INDEX", code}, {"LEVEL", level}, {"EXP", exp}, {"ORDER", 1}, {"IS_CHECK", true}};
}

std::vector<int32_t> ShownCodes() {
  std::vector<int32_t> codes;
  for (auto* slot : GameManager::Instance().GetObject<UICardList>()->ShownSlots())
    codes.push_back(slot->CardCode());
  return codes;
}

class CardScreens : public LobbyFixture {
 protected:
  void TearDown() override {
    lobby::LobbyFeatures::Clear();
    LobbyFixture::TearDown();
  }
  bool OpenCards(Session& s) {
    s.Tap(Part("Features/Card"));
    return s.StepUntil([] { return GameManager::Instance().HasKey<UICardList>(); }, 10);
  }
};

TEST_F(CardScreens, TheTutorialGrantsItsCardsOnceAndTheListShowsThem) {
  auto s = EnterLobby(InLobby(Json::object()));
  ASSERT_TRUE(s);
  ASSERT_TRUE(OpenCards(*s));
  s->Settle();
  auto* tutorial = GameManager::Instance().GetObject<UICardTutorial>();
  ASSERT_NE(tutorial, nullptr) << "the first visit reads the tutorial";
  EXPECT_TRUE(ShownCodes().empty());
  while (auto* t = GameManager::Instance().GetObject<UICardTutorial>()) {
    s->Tap(t->GetNode()->Find(t->HasEventButton() ? "Event" : "Screen"));
    s->Settle();
  }
  EXPECT_EQ(ShownCodes(), (std::vector<int32_t>{14103, 14203, 14303, 14403, 14503}));
  const Json stored = Stored()["CARD"];
  EXPECT_NE(stored["TUTORIAL"], 0);
  EXPECT_EQ(stored["CARD_INFO"].size(), 5u);
  EXPECT_TRUE(DataManager::Instance().GetIsUserFinishedCardTutorial());
  // Every slot is new until it is opened; opening one marks it on the server.
  auto* list = GameManager::Instance().GetObject<UICardList>();
  ASSERT_TRUE(list->ShownSlots().front()->IsNew());
  s->Tap(list->ShownSlots().front()->GetNode()->Find("Button"));
  ASSERT_TRUE(s->StepUntil([] { return GameManager::Instance().IsActive<UICardInfo>(); }, 10));
  s->Settle();
  EXPECT_EQ(Stored()["CARD"]["CARD_INFO"]["14103"]["IS_CHECK"], true);
}

TEST_F(CardScreens, TheListFiltersByCharacterAndSortsByLevelOrRarity) {
  // SSR 14101 at level 2, SR 14102 at 5, R 14103 at 3 (character 101); R 14203 (102).
  const Json cards{{"TUTORIAL", 1},
                   {"CARD_INFO", Json{{"14101", Card(14101, 2, 0)},
                                      {"14102", Card(14102, 5, 0)},
                                      {"14103", Card(14103, 3, 0)},
                                      {"14203", Card(14203, 1, 0)}}},
                   {"STORY", Json::object()}};
  auto s = EnterLobby(InLobby(Json{{"CARD", cards}}));
  ASSERT_TRUE(s);
  ASSERT_TRUE(OpenCards(*s));
  s->Settle();
  auto* list = GameManager::Instance().GetObject<UICardList>();
  EXPECT_EQ(list->Sort(), UICardList::kSORT_STATUS::Level);
  EXPECT_EQ(ShownCodes(), (std::vector<int32_t>{14102, 14103, 14101, 14203}));
  s->Tap(list->GetNode()->Find("SortRarity"));
  s->Settle();
  EXPECT_EQ(ShownCodes(), (std::vector<int32_t>{14101, 14102, 14103, 14203}));
  // The second portrait is character 102.
  ASSERT_GE(list->CharacterSlots().size(), 2u);
  s->Tap(list->CharacterSlots()[1]->GetNode()->Find("Button"));
  s->Settle();
  EXPECT_EQ(list->Filter(), 102);
  EXPECT_EQ(ShownCodes(), (std::vector<int32_t>{14203}));
  EXPECT_TRUE(list->CharacterSlots()[1]->IsHighlighted());
  EXPECT_FALSE(list->CharacterSlots()[0]->IsHighlighted());
  s->Tap(list->GetNode()->Find("All"));
  s->Settle();
  EXPECT_EQ(list->Filter(), UICardList::kALL);
  EXPECT_EQ(ShownCodes().size(), 4u);
}

TEST_F(CardScreens, ALevelUpSpendsTheRecordsMaterialsAndReachesTheNextLevel) {
  // Card 14101 at level 1 with 2 of 3; set 1 is Moonstone Dust (16001) and Silver Thread
  // (16002): the dust alone reaches the need.
  const Json cards{{"TUTORIAL", 1},
                   {"CARD_INFO", Json{{"14101", Card(14101, 1, 2)}}},
                   {"STORY", Json::object()}};
  auto s =
      EnterLobby(InLobby(Json{{"CARD", cards}, {"ITEM_LIST", Json{{"16001", 2}, {"16002", 1}}}}));
  ASSERT_TRUE(s);
  ASSERT_TRUE(OpenCards(*s));
  s->Settle();
  auto* list = GameManager::Instance().GetObject<UICardList>();
  s->Tap(list->ShownSlots().front()->GetNode()->Find("Button"));
  ASSERT_TRUE(s->StepUntil([] { return GameManager::Instance().IsActive<UICardInfo>(); }, 10));
  s->Settle();
  auto* info = GameManager::Instance().GetObject<UICardInfo>();
  ASSERT_EQ(info->MaterialSlots().size(), 2u);
  EXPECT_TRUE(info->CanLevelUp());
  s->Tap(info->GetNode()->Find("ExpUp"));
  s->Settle(60);
  Json stored = Stored();
  EXPECT_EQ(stored["CARD"]["CARD_INFO"]["14101"]["LEVEL"], 2);
  EXPECT_EQ(stored["CARD"]["CARD_INFO"]["14101"]["EXP"], 0);
  EXPECT_EQ(stored["ITEM_LIST"]["16001"], 1);
  EXPECT_EQ(stored["ITEM_LIST"]["16002"], 1) << "the walk stops at the boundary";
  EXPECT_EQ(DataManager::Instance().GetUserCardData(14101)->LEVEL, 2);
  // Level 2 needs 4: the next tap spends one of each for two points.
  s->Tap(info->GetNode()->Find("ExpUp"));
  s->Settle(60);
  stored = Stored();
  EXPECT_EQ(stored["CARD"]["CARD_INFO"]["14101"]["EXP"], 2);
  EXPECT_EQ(stored["ITEM_LIST"]["16001"], 0);
  EXPECT_EQ(stored["ITEM_LIST"]["16002"], 0);
  EXPECT_FALSE(info->CanLevelUp());
  // Without materials a tap spends nothing.
  const std::string before = Stored().dump();
  s->Tap(info->GetNode()->Find("ExpUp"));
  s->Settle(60);
  EXPECT_EQ(Stored().dump(), before);
}

TEST_F(CardScreens, ThePuzzleExchangeTurnsDuplicatesIntoRubies) {
  // Duplicates 2, 2 and 3 in page order; value 42 is 5, value 43 is 10.
  auto s = EnterLobby(
      InLobby(Json{{"ITEM_LIST", Json{{"5001", 0}, {"9000", 3}, {"9001", 3}, {"9002", 4}}}}));
  ASSERT_TRUE(s);
  s->Tap(Part("Bottom/Right"));  // the map
  s->Settle(60);
  s->Tap(Part("Strip/Map/Diary"));
  ASSERT_TRUE(s->StepUntil([] { return GameManager::Instance().IsActive<UIDiary>(); }, 10));
  s->Settle();
  auto* diary = GameManager::Instance().GetObject<UIDiary>();
  s->Tap(diary->GetNode()->Find("PuzzleButton"));
  s->Settle();
  UIDiaryPuzzle* puzzle = diary->Puzzle();
  ASSERT_NE(puzzle, nullptr);
  EXPECT_EQ(puzzle->DuplicateTotal(), 7);
  EXPECT_TRUE(puzzle->CanExchange());
  EXPECT_FALSE(puzzle->CanObtain());
  s->Tap(puzzle->GetNode()->Find("Exchange"));
  s->Settle(60);
  const Json items = Stored()["ITEM_LIST"];
  EXPECT_EQ(items["9000"], 1);
  EXPECT_EQ(items["9001"], 1);
  EXPECT_EQ(items["9002"], 3);
  EXPECT_EQ(items["5001"], 10);
  EXPECT_EQ(puzzle->DuplicateTotal(), 2);
  EXPECT_FALSE(puzzle->CanExchange());
}

}  // namespace
}  // namespace lobby_test
