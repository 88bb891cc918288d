/*
 * Plays the consent service from its options, with a form on screen when the options say "ask".
 * RequestInfo reports whether a form is due, and ShowForm either settles the answer itself or
 * builds the form, whose buttons come back through SandboxConsentForm to Answer. The answer lives
 * in m_Answered and m_Allowed, which these methods share. Results go to the caller through Later,
 * which hands them to the host. The code also finds a country code and holds the pointer to the
 * installed consent service.
 */
#include "platform/sandbox/SandboxConsent.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/Host.h"
#include "platform/Settings.h"
#include "platform/ui/Component.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"

namespace platform {

namespace {

// Not owned, and null until SetConsentService is called. There is no fallback object, so users of
// ConsentService must expect null.
Consent* g_Consent = nullptr;

// Hands the form's buttons to the service; tells it when the scene drops the form.
class SandboxConsentForm : public ui::Behaviour {
 public:
  SandboxConsent* owner = nullptr;
  std::function<void()> onGone;
  ~SandboxConsentForm() override {
    if (onGone) onGone();
  }
  bool OnEvent(const char* name) override {
    std::string_view event(name);
    if (!owner || (event != "OnBtnAllow" && event != "OnBtnDeny")) return false;
    // Answer closes this very form and clears owner, so nothing of the form is used after the
    // call.
    owner->Answer(event == "OnBtnAllow");
    return true;
  }
};

// The two onClick names must match those OnEvent compares, or the buttons do nothing. The depth is
// one more than the full-screen ad's 1001.
const char* kFORM_TEMPLATE = R"({
 "name": "SandboxConsentForm",
 "panel": {"depth": 1002},
 "size": [2000, 3000],
 "sprite": {"atlas": "Common", "sprite": "white", "color": "#101018F2"},
 "collider": {},
 "children": [
  {"name": "Sheet", "size": [640, 620],
   "sprite": {"atlas": "Common", "sprite": "white", "color": "#FFFFFF"},
   "collider": {},
   "children": [
    {"name": "Title", "pos": [0, 240],
     "label": {"text": "Your privacy", "size": 36, "color": "#202030"}},
    {"name": "Text", "pos": [0, 60],
     "label": {"text": "This game and its advertising partners would like to use your device's identifiers to show you personalised advertisements and to measure them. You can change this later in the settings.",
               "size": 24, "width": 560, "align": "center", "color": "#404050"}},
    {"name": "Allow", "pos": [0, -140], "size": [460, 80],
     "sprite": {"atlas": "Common", "sprite": "white", "color": "#2F6FDB"},
     "collider": {}, "button": {"onClick": "OnBtnAllow"},
     "children": [{"name": "Label", "label": {"text": "Allow", "size": 28, "color": "#FFFFFF"}}]},
    {"name": "Deny", "pos": [0, -240], "size": [460, 80],
     "sprite": {"atlas": "Common", "sprite": "white", "color": "#E4E4EA"},
     "collider": {}, "button": {"onClick": "OnBtnDeny"},
     "children": [{"name": "Label", "label": {"text": "Do not allow", "size": 28, "color": "#202030"}}]}
   ]}
 ]
})";

}  // namespace

Consent* ConsentService() {
  return g_Consent;
}
void SetConsentService(Consent* consent) {
  g_Consent = consent;
}

