// The lobby with the sample content and the reference backend, as a player touches it: the
// event popup, the banner, visits on the map (owned, bought, without a ticket, given up), gifts
// and the memory buttons.
#include <gtest/gtest.h>

#include "LobbySession.h"
#include "content/TableManager.h"
#include "dm/UIDMList.h"
#include "frame/GameManager.h"
#include "frame/JsonBinding.h"
#include "frame/UIPopup.h"
#include "lobby/LobbyFeatures.h"
#include "lobby/UIGift.h"
#include "lobby/UIGiftList.h"
#include "lobby/UIMemoryButton.h"
#include "lobby/UIMemoryPopup.h"
#include "server/DataManager.h"
#include "story/StoryManager.h"
#include "story/UIDistractor.h"
#include "story/UIDistractorSlot.h"
#include "story/UISubTitlePopup.h"

namespace lobby_test {
namespace {

using kSCENE = UILobby::kSCENE_TYPE;
using lobby::kFEATURE;
using lobby::LobbyFeatures;

// Three main stories played: the next is the patrol (index 4, character 101 on the main line).
const Json kBeforeThePatrol = {{"LAST_EPISODE_INDEX", 3}};

// Drives the lobby through taps and drags, then checks the result on the screen, in the client's
// data and in the stored record. OpenVisit and Choose split a visit into reaching its menu and
// picking an option, so a test can look at the menu in between.
class LobbyScreen : public LobbyFixture {
 protected:
  void TearDown() override {
    // Handlers set by the tests capture their locals by reference, so they must go before anything
    // else can call them. Doing it here also covers a test that an ASSERT ended early.
    LobbyFeatures::Clear();
    LobbyFixture::TearDown();
  }
  // The visit's menu for character 101, from the episode button and the map.
  UIDistractor* OpenVisit(Session& s) {
    // The episode button brings the strip to the map, where the slot of character 101 can be
    // tapped; 60 frames give the strip a second to arrive.
    s.Tap(Part("Strip/Lobby/Episode"));
    s.Settle(60);
    EXPECT_EQ(Lobby()->SceneType(), kSCENE::Map);
    s.Tap(Part("Strip/Map/Slots/101"));
    // EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. If the menu never opens the result is null, which Choose checks.
    EXPECT_TRUE(s.StepUntil([] { return Showing<UIDistractor>() != nullptr; }, 10));
    s.Settle(120);  // the options slide in
    return Showing<UIDistractor>();
  }
  // A tap on the visit option `n` (0 play, 1 someone else, 2 give up).
  void Choose(Session& s, UIDistractor* menu, size_t n) {
    // A fatal assertion leaves only this helper, not the test. Callers therefore wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop there as well.
    ASSERT_NE(menu, nullptr);
    ASSERT_GT(menu->m_ListSlot.size(), n);
    s.Tap(menu->m_ListSlot[n]->GetNode());
  }
};

TEST_F(LobbyScreen, ADragMovesBetweenTheScenesAndATapDoesNot) {
  auto s = EnterLobby(kBeforeThePatrol);
  ASSERT_TRUE(s);
  // Plays one finger's drag between two x positions in UI units: down, ten equal moves of one
  // frame each, up, then 90 frames for the strip to ease. From 100 to -40 the moves go 86, 72 and
  // so on, down to -40.
  auto drag = [&](float from, float to) {
    auto pixel = [&](float x) { return s->host.Scene().UiToPixel({x, 100}); };
    s->host.GetInput().QueuePointer({0, platform::PointerPhase::Began, pixel(from)});
    s->host.Step(1);
    for (int i = 1; i <= 10; ++i) {
      s->host.GetInput().QueuePointer(
          {0, platform::PointerPhase::Moved, pixel(from + (to - from) * i / 10)});
      s->host.Step(1);
    }
    s->host.GetInput().QueuePointer({0, platform::PointerPhase::Ended, pixel(to)});
    s->Settle(90);
  };
  drag(100, -40);  // let go at -140: back to the lobby
  EXPECT_EQ(Lobby()->SceneType(), kSCENE::Lobby);
  EXPECT_EQ(Lobby()->StripX(), 0) << "eased back";
  // This drag covers -360 in steps of 36, so its fifth move is at -180, past the 150 units at
  // which the strip's rules leave the lobby. The drag before it stopped at -140, just short of
  // them.
  drag(200, -160);
  EXPECT_EQ(Lobby()->SceneType(), kSCENE::Map);
  EXPECT_EQ(Lobby()->StripX(), lobby::LobbyStrip::kMIN_ROOT_POS_X);
  drag(-200, 0);
  EXPECT_EQ(Lobby()->SceneType(), kSCENE::Lobby);
  drag(0, 200);
  EXPECT_EQ(Lobby()->SceneType(), kSCENE::Wardrobe);
  EXPECT_EQ(Lobby()->StripX(), lobby::LobbyStrip::kMAX_ROOT_POS_X);
  // A tap on a scene button (pressed and let go at once) is no drag: the strip does not settle
  // by where the pointer went up, even though the button has gone from under it.
  s->Tap(Part("Bottom/Right"));
  s->Settle(90);
  // The button goes one scene to the right at a time: the first tap leads from the wardrobe to the
  // lobby, the second from the lobby to the map.
  EXPECT_EQ(Lobby()->SceneType(), kSCENE::Lobby);
  s->Tap(Part("Bottom/Right"));
  s->Settle(90);
  EXPECT_EQ(Lobby()->SceneType(), kSCENE::Map);
}

TEST_F(LobbyScreen, TheEventPopupOpensOncePerLobby) {
  int opened = 0;
  // Set before the lobby is entered, so that an opening during the entry is counted too. The total
  // must still be one after three more rounds of hiding, showing and notifying.
  LobbyFeatures::Set(kFEATURE::EventPopup, [&] { ++opened; });
  auto s = EnterLobby(kBeforeThePatrol);
  ASSERT_TRUE(s);
  for (int i = 0; i < 3; ++i) {
    Lobby()->Hide();
    Lobby()->Show();
    Lobby()->Notify(UILobby::kNOTIFY::ShowEventPopup);
  }
  EXPECT_EQ(opened, 1);
}

TEST_F(LobbyScreen, BannersCycleByTypeAndAZeroTimeOrNoBannerStays) {
  auto s = EnterLobby(kBeforeThePatrol);
  ASSERT_TRUE(s);
  TableManager& tables = TableManager::Instance();
  const auto& banners = tables.ListOfLobbyBannerData();
  ASSERT_EQ(banners.size(), 3u) << "the sample's banners of types 1, 2, 3";
  // Starts the cycle afresh, so that the first type noted is 1 however long entering the lobby
  // took.
  Lobby()->UpdateBanner();
  std::vector<int> types;
  for (int i = 0; i < 4; ++i) {
    types.push_back(Lobby()->BannerType());
    // TIME is in seconds and the steps are frames at 60 a second; the two extra frames carry the
    // clock past the turn. The first banner's time serves for all three.
    s->host.Step(static_cast<int>(banners[0].TIME) * 60 + 2);
  }
  EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 1}));

  platform::Json untimed = platform::Json::array();
  for (const auto& b : banners) {
    // The rows are copied to JSON with only TIME changed, before the load below replaces the table
    // they come from.
    platform::Json row = Tirvex::ToJson(b);
    row["TIME"] = 0;
    untimed.push_back(row);
  }
  ASSERT_TRUE(tables.LoadTableText("Scripts/LOBBY_BANNER", untimed.dump()));
  Lobby()->UpdateBanner();
  s->host.Step(120);
  EXPECT_EQ(Lobby()->BannerType(), 1) << "a banner without a time stays";

  ASSERT_TRUE(tables.LoadTableText("Scripts/LOBBY_BANNER", "[]"));
  Lobby()->UpdateBanner();
  s->host.Step(120);
  // With an empty table the type falls to 0, which none of the sample's banners has, and the
  // banner's node is hidden instead of keeping the last picture.
  EXPECT_EQ(Lobby()->BannerType(), 0);
  EXPECT_FALSE(Part("Banner")->ActiveSelf());
}

