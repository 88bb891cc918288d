// The free-charging popup and the offerwall with the sample content, the sandbox offerwall and
// the reference backend: an offer completed in the offerwall credits the backend, closing the
// offerwall claims it once, and a request that brings nothing to show does not keep the busy
// indicator up.
#include <gtest/gtest.h>

#include "../lobby/LobbySession.h"
#include "frame/GameManager.h"
#include "frame/UINetworkProgress.h"
#include "lobby/LobbyFeatures.h"
#include "platform/Offerwall.h"
#include "platform/Settings.h"
#include "platform/sandbox/SandboxOfferwall.h"
#include "store/UIFreeChargingPopup.h"
#include "store/UIFreeChargingSlot.h"

namespace lobby_test {
namespace {

using Tirvex::GameManager;

class OfferwallClient : public LobbyFixture {
 protected:
  void TearDown() override {
    platform::Settings::Instance().Set("offerwall.sandbox.content", "ready");
    lobby::LobbyFeatures::Clear();
    LobbyFixture::TearDown();
  }
  static platform::SandboxOfferwall& Sandbox() {
    return dynamic_cast<platform::SandboxOfferwall&>(platform::OfferwallService());
  }
  UIFreeChargingPopup* OpenPopup(Session& s) {
    EXPECT_TRUE(lobby::LobbyFeatures::Open(lobby::kFEATURE::FreeCharging));
    s.Settle();
    return GameManager::Instance().GetObject<UIFreeChargingPopup>();
  }
  int64_t StoredRubies() { return Stored()["ITEM_LIST"].value("5001", 0); }
  int64_t Credits() {
    backend_test::Store store(DatabasePath());
    return store.Int("SELECT COALESCE(SUM(remaining), 0) FROM offerwall_credits WHERE uid = ?1",
                     uid_);
  }
};

TEST_F(OfferwallClient, ACompletedOfferIsCreditedAndClaimedOnce) {
  auto s = EnterLobby(Json{{"LAST_EPISODE_INDEX", 3}, {"ITEM_LIST", {{"5001", 0}}}});
  ASSERT_TRUE(s);
  UIFreeChargingPopup* popup = OpenPopup(*s);
  ASSERT_NE(popup, nullptr);
  // Only the offerwall: the cross-promotion offerwall is not initialized.
  ASSERT_EQ(popup->m_ListOfFreeChargingSlot.size(), 1u);
  EXPECT_EQ(popup->m_ListOfFreeChargingSlot[0]->m_Type, 1);
  popup->m_ListOfFreeChargingSlot[0]->OnBtn();
  ASSERT_TRUE(s->StepUntil([] { return Sandbox().IsShowing(); }, 5));
  const auto offers = Sandbox().Offers();
  ASSERT_FALSE(offers.empty());

  Sandbox().CompleteOffer(0);
  ASSERT_TRUE(s->StepUntil([&] { return Sandbox().IsCompleted(offers[0].id); }, 10));
  EXPECT_EQ(Credits(), offers[0].reward) << "the backend holds the credit";
  EXPECT_EQ(StoredRubies(), 0) << "nothing is paid before the claim";

  Sandbox().Dismiss();
  ASSERT_TRUE(s->StepUntil([&] { return StoredRubies() == offers[0].reward; }, 10));
  EXPECT_EQ(Credits(), 0);
  EXPECT_EQ(Stored()["OFFERWALL"]["OFFERWALL_COMPLETE_COUNT"], 1);

  // Another visit without a completed offer claims nothing.
  popup->m_ListOfFreeChargingSlot[0]->OnBtn();
  ASSERT_TRUE(s->StepUntil([] { return Sandbox().IsShowing(); }, 5));
  Sandbox().CompleteOffer(0);  // done already: nothing happens
  s->Settle();
  Sandbox().Dismiss();
  s->Settle(60);
  EXPECT_EQ(StoredRubies(), offers[0].reward);
}

TEST_F(OfferwallClient, ARequestWithoutContentLowersTheBusyIndicator) {
  auto s = EnterLobby(Json{{"LAST_EPISODE_INDEX", 3}});
  ASSERT_TRUE(s);
  platform::Settings::Instance().Set("offerwall.sandbox.content", "empty");
  UIFreeChargingPopup* popup = OpenPopup(*s);
  ASSERT_NE(popup, nullptr);
  popup->m_ListOfFreeChargingSlot[0]->OnBtn();
  s->Settle(30);
  EXPECT_FALSE(Sandbox().IsShowing());
  EXPECT_FALSE(GameManager::Instance().IsActive<UINetworkProgress>());
}

}  // namespace
}  // namespace lobby_test
