/*
 * Loads and shows banners, interstitials and rewarded videos, and turns the ad service's events
 * into answers for the callers. A show request stores its callback and either shows a ready ad or
 * sets a wait flag and loads one. OnAdEvent shows the awaited ad once it is loaded, and
 * FinishInterstitial or FinishRewarded then answers the caller and schedules the next load. One
 * callback per kind is held, so a new request replaces a pending one. Initialization has to
 * succeed before requests reach the service.
 */
#include "services/AppLovinManager.h"

#include <utility>

#include "frame/Engine.h"
#include "platform/Ads.h"
#include "platform/Host.h"
#include "platform/Settings.h"

namespace {
// The pause before the next load, which also keeps failing loads from following each other without
// a break.
constexpr double kRELOAD_DELAY = 1.0;
}

AppLovinSetting AppLovinSetting::FromSettings() {
  auto& s = platform::Settings::Instance();
  AppLovinSetting o;
  o.m_SdkKey = s.GetString("appLovin.sdkKey", "");
  // The AOS placements have sandbox fallbacks. An empty unit switches its kind of ad off, because
  // the load and show methods test for it.
  o.m_AOSBannerPlacement = s.GetString("appLovin.aosBannerPlacement", "sandbox-banner");
  o.m_AOSInterstitialPlacement =
      s.GetString("appLovin.aosInterstitialPlacement", "sandbox-interstitial");
  o.m_AOSRewardedVideoPlacement =
      s.GetString("appLovin.aosRewardedVideoPlacement", "sandbox-rewarded");
  o.m_IOSBannerPlacement = s.GetString("appLovin.iosBannerPlacement", "");
  o.m_IOSInterstitialPlacement = s.GetString("appLovin.iosInterstitialPlacement", "");
  o.m_IOSRewardedVideoPlacement = s.GetString("appLovin.iosRewardedVideoPlacement", "");
  o.m_AdmobAOSAppID = s.GetString("appLovin.admobAosAppId", "");
  o.m_AdmobIOSAppID = s.GetString("appLovin.admobIosAppId", "");
  o.m_RewardedVideoRevenue = static_cast<float>(s.GetNumber("appLovin.rewardedVideoRevenue", 0));
  o.m_InterstitialRevenue = static_cast<float>(s.GetNumber("appLovin.interstitialRevenue", 0));
  return o;
}

const AppLovinSetting& AppLovinSetting::Instance() {
  // Settings are read once, at first use, so later changes have no effect in this run, and the
  // references the unit getters return stay valid.
  static const AppLovinSetting setting = FromSettings();
  return setting;
}

// A service given to the manager goes before the platform's. The const methods repeat this choice
// because they cannot call a non-const function.
platform::Ads& AppLovinManager::Ads() { return m_Ads ? *m_Ads : platform::AdService(); }

const std::string& AppLovinManager::BannerUnit() const {
  return AppLovinSetting::Instance().m_AOSBannerPlacement;
}
const std::string& AppLovinManager::InterstitialUnit() const {
  return AppLovinSetting::Instance().m_AOSInterstitialPlacement;
}
const std::string& AppLovinManager::RewardedUnit() const {
  return AppLovinSetting::Instance().m_AOSRewardedVideoPlacement;
}

void AppLovinManager::SetConsent(bool hasUserConsent, bool doNotSell, bool ageRestricted) {
  Ads().SetConsent(hasUserConsent, doNotSell, ageRestricted);
}

void AppLovinManager::Initialization() {
  auto& ads = Ads();
  if (Tirvex::HasHost()) ads.AttachScene(&Tirvex::Scene());
  ads.Initialize(AppLovinSetting::Instance().m_SdkKey, [this](bool ok) {
    m_bInitialized = ok;
    if (!ok) return;
    // Remembers that this manager installed the listener, so DisposeObject removes it only in that
    // case.
    m_bListening = true;
    Ads().SetListener(
        [this](platform::AdEvent event, const std::string& unit) { OnAdEvent(event, unit); });
    // The loads start after the listener is set, so even an answer given during the call reaches
    // OnAdEvent.
    LoadBanner();
    LoadInterstitial();
    LoadRewardedAd();
  });
}

void AppLovinManager::DisposeObject() {
  HideBanner();
  m_IsAdsIgnore = false;
  // The listener holds this object's address, so it must be gone before the object is. Callbacks
  // still pending are dropped without being called.
  if (m_bListening) Ads().SetListener(nullptr);
  m_bListening = false;
  m_RewardedVideoCallback = nullptr;
  m_InterstitialCloseCallback = nullptr;
  Tirvex::NewSingletonSceneObject<AppLovinManager>::DisposeObject();
}

bool AppLovinManager::IsInitialized() const {
  return m_bInitialized && (m_Ads ? m_Ads->IsInitialized() : platform::AdService().IsInitialized());
}

