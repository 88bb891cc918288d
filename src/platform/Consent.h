#pragma once
// Privacy consent and the device services around it: the consent dialog of the advertising
// consent service, the online services start-up, and the device's country code.
#include <functional>
#include <string>

namespace platform {

struct ConsentState {
  bool required = false;  // the player's region asks for consent
  bool granted = false;
  bool doNotSell = false;
};

class Consent {
 public:
  virtual ~Consent() = default;
  // Fetches the consent information for this device.
  virtual void RequestInfo(std::function<void(bool ok, const ConsentState&)> done) = 0;
  // Shows the consent form when required; answers with the choice made.
  virtual void ShowForm(std::function<void(const ConsentState&)> done) = 0;
  virtual void Reset() = 0;
  // Starts the engine's online services (before anything that needs the network).
  virtual void StartOnlineServices(std::function<void(bool ok)> done) = 0;
  // Two-letter country code of the device ("KR", "US"); empty when unknown.
  virtual std::string CountryCode() const = 0;
};

}  // namespace platform
