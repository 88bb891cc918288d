#pragma once
// A stand-in advertisement network that needs no account: it "fills" every request with a
// test advertisement drawn by the game's own UI toolkit, over everything else.
//
// - The banner is a black strip at the bottom of the screen with a "Test banner" caption.
// - A full-screen advertisement is a dark sheet with a caption and a countdown of
//   countdownSeconds; a close button ends it early. Watched to the end, a rewarded
//   advertisement reports Rewarded and then Closed; an interstitial reports Closed.
// - What happens is chosen per kind by the settings section "ads":
//     "rewarded":     "watched" (default) | "closed" (the viewer closes it halfway) |
//                     "notFilled" (loading fails) | "displayFailed" (showing fails)
//     "interstitial": "shown" (default) | "closed" | "notFilled" | "displayFailed"
//     "countdownSeconds": 3, "loadSeconds": 0.5, "initialize": true
// Loading and the countdown run on the scene's frame time, so the headless host's stepped
// clock drives them exactly; without an attached scene nothing loads until Tick is called.
#include <functional>
#include <map>
#include <string>

#include "platform/Ads.h"

namespace ui {
class Node;
class Label;
}  // namespace ui

namespace platform {

struct SandboxAdsOptions {
  std::string rewarded = "watched";
  std::string interstitial = "shown";
  float countdownSeconds = 3;
  float loadSeconds = 0.5f;
  bool initialize = true;
  // The "ads" section of the settings over the defaults above.
  static SandboxAdsOptions FromSettings();
};

class SandboxAds : public Ads {
 public:
  explicit SandboxAds(SandboxAdsOptions options = SandboxAdsOptions::FromSettings());
  ~SandboxAds() override;

  void Initialize(const std::string& sdkKey, std::function<void(bool ok)> done) override;
  bool IsInitialized() const override { return m_Initialized; }
  void SetConsent(bool hasUserConsent, bool doNotSell, bool ageRestricted) override;
  void AttachScene(ui::Scene* scene) override;

  void CreateBanner(const std::string& unitId) override;
  void ShowBanner(const std::string& unitId) override;
  void HideBanner(const std::string& unitId) override;

  void LoadInterstitial(const std::string& unitId) override;
  bool IsInterstitialReady(const std::string& unitId) const override;
  void ShowInterstitial(const std::string& unitId, const std::string& placement) override;
  void LoadRewarded(const std::string& unitId) override;
  bool IsRewardedReady(const std::string& unitId) const override;
  void ShowRewarded(const std::string& unitId, const std::string& placement) override;

  void SetListener(std::function<void(AdEvent, const std::string&)> listener) override {
    m_Listener = std::move(listener);
  }

  // Advances loading and the countdown (the attached scene calls it every frame).
  void Tick(float deltaSeconds);
  // The viewer's close button.
  void CloseAd();

  SandboxAdsOptions& Options() { return m_Options; }
  bool IsBannerShowing() const;
  float BannerHeight() const override;
  bool IsFullScreenShowing() const { return !m_ShowingUnit.empty(); }
  const std::string& ShowingUnit() const { return m_ShowingUnit; }
  float RemainingSeconds() const { return m_Remaining; }
  bool HasConsent() const { return m_Consent; }
  bool IsDoNotSell() const { return m_DoNotSell; }
  bool IsAgeRestricted() const { return m_AgeRestricted; }

 private:
  enum class Kind { Interstitial, Rewarded };
  struct Unit {
    Kind kind = Kind::Interstitial;
    bool loading = false;
    bool ready = false;
    float loadRemaining = 0;
  };
  void Load(const std::string& unitId, Kind kind);
  void Show(const std::string& unitId, Kind kind);
  void Finish(bool watched);
  void Emit(AdEvent event, const std::string& unitId);
  const std::string& Outcome(Kind kind) const;
  void BuildOverlay();
  void DestroyNodes();
  void UpdateCountdownLabel();

  SandboxAdsOptions m_Options;
  bool m_Initialized = false;
  bool m_Consent = false;
  bool m_DoNotSell = false;
  bool m_AgeRestricted = false;
  std::function<void(AdEvent, const std::string&)> m_Listener;
  std::map<std::string, Unit> m_Units;
  std::string m_BannerUnit;
  bool m_BannerCreated = false;
  bool m_BannerLoaded = false;
  bool m_BannerWanted = false;
  float m_BannerLoadRemaining = 0;

  std::string m_ShowingUnit;
  Kind m_ShowingKind = Kind::Interstitial;
  float m_Remaining = 0;
  float m_Elapsed = 0;

  ui::Scene* m_Scene = nullptr;
  ui::Node* m_Root = nullptr;  // our node at the scene root, carrying the frame driver
  ui::Node* m_Banner = nullptr;
  ui::Node* m_Overlay = nullptr;
  ui::Label* m_Countdown = nullptr;
};

}  // namespace platform
