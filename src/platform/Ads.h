#pragma once
// The advertisement mediation service: a banner, interstitials and rewarded videos, with the
// consent flags the mediation passes on.
//
// Every answer comes through the one listener, tagged with the ad unit it concerns, on the main
// thread: a unit's advertisement loaded or failed to load; a full-screen advertisement was
// shown (displayed), failed to show, was clicked, earned its reward (rewarded units), and was
// closed (hidden). A rewarded advertisement watched to the end reports Rewarded before Closed.
//
// The service draws over everything the game draws; AttachScene tells it where (the phone's
// SDK draws over the whole activity).
#include <functional>
#include <string>

namespace ui {
class Scene;
}

namespace platform {

enum class AdEvent { Loaded, LoadFailed, Shown, ShowFailed, Clicked, Rewarded, Closed };

class Ads {
 public:
  virtual ~Ads() = default;
  // `done` runs once, with whether the service can show advertisements.
  virtual void Initialize(const std::string& sdkKey, std::function<void(bool ok)> done) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SetConsent(bool hasUserConsent, bool doNotSell, bool ageRestricted) = 0;
  virtual void AttachScene(ui::Scene* scene) = 0;

  // The banner sits at the bottom centre on an opaque black strip. Loading starts when it is
  // first created; it reports Loaded once, shown or not.
  virtual void CreateBanner(const std::string& unitId) = 0;
  virtual void ShowBanner(const std::string& unitId) = 0;
  virtual void HideBanner(const std::string& unitId) = 0;
  // UI points at the bottom of the screen that the banner covers while it shows, else 0.
  virtual float BannerHeight() const { return 0; }

  virtual void LoadInterstitial(const std::string& unitId) = 0;
  virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
  virtual void ShowInterstitial(const std::string& unitId, const std::string& placement) = 0;
  virtual void LoadRewarded(const std::string& unitId) = 0;
  virtual bool IsRewardedReady(const std::string& unitId) const = 0;
  virtual void ShowRewarded(const std::string& unitId, const std::string& placement) = 0;

  // The mediation's own test screen, when it has one.
  virtual void ShowDebugger() {}

  // Every answer of the service, in order; null stops listening.
  virtual void SetListener(std::function<void(AdEvent event, const std::string& unitId)> listener) = 0;
};

// The service the game uses: the one installed with SetAdService, else the sandbox network
// (platform/sandbox/SandboxAds.h), made on first use.
Ads& AdService();
// Installs `ads` (null: the standard one again); the caller keeps it alive while installed.
void SetAdService(Ads* ads);

}  // namespace platform
