#pragma once
// The advertisement mediation service: a banner, interstitials and rewarded videos, with the
// consent flags the mediation passes on.
#include <functional>
#include <string>

namespace platform {

enum class AdEvent { Loaded, LoadFailed, Shown, ShowFailed, Rewarded, Closed };

class Ads {
 public:
  virtual ~Ads() = default;
  virtual void Initialize(const std::string& sdkKey, std::function<void(bool ok)> done) = 0;
  virtual void SetConsent(bool hasUserConsent, bool doNotSell, bool ageRestricted) = 0;
  virtual void ShowBanner(const std::string& unitId) = 0;
  virtual void HideBanner(const std::string& unitId) = 0;
  virtual void LoadInterstitial(const std::string& unitId) = 0;
  virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
  virtual void ShowInterstitial(const std::string& unitId, const std::string& placement) = 0;
  virtual void LoadRewarded(const std::string& unitId) = 0;
  virtual bool IsRewardedReady(const std::string& unitId) const = 0;
  virtual void ShowRewarded(const std::string& unitId, const std::string& placement) = 0;
  // Every answer of the service, in order.
  virtual void SetListener(std::function<void(AdEvent event, const std::string& unitId)> listener) = 0;
};

}  // namespace platform
