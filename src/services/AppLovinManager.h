#pragma once
// The game's advertisements: a banner at the bottom of the screen during stories,
// interstitials (between episodes, and the app-open advertisement) and rewarded videos, shown
// through the platform's mediation service.
//
// Players who own the advertisement removal (item 6000, AdsIgnore) see none: a rewarded video
// reports Rewarded at once and an interstitial closes at once. Otherwise one result callback of
// each kind is pending at a time (a new request replaces it); the busy indicator shows while a
// full-screen advertisement loads or plays (the OnConnect list), and one second after each
// result the next advertisement of that kind is loaded.
//
// The SDK key and the ad units are configuration (AppLovinSetting, settings section
// "appLovin"); an empty unit switches its kind off.
//
// A scene-object singleton of the second family. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "frame/ConnectionListeners.h"
#include "frame/SingletonSceneObject.h"

namespace platform {
class Ads;
enum class AdEvent;
}  // namespace platform

struct AppLovinSetting {
  std::string m_SdkKey;
  std::string m_AOSBannerPlacement;
  std::string m_AOSInterstitialPlacement;
  std::string m_AOSRewardedVideoPlacement;
  std::string m_IOSBannerPlacement;
  std::string m_IOSInterstitialPlacement;
  std::string m_IOSRewardedVideoPlacement;
  std::string m_AdmobAOSAppID;
  std::string m_AdmobIOSAppID;
  float m_RewardedVideoRevenue = 0;
  float m_InterstitialRevenue = 0;

  // Read once per process from the settings section "appLovin" (keys without "m_", first
  // letter lower case: "sdkKey", "aosBannerPlacement", ...), defaults to the sandbox's units.
  static const AppLovinSetting& Instance();
  static AppLovinSetting FromSettings();
};

class AppLovinManager : public Tirvex::NewSingletonSceneObject<AppLovinManager> {
 public:
  enum class kSTATE { None = 0, NotLoaded = 1, Rewarded = 2, Cancel = 3 };

  static constexpr const char* kIS_EVENT_NAME = "IS_Impression";
  static constexpr const char* kRV_EVENT_NAME = "RV_Impression";

  using RewardCallback = std::function<void(kSTATE state)>;
  using Action = std::function<void()>;

  std::function<void(kSTATE)> m_RewardedVideoCallback;
  Action m_InterstitialCloseCallback;
  bool m_IsAdsIgnore = false;
  bool m_IsShowBanner = false;

  // Starts the service: key, then banner, interstitial and rewarded loads once it answers.
  void Initialization() override;
  // Hides the banner, forgets AdsIgnore and stops listening to the service.
  void DisposeObject() override;

  // The busy indicator's list.
  static Tirvex::ConnectListeners& OnConnect() {
    return Tirvex::ConnectionSources().AppLovinManager;
  }

  // The consent flags the mediation passes on to its networks.
  void SetConsent(bool hasUserConsent, bool doNotSell, bool ageRestricted);
  void ShowBanner();
  void HideBanner();
  // UI points the shown banner takes at the bottom of the screen (0 while none shows).
  float BannerHeight() const;
  void ShowInterstitial(Action closeCallback, Action loadCallback = {});
  void ShowRewardedVideo(RewardCallback rewardCallback, Action loadCallback = {});
  bool IsReadyInterstitialAd() const;
  bool IsInitialized() const;

  // Listeners of "an interstitial has loaded" (the title screen's app-open advertisement).
  using ListenerId = uint64_t;
  ListenerId AddInterstitialAdLoadedEvent(std::function<void()> listener);
  void RemoveInterstitialAdLoadedEvent(ListenerId id);

  bool AdsIgnore() const { return m_IsAdsIgnore; }
  void SetAdsIgnore(bool ignore);
  void ShowDebugger();
  // Impression events for the social network's app-event log (set by its manager).
  void SetAppEventLogger(std::function<void(const std::string&)> logger) {
    m_AppEventLogger = std::move(logger);
  }
  void InAppEventTracking(const std::string& eventName, float revenue);

  // --- for tests and tools
  // The service in use (the platform's unless replaced); not owned.
  void SetService(platform::Ads* ads) { m_Ads = ads; }
  // Impression events reported so far.
  const std::vector<std::string>& Impressions() const { return m_Impressions; }

 private:
  platform::Ads& Ads();
  void OnAdEvent(platform::AdEvent event, const std::string& unitId);
  void LoadBanner();
  void LoadInterstitial();
  void LoadRewardedAd();
  void FinishRewarded(kSTATE state);
  void FinishInterstitial();
  const std::string& BannerUnit() const;
  const std::string& InterstitialUnit() const;
  const std::string& RewardedUnit() const;

  platform::Ads* m_Ads = nullptr;
  bool m_bInitialized = false;
  bool m_bListening = false;
  bool m_bWaitRewardedLoad = false;
  bool m_bWaitInterstitialLoad = false;
  std::function<void(const std::string&)> m_AppEventLogger;
  std::vector<std::string> m_Impressions;
  std::vector<std::pair<ListenerId, std::function<void()>>> m_InterstitialLoaded;
  ListenerId m_NextListener = 1;
};
