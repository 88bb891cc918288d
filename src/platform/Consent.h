#pragma once
// Privacy consent and the device services around it: the advertising consent service with its
// form, the engine's online services start-up, and the device's country code.
//
// Answers come later, on the main thread, never from inside the call that asked.
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ConsentInfo {
  bool formRequired = false;  // the player's region asks for a consent form
  bool canRequestAds = true;  // what the stored consent allows
};

class Consent {
 public:
  virtual ~Consent() = default;
  // Updates the consent information for this device. `debugEea` pretends the device is in the
  // EEA for the listed test devices.
  virtual void RequestInfo(bool debugEea, const std::vector<std::string>& testDeviceIds,
                           std::function<void(bool ok, const ConsentInfo&)> done) = 0;
  // Shows the form when it is required and answers once it is dismissed: whether the form
  // failed, and whether ads may now be requested.
  virtual void ShowForm(std::function<void(bool formError, bool canRequestAds)> done) = 0;
  // Forgets the stored consent (test mode).
  virtual void Reset() = 0;
  // Starts the engine's online services (before anything that needs the network).
  virtual void StartOnlineServices(std::function<void(bool ok)> done) = 0;
  // Two-letter country code of the device as the device reports it; empty when unknown.
  virtual std::string CountryCode() const = 0;
};

// The service the game uses: the one installed with SetConsentService, else none (the
// consent information cannot be updated).
Consent* ConsentService();
void SetConsentService(Consent* consent);

}  // namespace platform
