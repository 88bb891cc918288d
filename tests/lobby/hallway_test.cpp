// The hallway with the sample content and the reference backend, as a player plays it: a quest
// started from the lobby, counted down, shortened for rubies, waited out and collected into the
// record; the advertisement lock shared with the place exchange; the local notification of a
// quest under way when the game loses focus. The quest lasts 6 s here (3 s for rubies), for the
// client and the server alike.
#include <gtest/gtest.h>

#include "LobbySession.h"
#include "content/TableManager.h"
#include "frame/UIPopup.h"
#include "lobby/LobbyFeatures.h"
#include "lobby/UIHallWay.h"
#include "lobby/UIHallwayChange.h"
#include "lobby/UIQuestProgress.h"
#include "platform/Notifications.h"
#include "platform/backend/InProcessBackendPlatform.h"
#include "platform/sandbox/SandboxNotifications.h"
#include "platform/ui/Label.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "services/PushManager.h"
#include "story/UIHallwayReward.h"

namespace lobby_test {
namespace {

namespace fs = std::filesystem;
using kSTATE = UIQuestProgress::kSTATE;
constexpr int kLEAD = 6;
constexpr int kRUBY_SECONDS = 3;
constexpr int kRUBY_PRICE = 10;

const fs::path kTables = fs::path(OMBRELUNE_CONTENT_SOURCE_DIR) / "scripts";

// The sample value table with the short quest.
std::string ShortValues() {
  Json values = Json::parse(test_support::ReadText(kTables / "Scripts/VALUE.json"));
  for (auto& row : values) {
    if (row["INDEX"] == 20) row["VALUE"] = kLEAD;
    if (row["INDEX"] == 21) row["VALUE"] = kRUBY_SECONDS;
    if (row["INDEX"] == 22) row["VALUE"] = kRUBY_PRICE;
  }
  return values.dump();
}

class Hallway : public LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    // The same backend over the same store, reading the short quest.
    platform::SetBackend(nullptr);
    backend_.reset();
    platform::InProcessBackendOptions options;
    options.databasePath = DatabasePath();
    options.tableReader = [](const std::string& path) -> std::optional<std::string> {
      if (path == "Scripts/VALUE.json") return ShortValues();
      if (path.find("..") != std::string::npos) return std::nullopt;
      if (!fs::exists(kTables / path)) return std::nullopt;
      return test_support::ReadText(kTables / path);
    };
    backend_ = std::make_unique<platform::InProcessBackendPlatform>(options);
    platform::SetBackend(backend_.get());
  }
  void TearDown() override {
    lobby::LobbyFeatures::Clear();
    LobbyFixture::TearDown();
  }
  // A player past the prologue, with `fields` set.
  std::unique_ptr<Session> EnterWith(Json fields) {
    fields["LAST_EPISODE_INDEX"] = 3;
    auto s = EnterLobby(fields);
    if (s) TableManager::Instance().LoadTableText("Scripts/VALUE", ShortValues());
    return s;
  }
  UIHallWay* OpenHallway(Session& s) {
    s.Tap(Part("Features/Quest"));
    EXPECT_TRUE(s.StepUntil([] { return Showing<UIHallWay>() != nullptr; }, 10));
    s.Settle();
    return Showing<UIHallWay>();
  }
  static ui::Node* HallwayPart(const char* path) {
    return Showing<UIHallWay>()->GetNode()->Find(path);
  }
  static UIQuestProgress* Widget() { return Showing<UIHallWay>()->Progress(); }
  static std::string Label(ui::Node* node) { return node->GetComponent<ui::Label>()->Text(); }
};