// --- banner

void AppLovinManager::LoadBanner() {
  if (BannerUnit().empty()) return;
  Ads().CreateBanner(BannerUnit());
  // A banner is created ahead of need and stays hidden until ShowBanner asks for it.
  if (!m_IsShowBanner) Ads().HideBanner(BannerUnit());
}

void AppLovinManager::ShowBanner() {
  // A request refused here is not remembered, so it has to be made again once the manager is
  // initialized.
  if (m_IsAdsIgnore || !IsInitialized() || BannerUnit().empty()) return;
  m_IsShowBanner = true;
  Ads().ShowBanner(BannerUnit());
}

void AppLovinManager::HideBanner() {
  if (m_IsAdsIgnore || !IsInitialized() || BannerUnit().empty()) return;
  m_IsShowBanner = false;
  Ads().HideBanner(BannerUnit());
}

float AppLovinManager::BannerHeight() const {
  return (m_Ads ? *m_Ads : platform::AdService()).BannerHeight();
}

// --- interstitial

void AppLovinManager::LoadInterstitial() {
  if (InterstitialUnit().empty() || Ads().IsInterstitialReady(InterstitialUnit())) return;
  Ads().LoadInterstitial(InterstitialUnit());
}

bool AppLovinManager::IsReadyInterstitialAd() const {
  if (!IsInitialized()) return false;
  auto& ads = m_Ads ? *m_Ads : platform::AdService();
  return ads.IsInterstitialReady(InterstitialUnit());
}

void AppLovinManager::ShowInterstitial(Action closeCallback, Action loadCallback) {
  if (m_IsAdsIgnore || !IsInitialized() || InterstitialUnit().empty()) {
    // The caller continues from its close callback, so it is called at once when no ad can be
    // shown.
    if (closeCallback) closeCallback();
    return;
  }
  // Stored before the ad is shown, because the event that ends the ad takes the callback from
  // here.
  m_InterstitialCloseCallback = std::move(closeCallback);
  if (Ads().IsInterstitialReady(InterstitialUnit())) {
    m_bWaitInterstitialLoad = false;
    Ads().ShowInterstitial(InterstitialUnit(), "");
    if (loadCallback) loadCallback();
    return;
  }
  // The matching false comes from FinishInterstitial, so the signal lasts through the loading and
  // the ad itself.
  OnConnect().Call(true);
  m_bWaitInterstitialLoad = true;
  Ads().LoadInterstitial(InterstitialUnit());
}

void AppLovinManager::FinishInterstitial() {
  m_bWaitInterstitialLoad = false;
  OnConnect().Call(false);
  // The member is emptied before the call, so the callback runs once and may itself start another
  // interstitial without its new callback being wiped.
  auto callback = std::move(m_InterstitialCloseCallback);
  m_InterstitialCloseCallback = nullptr;
  if (callback) callback();
  if (Tirvex::HasHost()) Tirvex::Host().Invoke(kRELOAD_DELAY, [] {
    // The manager may be gone when the delay ends, so the lambda captures nothing and asks Exists
    // first.
    if (Exists()) Instance().LoadInterstitial();
  });
}

AppLovinManager::ListenerId AppLovinManager::AddInterstitialAdLoadedEvent(
    std::function<void()> listener) {
  // Numbers only count up, so the id of a removed listener does not come to mean a later one.
  ListenerId id = m_NextListener++;
  m_InterstitialLoaded.emplace_back(id, std::move(listener));
  return id;
}

void AppLovinManager::RemoveInterstitialAdLoadedEvent(ListenerId id) {
  std::erase_if(m_InterstitialLoaded, [id](const auto& entry) { return entry.first == id; });
}

// --- rewarded video

void AppLovinManager::LoadRewardedAd() {
  if (RewardedUnit().empty() || Ads().IsRewardedReady(RewardedUnit())) return;
  Ads().LoadRewarded(RewardedUnit());
}

void AppLovinManager::ShowRewardedVideo(RewardCallback rewardCallback, Action loadCallback) {
  // With ads ignored the player gets the reward without a video. This test comes before the one
  // for readiness, so it also holds while the service is not initialized.
  if (m_IsAdsIgnore) {
    if (rewardCallback) rewardCallback(kSTATE::Rewarded);
    return;
  }
  if (!IsInitialized() || RewardedUnit().empty()) {
    if (rewardCallback) rewardCallback(kSTATE::NotLoaded);
    return;
  }
  OnConnect().Call(true);
  m_RewardedVideoCallback = std::move(rewardCallback);
  if (Ads().IsRewardedReady(RewardedUnit())) {
    m_bWaitRewardedLoad = false;
    // A rewarded impression is counted when the video is requested to show, here or in OnAdEvent
    // after a wait, whereas an interstitial is counted when it closes.
    m_Impressions.push_back(kRV_EVENT_NAME);
    InAppEventTracking(kRV_EVENT_NAME, AppLovinSetting::Instance().m_RewardedVideoRevenue);
    Ads().ShowRewarded(RewardedUnit(), "");
    if (loadCallback) loadCallback();
    return;
  }
  m_bWaitRewardedLoad = true;
  Ads().LoadRewarded(RewardedUnit());
}