TEST_F(LobbyScreen, TheDMBannerOpensTheChatList) {
  auto s = EnterLobby(kBeforeThePatrol);
  ASSERT_TRUE(s);
  TableManager& tables = TableManager::Instance();
  const auto& banners = tables.ListOfLobbyBannerData();
  ASSERT_EQ(banners.size(), 3u);
  // The second sample row, of type 2, becomes the whole table, so the banner on show is certain
  // and the test need not wait for a turn.
  platform::Json only = Tirvex::ToJson(banners[1]);
  only["DEFAULT"] = true;
  ASSERT_TRUE(tables.LoadTableText("Scripts/LOBBY_BANNER", "[" + only.dump() + "]"));
  Lobby()->UpdateBanner();
  ASSERT_EQ(Lobby()->BannerType(), 2);
  ASSERT_TRUE(Part("Features/DM")->ActiveSelf()) << "the game has the chat list";
  // Checked before the tap, so that the wait below cannot pass on a chat list that was already
  // there.
  EXPECT_FALSE(Tirvex::GameManager::Instance().HasKey<UIDMList>());
  s->Tap(Part("Banner"));
  EXPECT_TRUE(s->StepUntil([] { return Tirvex::GameManager::Instance().HasKey<UIDMList>(); }, 10));
}

