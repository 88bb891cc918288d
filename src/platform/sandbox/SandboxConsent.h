#pragma once
// A stand-in consent service with its own form: a full-screen sheet over everything the game
// draws, asking whether advertising may be personalised, with "Allow" and "Do not allow".
// What it answers is chosen by the settings section "consent":
//   "update":       "ok" (default) | "error" (the information update fails)
//   "formRequired": false (default) | true (the region asks for the form)
//   "formAnswer":   "ask" (default: the form shows and waits for the player) | "allow" |
//                   "deny" | "error" (answered at once, without showing it)
//   "countryCode":  the device's country ("kr", "US"); empty: the territory of LC_ALL,
//                   LC_MESSAGES or LANG ("ko_KR.UTF-8" is "KR")
// The stored answer lives in memory for the process, as the real service keeps it on the device
// between the update and the form. Online services start at once.
#include <functional>
#include <string>

#include "platform/Consent.h"

namespace ui {
class Node;
}

namespace platform {

class Host;

struct SandboxConsentOptions {
  std::string update = "ok";
  bool formRequired = false;
  std::string formAnswer = "ask";
  std::string countryCode;
  static SandboxConsentOptions FromSettings();
};

class SandboxConsent : public Consent {
 public:
  SandboxConsent(Host& host, SandboxConsentOptions options = SandboxConsentOptions::FromSettings());
  ~SandboxConsent() override;

  void RequestInfo(bool debugEea, const std::vector<std::string>& testDeviceIds,
                   std::function<void(bool ok, const ConsentInfo&)> done) override;
  void ShowForm(std::function<void(bool formError, bool canRequestAds)> done) override;
  void Reset() override { m_Answered = false; }
  void StartOnlineServices(std::function<void(bool ok)> done) override;
  std::string CountryCode() const override;

  SandboxConsentOptions& Options() { return m_Options; }
  bool IsFormShowing() const { return m_Form != nullptr; }
  // The form's buttons.
  void Answer(bool allow);

 private:
  void Later(std::function<void()> fn);
  void CloseForm();

  Host& m_Host;
  SandboxConsentOptions m_Options;
  bool m_Answered = false;
  bool m_Allowed = true;
  ui::Node* m_Form = nullptr;
  std::function<void(bool, bool)> m_FormDone;
};

// The country of a locale name ("ko_KR.UTF-8" → "KR"); empty when it names none.
std::string CountryOfLocale(const std::string& locale);

}  // namespace platform
