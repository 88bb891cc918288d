/*
 * Turns the consent answers into stored flags and the flags into one decision that is passed to
 * every service. CheckPrivacyConsent goes through the strategy to CheckConsentInfo, which records
 * an answer and then runs a callback that saves the flags, decides and applies. SetPrivacyConsent
 * skips the questions and applies what is stored now. The flags are read and written only through
 * the connected ConfigAccess, so that connection has to be made before the consent check for its
 * answers to be kept.
 */
#include "services/PrivacyManager.h"

#include "platform/Consent.h"
#include "platform/Settings.h"
#include "services/AdjustManager.h"
#include "services/AnalyticsManager.h"
#include "services/AppEventManager.h"
#include "services/AppLovinManager.h"
#include "services/TapjoyManager.h"

namespace {
PrivacyManager::ConfigAccess& Access() {
  // A function-local static is built on first use, so SetConfigAccess may run before the singleton
  // exists.
  static PrivacyManager::ConfigAccess access;
  return access;
}
}  // namespace

void PrivacyManager::SetConfigAccess(ConfigAccess access) {
  Access() = std::move(access);
}

PrivacyFlags PrivacyManager::ReadFlags() {
  // The defaults are the restrictive ones: personalAd is false and ageRestricted is true, which
  // Decide turns into no consent and limited attribution.
  return Access().read ? Access().read() : PrivacyFlags{};
}

void PrivacyManager::Initialization() {
  auto& settings = platform::Settings::Instance();
  m_IsTestModeOfGDPR = settings.GetBool("privacy.gdprTestMode", false);
  m_ListOfTestID = settings.GetStrings("privacy.testDeviceIds");
  m_PrivacyStrategy = std::make_unique<PrivacyAndroid>();
}

void PrivacyManager::CheckPrivacyConsent(std::function<void()> callback) {
  // Covers a call made before Initialization, which normally selects the strategy.
  if (!m_PrivacyStrategy) m_PrivacyStrategy = std::make_unique<PrivacyAndroid>();
  m_PrivacyStrategy->CheckPrivacyPolicy(std::move(callback));
}

void PrivacyManager::SetPrivacyConsent() {
  if (m_PrivacyStrategy) m_PrivacyStrategy->SetPrivacyConsent();
}

void PrivacyManager::CheckConsentInfo(std::function<void()> callback) {
  // Runs before the service is asked, and also when there is no consent service.
  if (m_ActionOfPreConsent) m_ActionOfPreConsent();
  platform::Consent* consent = platform::ConsentService();
  // Without an answer the player's earlier choice stands (off on a fresh installation).
  bool before = ReadFlags().personalAd;
  if (!consent) {
    AddPersonalAd(before);
    if (callback) callback();
    return;
  }
  if (m_IsTestModeOfGDPR) consent->Reset();
  // The answer may come after this function has returned, so the lambda holds its own copies of
  // the earlier choice and the callback. Each path adds exactly one answer before it runs the
  // callback, because the callback reads the list through IsPersonalAd.
  consent->RequestInfo(
      m_IsTestModeOfGDPR, m_ListOfTestID,
      [this, consent, before, callback](bool ok, const platform::ConsentInfo& info) {
        if (!ok) {
          AddPersonalAd(before);
          if (callback) callback();
          return;
        }
        // Without a required form, the service's own canRequestAds serves as the answer.
        if (!info.formRequired) {
          AddPersonalAd(info.canRequestAds);
          if (callback) callback();
          return;
        }
        consent->ShowForm([this, before, callback](bool error, bool canRequest) {
          AddPersonalAd(error ? before : canRequest);
          if (callback) callback();
        });
      });
}

bool PrivacyManager::IsPersonalAd() const {
  // The list starts with a single true, so it allows personalised ads until an answer refuses:
  // {true, false, true} gives false.
  for (bool b : m_ListOfIsPersonalAd)
    if (!b) return false;
  return true;
}

void PrivacyManager::SavePrivacyConsentData() {
  PrivacyFlags flags = ReadFlags();
  // The player's own refusal wins over the form: with consent given and refusedByPlayer set,
  // personalAd is saved as false and doNotSell as true.
  flags.personalAd = IsPersonalAd() && !flags.refusedByPlayer;
  flags.doNotSell = !flags.personalAd;
  if (Access().save) Access().save(flags);
}

void PrivacyManager::ConfirmAgeConsent(bool confirmed) {
  PrivacyFlags flags = ReadFlags();
  flags.ageRestricted = !confirmed;
  if (Access().save) Access().save(flags);
}

ConsentDecision PrivacyManager::Decide(const PrivacyFlags& flags) {
  ConsentDecision d;
  // The player record's do-not-sell overrides the stored flags, whatever the consent form
  // answered.
  if (flags.recordDoNotSell) {
    d.adUserConsent = false;
    d.adDoNotSell = true;
    d.adAgeRestricted = false;
    d.offerwallConsent = false;
    d.offerwallBelowConsentAge = false;
    d.analyticsGranted = false;
  } else {
    d.adUserConsent = flags.personalAd;
    d.adDoNotSell = flags.ageRestricted || flags.doNotSell;
    d.adAgeRestricted = flags.ageRestricted;
    d.offerwallConsent = flags.personalAd;
    d.offerwallBelowConsentAge = flags.ageRestricted;
    d.analyticsGranted = flags.personalAd;
  }
  // Attribution is free only with consent and without do-not-sell. With personalAd true, doNotSell
  // false and ageRestricted true, adDoNotSell becomes true and attribution is limited despite the
  // consent.
  d.attributionLimited = !d.adUserConsent || d.adDoNotSell;
  return d;
}

void PrivacyManager::Apply(const ConsentDecision& d) {
  PrivacyManager::Instance().m_LastDecision = d;
  AppLovinManager::Instance().SetConsent(d.adUserConsent, d.adDoNotSell, d.adAgeRestricted);
  TapjoyManager::Instance().SetPrivacyPolicy(d.offerwallConsent, d.offerwallBelowConsentAge);
  AnalyticsManager::SetAnalyticsConsent(d.analyticsGranted);
  AppEventManager::Instance().SetConsent(d.analyticsGranted);
  AdjustManager::Instance().ApplyConsent(d.attributionLimited);
}

void PrivacyAndroid::CheckPrivacyPolicy(std::function<void()> callback) {
  PrivacyManager::Instance().CheckConsentInfo([callback] {
    auto& privacy = PrivacyManager::Instance();
    // The age flag is saved first; SavePrivacyConsentData then reads the flags afresh and keeps
    // it. Decide has to come last, since it works on the stored result of both.
    privacy.ConfirmAgeConsent(true);
    privacy.SavePrivacyConsentData();
    // Known now: analytics and attribution need not wait for the sign-in.
    PrivacyManager::Apply(PrivacyManager::Decide(PrivacyManager::ReadFlags()));
    if (callback) callback();
  });
}

void PrivacyAndroid::SetPrivacyConsent() {
  PrivacyManager::Apply(PrivacyManager::Decide(PrivacyManager::ReadFlags()));
}
