// Purchases played from the lobby with the sandbox store and the reference backend, as a player
// does: a ruby pack is confirmed, arrives as a mail that opens by itself and is claimed, and the
// balance rises on both sides; the daily pass bought from its in-app offer pays nothing on its
// purchase day and pays the next day (the client and backend clocks moved a day); a chapter
// bought on the chapter screen plays from there and is recorded as cleared.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "../lobby/LobbySession.h"
#include "content/TableManager.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "lobby/LobbyFeatures.h"
#include "lobby/UIDLC.h"
#include "lobby/UIDLCTab.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "store/IAPManager.h"
#include "store/UIDailyRewardPopup.h"
#include "store/UIMailPopup.h"
#include "store/UIShop.h"
#include "store/UIShopSlot.h"
#include "story/StoryManager.h"
#include "story/UIAsset.h"

namespace lobby_test {
namespace {

constexpr int64_t kDay = 86'400'000;
constexpr const char* kDAILY_PASS = "17081";
constexpr int32_t kRUBY = 5001;

int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int64_t Held(const Json& record, int32_t code) {
  const Json& items = record["ITEM_LIST"];
  const std::string key = std::to_string(code);
  return items.contains(key) ? items[key].get<int64_t>() : 0;
}

class PurchaseFlow : public LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    // The same backend on a clock the test can move forward.
    platform::SetBackend(nullptr);
    backend_.reset();
    platform::InProcessBackendOptions options;
    options.databasePath = DatabasePath();
    options.clock = [this] { return SystemNow() + offset_; };
    backend_ = std::make_unique<platform::InProcessBackendPlatform>(options);
    platform::SetBackend(backend_.get());
  }
  void TearDown() override {
    lobby::LobbyFeatures::Clear();
    LobbyFixture::TearDown();
  }
  bool StoreReady(Session& s) {
    return s.StepUntil(
        [] { return IAPManager::Exists() && IAPManager::Instance().IsInitialized(); }, 30);
  }
  int64_t Rubies() const { return DataManager::Instance().GetItemCount(kRUBY); }
  std::string RubyLabel() {
    auto* bar = Tirvex::GameManager::Instance().GetObject<Tirvex::UIAsset>();
    ui::Node* n = bar ? bar->GetNode()->Find("Bar/Ruby/Count") : nullptr;
    auto* label = n ? n->GetComponent<ui::Label>() : nullptr;
    return label ? label->Text() : std::string();
  }
  // Claims the mail of the popup on show, waiting for the server's answer.
  void ClaimShownMail(Session& s) {
    UIMailPopup* popup = Showing<UIMailPopup>();
    ASSERT_NE(popup, nullptr);
    s.Settle(10);
    s.Tap(popup->GetNode()->Find("Frame/Confirm"));
    ASSERT_TRUE(s.StepUntil(
        [] {
          auto* shown = Showing<UIMailPopup>();
          return shown && shown->m_MailData.OBTAIN_DT != 0;
        },
        20));
    s.Settle(10);
  }

  int64_t offset_ = 0;
};