// The first result settles the request: once Rewarded has emptied the callback, a following Closed
// has nothing left to answer.
void AppLovinManager::FinishRewarded(kSTATE state) {
  m_bWaitRewardedLoad = false;
  OnConnect().Call(false);
  auto callback = std::move(m_RewardedVideoCallback);
  m_RewardedVideoCallback = nullptr;
  if (callback) callback(state);
  if (Tirvex::HasHost()) Tirvex::Host().Invoke(kRELOAD_DELAY, [] {
    if (Exists()) Instance().LoadRewardedAd();
  });
}

// --- answers of the service

void AppLovinManager::OnAdEvent(platform::AdEvent event, const std::string& unit) {
  using platform::AdEvent;
  // The test for an empty unit keeps an event without a unit from matching a placement that is not
  // set.
  if (unit == RewardedUnit() && !unit.empty()) {
    switch (event) {
      case AdEvent::Loaded:
        // Background loads arrive here too; only a request still waiting makes the video start by
        // itself.
        if (m_bWaitRewardedLoad && m_RewardedVideoCallback) {
          m_bWaitRewardedLoad = false;
          m_Impressions.push_back(kRV_EVENT_NAME);
          InAppEventTracking(kRV_EVENT_NAME, AppLovinSetting::Instance().m_RewardedVideoRevenue);
          Ads().ShowRewarded(RewardedUnit(), "");
        }
        break;
      case AdEvent::LoadFailed:
      case AdEvent::ShowFailed:
        // Only a request that is waiting hears of it; a failed background load is retried.
        if (m_RewardedVideoCallback)
          FinishRewarded(kSTATE::NotLoaded);
        else if (Tirvex::HasHost())
          Tirvex::Host().Invoke(kRELOAD_DELAY, [] {
            if (Exists()) Instance().LoadRewardedAd();
          });
        break;
      case AdEvent::Rewarded:
        FinishRewarded(kSTATE::Rewarded);
        break;
      case AdEvent::Closed:
        // After a reward the callback is gone and the close only ends the overlay.
        if (m_RewardedVideoCallback) FinishRewarded(kSTATE::Cancel);
        break;
      case AdEvent::Shown:
      case AdEvent::Clicked:
        break;
    }
    return;
  }
  if (unit == InterstitialUnit() && !unit.empty()) {
    switch (event) {
      case AdEvent::Loaded: {
        auto listeners = m_InterstitialLoaded;  // a listener may remove itself
        // The loop runs over the copy, so a listener removed during this round is still called in
        // it.
        for (auto& [id, listener] : listeners)
          if (listener) listener();
        if (m_bWaitInterstitialLoad && m_InterstitialCloseCallback) {
          m_bWaitInterstitialLoad = false;
          Ads().ShowInterstitial(InterstitialUnit(), "");
        }
        break;
      }
      case AdEvent::Closed:
        m_Impressions.push_back(kIS_EVENT_NAME);
        InAppEventTracking(kIS_EVENT_NAME, AppLovinSetting::Instance().m_InterstitialRevenue);
        FinishInterstitial();
        break;
      case AdEvent::LoadFailed:
      case AdEvent::ShowFailed:
        // A failure ends the request like a close, so the caller is not left waiting. A failed
        // background load also passes here and gets its retry.
        FinishInterstitial();
        break;
      default:
        break;
    }
    return;
  }
  // A banner may finish loading after it was hidden, so it is hidden again.
  if (unit == BannerUnit() && event == AdEvent::Loaded && !m_IsShowBanner)
    Ads().HideBanner(BannerUnit());
}

void AppLovinManager::SetAdsIgnore(bool ignore) {
  // The banner is hidden directly and before the flag changes, since HideBanner does nothing while
  // ads are ignored. Switching the flag off does not bring the banner back; ShowBanner has to be
  // called again.
  if (ignore && !m_IsAdsIgnore && IsInitialized() && !BannerUnit().empty()) {
    m_IsShowBanner = false;
    Ads().HideBanner(BannerUnit());
  }
  m_IsAdsIgnore = ignore;
}

void AppLovinManager::ShowDebugger() {
  if (IsInitialized()) Ads().ShowDebugger();
}

void AppLovinManager::InAppEventTracking(const std::string& eventName, float /*revenue*/) {
  // Only the event name is passed on, and only when a logger is set.
  if (m_AppEventLogger) m_AppEventLogger(eventName);
}