TEST_F(LobbyScreen, AVisitOwnedOrBoughtStartsAndWithoutATicketTheShopIsOffered) {
  // Item 4000 is the ticket and 4 is the patrol's story index. An owned story plays with no ticket
  // at all, a bought one takes the count from 2 to 1, and with neither nothing plays and the count
  // stays 0.
  const struct {
    const char* name;
    Json items;
    Json spinOffs;
    bool plays;
    int ticketsAfter;
  } cases[] = {
      {"owned", {{"4000", 0}}, Json::array({4}), true, 0},
      {"bought", {{"4000", 2}}, Json::array(), true, 1},
      {"no ticket", {{"4000", 0}}, Json::array(), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json fields = kBeforeThePatrol;
    fields["ITEM_LIST"] = c.items;
    fields["SPINOFF"] = c.spinOffs;
    int shop = 0;
    auto s = EnterLobby(fields);
    ASSERT_TRUE(s);
    // In place of the game's shop, which the start registered.
    LobbyFeatures::Set(kFEATURE::ShopItemTab, [&] { ++shop; });
    UIDistractor* menu = OpenVisit(*s);
    ASSERT_NO_FATAL_FAILURE(Choose(*s, menu, 0));
    // Stops at whichever comes first, the story or the shop's offer; the result is not used
    // because the expectations below tell which one it was.
    s->StepUntil([] { return StoryManager::Instance().IsPlay() || Showing<UIPopup>(); }, 20);
    EXPECT_EQ(StoryManager::Instance().IsPlay(), c.plays);
    EXPECT_EQ(DataManager::Instance().Ticket(), c.ticketsAfter);
    if (!c.plays) {
      EXPECT_FALSE(Lobby()->IsLoading()) << "the overlay hides for the shop's offer";
      auto* popup = Showing<UIPopup>();
      ASSERT_NE(popup, nullptr);
      s->Settle();
      s->Tap(popup->GetNode()->Find("Frame/Confirm"));
      EXPECT_EQ(shop, 1);
    } else {
      EXPECT_EQ(DataManager::Instance().HasAnSpinOff(4), true);
      // Both playing cases end with exactly one entry: buying adds the story, and playing an owned
      // one does not add it again.
      EXPECT_EQ(Stored()["SPINOFF"], Json::array({4}));
    }
    // The session ends before the handlers are cleared, and both happen within the round, because
    // the shop handler refers to this round's counter.
    s.reset();
    LobbyFeatures::Clear();
  }
}

TEST_F(LobbyScreen, GivingUpAPatrolAdvancesTheMainLine) {
  Json fields = kBeforeThePatrol;
  fields["ITEM_LIST"] = {{"4000", 0}};
  auto s = EnterLobby(fields);
  ASSERT_TRUE(s);
  UIDistractor* menu = OpenVisit(*s);
  // The player has no ticket here, so giving up is shown to need none. The last episode goes from
  // 3 to 4 and the next one becomes 5, although the patrol was not played.
  ASSERT_NO_FATAL_FAILURE(Choose(*s, menu, 2));
  ASSERT_TRUE(s->StepUntil([] { return Showing<UISubTitlePopup>() != nullptr; }, 10));
  s->Settle();
  s->Tap(Showing<UISubTitlePopup>()->GetNode()->Find("Frame/Cancel"));  // "Give up"
  ASSERT_TRUE(s->StepUntil([] { return DataManager::Instance().GetNextEpisodeIndex() == 5; }, 20));
  s->Settle();
  EXPECT_EQ(Stored()["LAST_EPISODE_INDEX"], 4);
  EXPECT_EQ(Lobby()->SceneType(), kSCENE::Lobby);
  EXPECT_FALSE(Lobby()->IsLoading());
  EXPECT_FALSE(StoryManager::Instance().IsPlay()) << "nothing was played";
}

TEST_F(LobbyScreen, AGiftForAnyoneGoesOnceToEachCharacterAndTheLastLeavesItsCell) {
  // 2005 is for anyone (3 points, no story), 2006 too (5 points); 2000 is Yann's.
  Json fields = {{"LAST_EPISODE_INDEX", 4},
                 {"ITEM_LIST", {{"2005", 2}, {"2006", 1}, {"2000", 1}, {"101", 10}}}};
  auto s = EnterLobby(fields);
  ASSERT_TRUE(s);
  // Expects the lobby scene at the start, since one tap to the right must end on the map. Between
  // two characters the test therefore closes the popup and goes back to the lobby.
  auto openFor = [&](const char* character) {
    s->Tap(Part("Bottom/Right"));
    s->Settle(60);
    s->Tap(Part((std::string("Strip/Map/Slots/") + character).c_str()));
    EXPECT_TRUE(s->StepUntil([] { return Showing<UIMemoryPopup>() != nullptr; }, 10));
    s->Settle(40);
    return Showing<UIGiftList>();
  };
  // Null means that the list has no cell for the item, which is also how the test sees that a
  // used-up gift has gone.
  auto cellOf = [](UIGiftList* list, int32_t code) -> UIGift* {
    for (auto* cell : list->m_ListCell)
      if (cell->m_Data.ITEM_CODE == code) return cell;
    return nullptr;
  };
  auto give = [&](UIGiftList* list, int32_t code) {
    UIGift* cell = cellOf(list, code);
    ASSERT_NE(cell, nullptr) << code;
    s->Tap(cell->GetNode());
    s->Settle(240);  // the request, the preference effect, the thanks
  };

  UIGiftList* list = openFor("102");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->m_ListCell.size(), 3u) << "2000, 2005, 2006 in table order";
  EXPECT_EQ(list->m_ListCell[0]->m_Data.ITEM_CODE, 2000);
  EXPECT_TRUE(list->m_ListCell[0]->m_RootOfBlock->ActiveSelf()) << "Yann's gift is not for Silas";
  ASSERT_NO_FATAL_FAILURE(give(list, 2005));
  EXPECT_EQ(DataManager::Instance().GetItemCount(2005), 1);
  // The points are kept as an item under the character's own code: 102 starts without any and has
  // 3 after the gift. The refused second gift leaves the points and the remaining 2005 as they
  // were.
  EXPECT_EQ(DataManager::Instance().GetItemCount(102), 3);
  ASSERT_NO_FATAL_FAILURE(give(list, 2005));
  EXPECT_EQ(DataManager::Instance().GetItemCount(2005), 1) << "never twice to the same one";
  EXPECT_EQ(DataManager::Instance().GetItemCount(102), 3);
  EXPECT_EQ(Stored()["GIFTS"], Json::parse(R"({"102":[2005]})"));
  Showing<UIMemoryPopup>()->OnEscapeEvent();
  s->Settle();
  s->Tap(Part("Bottom/Left"));
  s->Settle(60);

  list = openFor("101");
  ASSERT_NE(list, nullptr);
  // Both positions are read before the gift, because the cell of 2005 is gone afterwards and 2006
  // has moved.
  const float secondX = cellOf(list, 2005)->GetNode()->position.x;
  const float thirdX = cellOf(list, 2006)->GetNode()->position.x;
  ASSERT_NO_FATAL_FAILURE(give(list, 2005));
  EXPECT_EQ(DataManager::Instance().GetItemCount(2005), 0);
  EXPECT_EQ(DataManager::Instance().GetItemCount(101), 13);
  EXPECT_EQ(cellOf(list, 2005), nullptr) << "the last one leaves its cell";
  ASSERT_NE(cellOf(list, 2006), nullptr);
  EXPECT_EQ(cellOf(list, 2006)->GetNode()->position.x, secondX) << "the next cell moves left";
  // Without this the check above would prove nothing: if both cells had stood at the same x, it
  // would pass with no move at all.
  EXPECT_LT(secondX, thirdX);
  EXPECT_EQ(list->m_ListCell.size(), 2u);
  const Json gifts = Stored()["GIFTS"];
  EXPECT_EQ(gifts["101"], Json::array({2005}));
  EXPECT_EQ(gifts["102"], Json::array({2005}));
}