TEST_F(PurchaseFlow, ARubyPackIsConfirmedArrivesByMailAndItsClaimRaisesTheBalance) {
  auto s = EnterLobby(Json{{"LAST_EPISODE_INDEX", 3}});
  ASSERT_TRUE(s);
  ASSERT_TRUE(StoreReady(*s));
  // The ruby tab opens under the running in-app offer, which shows the store's price.
  UIShop::Open(UIShop::kNOTIFY::ShowRubyTab);
  ASSERT_TRUE(s->StepUntil([] { return Showing<UIEventPopup>() != nullptr; }, 10));
  s->Settle(10);
  UIEventPopup* offer = Showing<UIEventPopup>();
  ASSERT_TRUE(offer->m_CurrentData.has_value());
  EXPECT_EQ(offer->m_CurrentData->ACTION.VALUE, kDAILY_PASS);
  const std::string price = IAPManager::Instance().GetProductPriceString(kDAILY_PASS);
  EXPECT_FALSE(price.empty());
  EXPECT_EQ(offer->GetNode()->Find("Frame/Button/Label")->GetComponent<ui::Label>()->Text(), price);
  offer->OnEscapeEvent();
  s->Settle(10);
  UIShop* shop = Showing<UIShop>();
  ASSERT_NE(shop, nullptr);
  ASSERT_FALSE(shop->m_ListShopSlot.empty());

  const int64_t before = Rubies();
  const SHOP_DATA row = shop->m_ListShopSlot.front()->m_ShopData;
  s->Tap(shop->m_ListShopSlot.front()->GetNode());
  ASSERT_TRUE(s->StepUntil([] { return Showing<UIPopup>() != nullptr; }, 10)) << "no confirmation";
  s->Settle(10);
  s->Tap(Showing<UIPopup>()->GetNode()->Find("Frame/Confirm"));
  // The pack's mail opens by itself, read on the server too.
  ASSERT_TRUE(s->StepUntil([] { return Showing<UIMailPopup>() != nullptr; }, 20));
  s->Settle(10);
  const MAIL_DATA mail = Showing<UIMailPopup>()->m_MailData;
  EXPECT_EQ(mail.TYPE, 1);
  const Json stored = Stored()["MAIL"][std::to_string(mail.MAIL_ID)];
  ASSERT_TRUE(stored.is_object()) << Stored()["MAIL"].dump();
  EXPECT_NE(stored.value("OPEN_DT", Json(0)), Json(0)) << stored.dump();
  EXPECT_EQ(Rubies(), before) << "nothing before the claim";

  int64_t pack = 0;
  for (const auto& item : row.ITEM)
    if (item.ITEM_CODE == kRUBY) pack += item.QTY;
  ASSERT_GT(pack, 0);
  ASSERT_NO_FATAL_FAILURE(ClaimShownMail(*s));
  EXPECT_EQ(Rubies(), before + pack);
  EXPECT_EQ(Held(Stored(), kRUBY), before + pack);
  EXPECT_EQ(RubyLabel(), std::to_string(before + pack));
}

TEST_F(PurchaseFlow, TheDailyPassFromItsOfferPaysFromTheNextDay) {
  auto s = EnterLobby(Json{{"LAST_EPISODE_INDEX", 3}});
  ASSERT_TRUE(s);
  ASSERT_TRUE(StoreReady(*s));
  UIShop::Open(UIShop::kNOTIFY::ShowItemTab);
  ASSERT_TRUE(s->StepUntil([] { return Showing<UIEventPopup>() != nullptr; }, 10));
  s->Settle(10);
  s->Tap(Showing<UIEventPopup>()->GetNode()->Find("Frame/Button"));
  ASSERT_TRUE(s->StepUntil(
      [] {
        return DataManager::Instance().m_GameData.DAILY_REWARD.PID != 0 &&
               Showing<UIMailPopup>() != nullptr;
      },
      20));
  ASSERT_NO_FATAL_FAILURE(ClaimShownMail(*s));
  EXPECT_TRUE(Stored()["DAILY_REWARD"].is_object());
  Showing<UIMailPopup>()->OnEscapeEvent();
  s->Settle(10);

  // On the purchase day the pass pays nothing.
  const SHOP_DATA* pass = TableManager::Instance().GetPidShopData(kDAILY_PASS);
  ASSERT_NE(pass, nullptr);
  int64_t daily = 0;
  for (const auto& item : pass->DAILY_REWARD)
    if (item.ITEM_CODE == kRUBY) daily += item.QTY;
  ASSERT_GT(daily, 0);
  const int64_t before = Held(Stored(), kRUBY);
  s.reset();

  // The next day, on both clocks: the game starts again and the pass pays once.
  offset_ = kDay;
  {
    backend_test::Store store(DatabasePath());
    store.Patch(uid_, Json{{"ATTENDANCE_DT", SystemNow() + offset_}});
  }
  s = StartAgain();
  ASSERT_TRUE(s);
  lobby::LobbyFeatures::Open(lobby::kFEATURE::DailyReward);
  ASSERT_TRUE(s->StepUntil([] { return Showing<UIDailyRewardPopup>() != nullptr; }, 10));
  s->Settle(10);
  auto* popup = Showing<UIDailyRewardPopup>();
  EXPECT_EQ(popup->m_SpriteOfButton->SpriteName(), "BTN_1_1");
  s->Tap(popup->GetNode()->Find("Frame/Button"));
  ASSERT_TRUE(
      s->StepUntil([] { return !DataManager::Instance().IsAvailableTodayDailyReward(); }, 20));
  s->Settle(10);
  EXPECT_EQ(Held(Stored(), kRUBY), before + daily);
  EXPECT_EQ(Rubies(), before + daily);
  EXPECT_NE(Stored()["DAILY_REWARD"].value("OBTAIN_DT", Json(0)), Json(0));
  EXPECT_EQ(popup->m_SpriteOfButton->SpriteName(), "BTN_1_2");
  // A second touch the same day sends nothing.
  s->Tap(popup->GetNode()->Find("Frame/Button"));
  s->Settle(30);
  EXPECT_EQ(Held(Stored(), kRUBY), before + daily);
}

