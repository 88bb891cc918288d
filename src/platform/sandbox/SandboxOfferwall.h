#pragma once
// A stand-in offerwall that needs no account: its content is a sheet drawn by the game's own
// UI toolkit over everything else, listing the offers of the setting "offerwall.sandbox.offers"
// ([{"id": "...", "title": {"en": "...", "ko": "..."}, "reward": 30}], in the device's
// language). Completing an offer does what the offerwall's server does: it credits the game's
// backend by the signed server-to-server call (backend/OfferwallCredit.h, through
// platform::Backend()), and once the backend has taken the credit the player's balance rises by
// the offer's reward. Balances and completed offers are kept per player in the data folder
// ("sandbox-offerwall.json"), as the service's server keeps them.
//
// Settings "offerwall.sandbox.*": "content" "ready" (default) | "fail" (a request fails) |
// "empty" (a request succeeds with no content); "secret" (see SandboxOfferwallSecret).
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Offerwall.h"

namespace ui {
class Node;
}

namespace platform {

// The secret the sandbox offerwall signs its credits with: the setting
// "offerwall.sandbox.secret", else the environment's OMBRELUNE_OFFERWALL_SECRET, else a random
// one made once per data folder ("sandbox-offerwall-secret", 0600) that the in-process backend
// uses too. A backend server of its own needs the same secret ("BACKEND.OFFERWALL_SECRET").
// Never logged.
std::string SandboxOfferwallSecret();

class SandboxOfferwall : public Offerwall {
 public:
  struct Offer {
    std::string id, title;
    int reward = 0;
  };

  ~SandboxOfferwall() override;
  void Connect(const std::string& userId, std::function<void(bool ok)> done) override;
  bool IsConnected() const override { return !m_UserId.empty(); }
  void RequestContent(const std::string& placement) override;
  bool IsContentReady(const std::string& placement) const override;
  void ShowContent(const std::string& placement) override;
  void SetListener(std::function<void(OfferwallEvent, const std::string&)> listener) override {
    m_Listener = std::move(listener);
  }
  void GetBalance(std::function<void(bool ok, int amount)> done) override;
  void Spend(int amount, std::function<void(bool ok)> done) override;
  void SetPrivacy(bool userConsent, bool belowConsentAge) override {
    m_UserConsent = userConsent;
    m_BelowConsentAge = belowConsentAge;
  }
  void AttachScene(ui::Scene* scene) override;

  // --- the content's buttons (also for tests)
  // Completes offer `index` of the list: the credit goes to the backend.
  void CompleteOffer(size_t index);
  void Dismiss();
  // Runs the backend's answers on the main thread (the scene calls it every frame).
  void Tick();

  bool IsShowing() const { return m_Sheet != nullptr; }
  std::vector<Offer> Offers() const;
  bool IsCompleted(const std::string& offerId) const;
  bool HasUserConsent() const { return m_UserConsent; }
  bool IsBelowConsentAge() const { return m_BelowConsentAge; }

 private:
  void BuildSheet();
  void RefreshSheet();
  void DestroyNodes();
  void Emit(OfferwallEvent event, const std::string& placement);
  // The player's stored state: {"balance": n, "completed": [...]}.
  Json LoadState() const;
  void SaveState(const Json& state) const;

  std::string m_UserId;
  std::map<std::string, bool> m_Ready;  // by placement
  std::string m_ShowingPlacement;
  std::function<void(OfferwallEvent, const std::string&)> m_Listener;
  bool m_UserConsent = false, m_BelowConsentAge = false;
  ui::Scene* m_Scene = nullptr;
  ui::Node* m_Root = nullptr;
  ui::Node* m_Sheet = nullptr;
  // Offers whose credit is on its way.
  std::vector<std::string> m_Pending;
  // Answers from the backend's worker, run by Tick.
  std::mutex m_AnswerMutex;
  std::vector<std::function<void()>> m_Answers;
};

}  // namespace platform
