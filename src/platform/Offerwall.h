#pragma once
// An offerwall service: a placement whose content lists offers (install and play another app,
// ...), which the player completes outside the game; the service's server credits the game's
// backend for each completion, and the service keeps a virtual-currency balance that the game
// empties after each visit and claims as rubies. OfferwallService() is the sandbox
// (platform/sandbox/SandboxOfferwall.h) unless another one is installed.
#include <functional>
#include <string>

namespace ui {
class Scene;
}

namespace platform {

enum class OfferwallEvent {
  RequestSuccess,
  RequestFailure,
  ContentReady,
  ContentShown,
  ContentDismissed
};

class Offerwall {
 public:
  virtual ~Offerwall() = default;
  // Connects for the player `userId` (the backend's account, which the credits name).
  virtual void Connect(const std::string& userId, std::function<void(bool ok)> done) = 0;
  virtual bool IsConnected() const = 0;
  // The content of a placement: asked for, ready, shown (over everything else).
  virtual void RequestContent(const std::string& placement) = 0;
  virtual bool IsContentReady(const std::string& placement) const = 0;
  virtual void ShowContent(const std::string& placement) = 0;
  // Every event with its placement; on the main thread.
  virtual void SetListener(std::function<void(OfferwallEvent, const std::string&)> listener) = 0;
  // The balance earned so far; Spend takes an amount off once it has been claimed.
  virtual void GetBalance(std::function<void(bool ok, int amount)> done) = 0;
  virtual void Spend(int amount, std::function<void(bool ok)> done) = 0;
  virtual void SetPrivacy(bool userConsent, bool belowConsentAge) = 0;
  // Where the content is drawn; the game attaches its scene.
  virtual void AttachScene(ui::Scene* scene) = 0;
};

Offerwall& OfferwallService();
// Installs `service` (not owned); nullptr goes back to the sandbox.
void SetOfferwallService(Offerwall* service);

}  // namespace platform