TEST_F(LobbyScreen, MemoryTwoStaysLockedUntilEveryEnding) {
  auto s = EnterLobby(kBeforeThePatrol);
  ASSERT_TRUE(s);
  using kSTATE = UIMemoryButton::kSTATE;
  auto& story = StoryManager::Instance();
  // Turns a character code into the story index of that character's ending, the form in which
  // ENDING_LIST holds it, so the table below can name characters.
  auto endingOf = [&](int c) { return story.GetEndingIndex(c, kEPISODE_TYPE::Ending); };
  auto& record = DataManager::Instance().m_GameData;
  const struct {
    const char* name;
    std::vector<int32_t> endings;
    int32_t character;
    kSTATE first, second;
  } cases[] = {
      {"no ending", {}, 101, kSTATE::Locked, kSTATE::Locked},
      {"Yann's ending", {101}, 101, kSTATE::Open, kSTATE::Locked},
      {"Yann's, for Silas", {101}, 102, kSTATE::Locked, kSTATE::Locked},
      {"four endings", {101, 102, 103, 104}, 101, kSTATE::Open, kSTATE::Locked},
      {"every ending", {101, 102, 103, 104, 105}, 103, kSTATE::Open, kSTATE::Open},
  };
  // StateOf is asked directly, without tapping: each case rewrites the live record and reads both
  // buttons. The first follows the character's own ending, so Yann's opens nothing for Silas. The
  // second needs all five, so four leave it locked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    record.ENDING_LIST.clear();
    for (int32_t e : c.endings) record.ENDING_LIST.push_back(endingOf(e));
    EXPECT_EQ(UIMemoryButton::StateOf(c.character, 1), c.first);
    EXPECT_EQ(UIMemoryButton::StateOf(c.character, 2), c.second);
  }
  // The record still holds every ending from the last case, where this button was Open; owning the
  // story itself turns it to Owned.
  record.SPINOFF.push_back(story.GetEndingIndex(103, kEPISODE_TYPE::Memory_02));
  EXPECT_EQ(UIMemoryButton::StateOf(103, 2), kSTATE::Owned);
}

}  // namespace
}  // namespace lobby_test