TEST_F(Hallway, AQuestStartsCountsDownShortensForRubiesEndsAndPaysIntoTheRecord) {
  auto s = EnterWith({{"ITEM_LIST", {{"5001", 25}}}});
  ASSERT_TRUE(s);
  ASSERT_TRUE(OpenHallway(*s));
  EXPECT_EQ(Widget()->State(), kSTATE::Ready);
  const int32_t place = DataManager::Instance().m_GameData.QUEST.INDEX;
  EXPECT_FALSE(TableManager::Instance().GetQuestRewards(place).empty());
  // The reward list shows the place's rows.
  EXPECT_EQ(
      Showing<UIHallWay>()->GetNode()->Find("RewardAnchor/UIQuestReward/Slots")->Children().size(),
      TableManager::Instance().GetQuestRewards(place).size());

  s->Tap(HallwayPart("Buttons/Start"));
  ASSERT_TRUE(s->StepUntil([] { return Widget()->State() == kSTATE::Progressing; }, 10));
  EXPECT_EQ(Stored()["QUEST"]["INDEX"], place);
  const int64_t end = Stored()["QUEST"]["EDDT"].get<int64_t>();
  EXPECT_EQ(DataManager::Instance().m_GameData.QUEST.EDDT, end);
  const std::string before = Label(Widget()->GetNode()->Find("Status"));
  s->Settle(70);  // a second and more of the stepped clock
  EXPECT_NE(Label(Widget()->GetNode()->Find("Status")), before);
  EXPECT_LT(Widget()->RemainTime(), kLEAD - 1);

  s->Tap(HallwayPart("Buttons/Ruby"));
  ASSERT_TRUE(s->StepUntil([] { return Showing<UIPopup>() != nullptr; }, 10));
  s->Settle();
  s->Tap(Showing<UIPopup>()->GetNode()->Find("Frame/Confirm"));
  ASSERT_TRUE(s->StepUntil([&] { return Stored()["ITEM_LIST"]["5001"] == 25 - kRUBY_PRICE; }, 10));
  EXPECT_EQ(Stored()["USED_ITEM"]["5001"], kRUBY_PRICE);
  EXPECT_EQ(Stored()["QUEST"]["EDDT"], end - kRUBY_SECONDS * 1000);
  s->Settle();
  EXPECT_EQ(DataManager::Instance().Ruby(), 25 - kRUBY_PRICE);

  // Waited out; the screen turns to the collection by itself.
  ASSERT_TRUE(s->StepUntil([] { return Widget()->State() == kSTATE::Done; }, 30));
  EXPECT_TRUE(HallwayPart("Buttons/Start")->ActiveSelf());
  EXPECT_FALSE(HallwayPart("Buttons/Ruby")->ActiveSelf());
  const Json itemsBefore = Stored()["ITEM_LIST"];
  // The stepped clock runs ahead of the server's real one, which refuses a collection before
  // its own end time (the record unchanged); a later touch collects.
  for (int i = 0; i < 40 && !Showing<UIHallwayReward>(); ++i) {
    s->Tap(HallwayPart("Buttons/Start"));
    if (!s->StepUntil([] { return Showing<UIHallwayReward>() != nullptr; }, 1)) {
      EXPECT_EQ(Stored()["ITEM_LIST"], itemsBefore);
    }
  }
  ASSERT_NE(Showing<UIHallwayReward>(), nullptr);
  const Json stored = Stored();
  EXPECT_EQ(stored["QUEST"]["EDDT"], 0);
  // Exactly one item rose, by one of the place's rewards (doubled while an event runs).
  int risen = 0;
  for (const auto& [code, qty] : stored["ITEM_LIST"].items()) {
    const int64_t was = itemsBefore.value(code, Json(0)).get<int64_t>();
    if (qty.get<int64_t>() == was) continue;
    ++risen;
    bool offered = false;
    const int factor =
        TableManager::Instance().IsPossibleEvent(Ombrelune::EventActionData::kTYPE::Quest) ? 2 : 1;
    for (const auto& row : TableManager::Instance().GetQuestRewards(place))
      offered |= std::to_string(row.REWARD.ITEM_CODE) == code &&
                 qty.get<int64_t>() - was == int64_t(row.REWARD.QTY) * factor;
    EXPECT_TRUE(offered) << code;
    EXPECT_EQ(DataManager::Instance().GetItemCount(std::stoi(code)), qty.get<int64_t>());
  }
  EXPECT_EQ(risen, 1);
  s->Settle();
  EXPECT_EQ(Widget()->State(), kSTATE::Ready);
}

TEST_F(Hallway, AnAdvertisementShorteningLocksTheExchangeByAdvertisementToo) {
  // As the record stands after an advertisement shortening: the lock runs five minutes.
  auto s = EnterWith({{"QUEST", {{"INDEX", 301}, {"EDDT", 0}, {"AD_EDDT", 0}}}});
  ASSERT_TRUE(s);
  const int64_t lock = NetworkManager::Instance().GetCurrentUTCTime() + 300'000;
  DataManager::Instance().m_GameData.QUEST.AD_EDDT = lock;
  ASSERT_TRUE(OpenHallway(*s));
  s->Tap(HallwayPart("Buttons/Change"));
  ASSERT_TRUE(s->StepUntil([] { return Showing<UIHallwayChange>() != nullptr; }, 10));
  s->Settle();
  auto* popup = Showing<UIHallwayChange>();
  EXPECT_GE(popup->AdLock(), 298);
  EXPECT_EQ(Label(popup->GetNode()->Find("Frame/Ad/Label")).substr(0, 5), "04 : ");
  // Inside the lock the button only sounds: nothing is sent, the place stays.
  s->Tap(popup->GetNode()->Find("Frame/Ad"));
  s->Settle(60);
  EXPECT_EQ(Stored()["QUEST"]["INDEX"], 301);
  EXPECT_NE(Showing<UIHallwayChange>(), nullptr);
}

TEST_F(Hallway, LosingFocusDuringAQuestSchedulesItsNotificationAndComingBackRemovesIt) {
  auto s = EnterWith({{"QUEST", {{"INDEX", 301}, {"EDDT", 0}, {"AD_EDDT", 0}}}});
  ASSERT_TRUE(s);
  auto& notifications = platform::NotificationService();
  s->game.OnFocus(false);
  EXPECT_TRUE(notifications.List().empty());  // no quest under way
  s->game.OnFocus(true);

  auto& quest = DataManager::Instance().m_GameData.QUEST;
  quest.EDDT = NetworkManager::Instance().GetCurrentUTCTime() + 90'500;
  s->game.OnFocus(false);
  auto list = notifications.List();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, int(PushManager::kLOCAL_PUSH_ID::Hallway));
  EXPECT_EQ(list[0].title, "Ombrelune Academy");
  EXPECT_FALSE(list[0].delivered);
  // Whole seconds: 90.5 s left is 90 s from now on the device's clock.
  const int64_t deviceNow = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
  EXPECT_NEAR(double(list[0].fireAtMs - deviceNow), 90'000, 1'500);
  const Json record = Json::parse(test_support::ReadText(
      platform::Resources::Instance().DataDir() / platform::SandboxNotifications::kRECORD_FILE));
  ASSERT_EQ(record["notifications"].size(), 1u);
  EXPECT_EQ(record["channel"], "default");
  s->game.OnFocus(true);
  EXPECT_TRUE(notifications.List().empty());

  DataManager::Instance().GetConfigData().PUSH = false;
  s->game.OnFocus(false);
  EXPECT_TRUE(notifications.List().empty());
  s->game.OnFocus(true);
  DataManager::Instance().GetConfigData().PUSH = true;
}

}  // namespace
}  // namespace lobby_test
