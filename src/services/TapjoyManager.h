#pragma once
// The offerwall (platform::OfferwallService()): its placement, shown on request, and the
// balance the player earned there, emptied after each visit and handed to whoever opened it
// (who claims it as rubies; the backend pays only what the offerwall's server credited).
//
// While a request runs the busy indicator is up (the "TapjoyManager" connection list): it
// comes down when the content shows, when the request fails, or when the request succeeds
// with nothing to show. A balance of 0 grants nothing and keeps the callback for the next
// visit. The balance is spent before the callback runs, and only a successful spend runs it,
// so a failed spend never pays twice.
#include <functional>
#include <string>

#include "frame/ConnectionListeners.h"
#include "frame/SingletonObject.h"

namespace platform {
enum class OfferwallEvent;
}

class TapjoyManager : public Tirvex::SingletonObject<TapjoyManager> {
 public:
  using RewardCallback = std::function<void(int amount)>;

  static Tirvex::ConnectListeners& OnConnect() { return Tirvex::ConnectionSources().TapjoyManager; }

  // Connects for the signed-in account, listens to the offerwall and creates the placement.
  void initialization(const std::string& userId);
  void ShowOfferwall(RewardCallback rewardCallback);
  void SetPrivacyPolicy(bool isUserConsent, bool isBelowConsentAge);
  void DisposeObject();

  const std::string& Placement() const { return m_Placement; }
  bool IsShowRequest() const { return m_IsShowRequest; }
  bool HasPendingReward() const { return static_cast<bool>(m_RewardCallback); }

 private:
  void OnEvent(platform::OfferwallEvent event);
  void ClaimBalance();

  std::string m_Placement;
  RewardCallback m_RewardCallback;
  bool m_IsShowRequest = false;
};