TEST_F(PurchaseFlow, ABoughtChapterPlaysFromTheChapterScreen) {
  auto s = EnterLobby(Json{{"LAST_EPISODE_INDEX", 3}});
  ASSERT_TRUE(s);
  ASSERT_TRUE(StoreReady(*s));
  lobby::LobbyFeatures::Open(lobby::kFEATURE::DLC);
  ASSERT_TRUE(s->StepUntil([] { return Showing<UIDLC>() != nullptr; }, 10));
  s->Settle(10);
  UIDLC* dlc = Showing<UIDLC>();
  ASSERT_NE(dlc->m_Selected, nullptr);
  const DLCTableData chapter = dlc->m_Selected->m_Data;
  ASSERT_FALSE(UIDLC::IsOwned(chapter));
  // Not owned: the play button starts nothing.
  s->Tap(dlc->GetNode()->Find("Frame/Play"));
  s->Settle(10);
  EXPECT_FALSE(StoryManager::Instance().IsPlay());

  s->Tap(dlc->GetNode()->Find("Frame/Payment"));
  ASSERT_TRUE(s->StepUntil([&] { return UIDLC::IsOwned(chapter); }, 20));
  s->Settle(10);
  EXPECT_EQ(Held(Stored(), std::stoi(chapter.PID)), 1);
  s->Tap(Showing<UIDLC>()->GetNode()->Find("Frame/Play"));
  ASSERT_TRUE(s->StepUntil([] { return StoryManager::Instance().IsPlay(); }, 20));
  EXPECT_EQ(StoryManager::Instance().GetCurrentType(), kEPISODE_TYPE::DLC);

  // Touched through to its end, back in the lobby, recorded as cleared.
  const platform::Vec2 middle = s->host.Scene().UiToPixel({0, 0});
  ASSERT_TRUE(s->StepUntil(
      [&] {
        if (!StoryManager::Instance().IsPlay()) return true;
        s->host.GetInput().QueuePointer({0, platform::PointerPhase::Began, middle});
        s->host.GetInput().QueuePointer({0, platform::PointerPhase::Ended, middle});
        s->Settle(20);
        return false;
      },
      120));
  ASSERT_TRUE(s->StepUntil([] { return Showing<UILobby>() != nullptr; }, 30));
  ASSERT_TRUE(
      s->StepUntil([&] { return DataManager::Instance().HasClearDLC(chapter.STRING_TITLE); }, 20));
  EXPECT_TRUE(Stored()["DLC"].dump().find(std::to_string(chapter.STRING_TITLE)) !=
              std::string::npos)
      << Stored()["DLC"].dump();
}

}  // namespace
}  // namespace lobby_test