// Returns the two-letter territory in upper case, or an empty string. "de_AT.UTF-8" has its
// underscore at 2 and its dot at 5, which leaves "AT"; "C" has no territory, and "es_419" is
// rejected for its length.
std::string CountryOfLocale(const std::string& locale) {
  // language[_TERRITORY][.codeset][@modifier]
  size_t underscore = locale.find('_');
  if (underscore == std::string::npos) return {};
  size_t end = locale.find_first_of(".@", underscore);
  std::string territory = locale.substr(
      underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
  if (territory.size() != 2) return {};
  for (char& c : territory) {
    // The cast matters: passing a negative char to isalpha or toupper is undefined.
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return territory;
}

SandboxConsentOptions SandboxConsentOptions::FromSettings() {
  SandboxConsentOptions o;
  auto& s = Settings::Instance();
  o.update = s.GetString("consent.update", o.update);
  o.formRequired = s.GetBool("consent.formRequired", o.formRequired);
  o.formAnswer = s.GetString("consent.formAnswer", o.formAnswer);
  o.countryCode = s.GetString("consent.countryCode", o.countryCode);
  return o;
}

SandboxConsent::SandboxConsent(Host& host, SandboxConsentOptions options)
    : m_Host(host), m_Options(std::move(options)) {}

// An open form would otherwise keep a pointer to this object after it is gone.
SandboxConsent::~SandboxConsent() {
  CloseForm();
}

void SandboxConsent::Later(std::function<void()> fn) {
  m_Host.Invoke(0, std::move(fn));
}

// The values are worked out now and captured by copy, so the callback needs nothing from this
// object. With a required form, an unanswered state gives (form due, no ads); after "allow" it
// gives (no form, ads), and after a denial neither. An "error" update reports ok as false but
// still fills in the info.
void SandboxConsent::RequestInfo(bool /*debugEea*/, const std::vector<std::string>& /*testIds*/,
                                 std::function<void(bool ok, const ConsentInfo&)> done) {
  bool ok = m_Options.update != "error";
  ConsentInfo info;
  info.formRequired = m_Options.formRequired && !m_Answered;
  info.canRequestAds = !m_Options.formRequired || (m_Answered && m_Allowed);
  Later([done = std::move(done), ok, info] {
    if (done) done(ok, info);
  });
}

void SandboxConsent::ShowForm(std::function<void(bool formError, bool canRequestAds)> done) {
  bool required = m_Options.formRequired && !m_Answered;
  // No form is drawn when none is due or when the options already hold the outcome.
  if (!required || m_Options.formAnswer != "ask") {
    bool error = required && m_Options.formAnswer == "error";
    // An error is not stored as an answer, so the form remains due and the next call goes through
    // the same choice. Any word other than "ask", "error" and "allow" counts as a denial.
    if (required && !error) {
      m_Answered = true;
      m_Allowed = m_Options.formAnswer == "allow";
    }
    bool allowed = !m_Options.formRequired || (m_Answered && m_Allowed);
    Later([done = std::move(done), error, allowed] {
      if (done) done(error, allowed);
    });
    return;
  }
  // If a form is already open it stays, and this callback replaces the earlier one.
  m_FormDone = std::move(done);
  if (m_Form) return;
  m_Form = ui::Template::InstantiateFromText(m_Host.Scene(), kFORM_TEMPLATE, "sandbox consent form",
                                             &m_Host.Scene().Root());
  if (!m_Form) {
    // No form to show is a form error.
    auto finish = std::move(m_FormDone);
    Later([finish] {
      if (finish) finish(true, false);
    });
    return;
  }
  auto* behaviour = m_Form->AddComponent<SandboxConsentForm>();
  behaviour->owner = this;
  // If the scene drops the form by itself, no answer is recorded, and a later ShowForm can build a
  // new one.
  behaviour->onGone = [this] { m_Form = nullptr; };
}

// The choice is stored and the form closed before the callback is handed on, so the caller finds
// the new state in place.
void SandboxConsent::Answer(bool allow) {
  m_Answered = true;
  m_Allowed = allow;
  CloseForm();
  auto finish = std::move(m_FormDone);
  // A moved-from std::function has no guaranteed state, so it is cleared explicitly.
  m_FormDone = nullptr;
  Later([finish, allow] {
    if (finish) finish(false, allow);
  });
}

void SandboxConsent::CloseForm() {
  if (!m_Form) return;
  if (auto* behaviour = m_Form->GetComponent<SandboxConsentForm>()) {
    // Disarmed first, so the form's destructor does not call back into this object, whenever the
    // scene deletes it.
    behaviour->owner = nullptr;
    behaviour->onGone = nullptr;
  }
  m_Host.Scene().Destroy(m_Form);
  m_Form = nullptr;
}

// Has nothing to start, so it reports success regardless of the consent given.
void SandboxConsent::StartOnlineServices(std::function<void(bool ok)> done) {
  Later([done = std::move(done)] {
    if (done) done(true);
  });
}

// A configured code wins and is returned unchecked. Otherwise the first variable that is set and
// not empty decides, even if it names no territory: LC_ALL=C with LANG=de_DE gives an empty
// result.
std::string SandboxConsent::CountryCode() const {
  if (!m_Options.countryCode.empty()) return m_Options.countryCode;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return CountryOfLocale(value);
  }
  return {};
}

}  // namespace platform
