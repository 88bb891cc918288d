/*
 * Shows the offerwall and pays out what the player earned there. ShowOfferwall either shows ready
 * content or requests it and leaves a flag, which OnEvent uses to show it on arrival. When the
 * content is dismissed, the balance is read, spent and handed to the reward callback.
 * initialization has to run first, as it sets the placement and the listener that drives these
 * steps.
 */
#include "services/TapjoyManager.h"

#include "frame/Engine.h"
#include "platform/Offerwall.h"
#include "platform/Settings.h"
#include "services/TapjoySetting.h"

using platform::OfferwallEvent;

const TapjoySetting& TapjoySetting::Instance() {
  // Read once, on first use; later changes to the settings have no effect in this process.
  static const TapjoySetting setting = [] {
    auto& s = platform::Settings::Instance();
    return TapjoySetting{s.GetString("tapjoy.placementNameOfAndroid"),
                         s.GetString("tapjoy.placementNameOfIOS")};
  }();
  return setting;
}

void TapjoyManager::initialization(const std::string& userId) {
  auto& offerwall = platform::OfferwallService();
  if (Tirvex::HasHost()) offerwall.AttachScene(&Tirvex::Scene());
  // Connected for this account even when connected before: a restart may sign in another one.
  offerwall.Connect(userId, {});
  offerwall.SetListener([this](OfferwallEvent event, const std::string&) { OnEvent(event); });
  m_Placement = TapjoySetting::Instance().m_PlacementNameOfAndroid;
}

void TapjoyManager::ShowOfferwall(RewardCallback rewardCallback) {
  auto& offerwall = platform::OfferwallService();
  // The content is drawn over the scene of now (a restart brings a new one).
  if (Tirvex::HasHost()) offerwall.AttachScene(&Tirvex::Scene());
  // The busy indicator goes on here and is switched off in OnEvent, when the content is shown, the
  // request fails or it brings nothing.
  OnConnect().Call(true);
  m_RewardCallback = std::move(rewardCallback);
  if (offerwall.IsContentReady(m_Placement)) {
    m_IsShowRequest = false;
    offerwall.ShowContent(m_Placement);
    return;
  }
  // Set before the request, so a ContentReady event raised during the call is not missed.
  m_IsShowRequest = true;
  offerwall.RequestContent(m_Placement);
}

void TapjoyManager::OnEvent(OfferwallEvent event) {
  auto& offerwall = platform::OfferwallService();
  switch (event) {
    case OfferwallEvent::ContentReady:
      // Content that arrives without a pending request is not shown; it waits for the next
      // ShowOfferwall.
      if (m_IsShowRequest) {
        m_IsShowRequest = false;
        offerwall.ShowContent(m_Placement);
      }
      break;
    case OfferwallEvent::ContentShown:
      OnConnect().Call(false);
      break;
    case OfferwallEvent::RequestFailure:
      m_IsShowRequest = false;
      OnConnect().Call(false);
      break;
    case OfferwallEvent::RequestSuccess:
      // A request that brings nothing to show would keep the busy indicator up for ever.
      if (m_IsShowRequest && !offerwall.IsContentReady(m_Placement)) {
        m_IsShowRequest = false;
        OnConnect().Call(false);
      }
      break;
    case OfferwallEvent::ContentDismissed:
      m_IsShowRequest = false;
      ClaimBalance();
      break;
  }
}

void TapjoyManager::ClaimBalance() {
  platform::OfferwallService().GetBalance([this](bool ok, int balance) {
    // With nothing earned the callback stays pending, and a later dismissal can still use it.
    if (!ok || balance <= 0 || !m_RewardCallback) return;
    // The balance is spent before the reward is given, so the same amount is not paid twice. A
    // balance of 30 is spent whole, and only then does the callback receive 30.
    platform::OfferwallService().Spend(balance, [this, balance](bool spent) {
      // Checked again because DisposeObject or another claim may have cleared the callback while
      // the spending was under way.
      if (!spent || !m_RewardCallback) return;
      RewardCallback callback = std::move(m_RewardCallback);
      // Cleared before the call, so a callback that opens the offerwall again keeps its new
      // registration.
      m_RewardCallback = nullptr;
      callback(balance);
    });
  });
}

void TapjoyManager::SetPrivacyPolicy(bool isUserConsent, bool isBelowConsentAge) {
  platform::OfferwallService().SetPrivacy(isUserConsent, isBelowConsentAge);
}

void TapjoyManager::DisposeObject() {
  // The listener captures this object, so it is detached before the state is reset.
  platform::OfferwallService().SetListener({});
  m_RewardCallback = nullptr;
  m_IsShowRequest = false;
}
