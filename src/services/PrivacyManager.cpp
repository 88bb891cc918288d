/*
 * Routes the consent check through a strategy object, which calls back into CheckConsentInfo on
 * the singleton. The caller's callback runs before CheckPrivacyConsent returns.
 */
#include "services/PrivacyManager.h"

#include "platform/Settings.h"

void PrivacyManager::Initialization() {
  m_IsTestModeOfGDPR = platform::Settings::Instance().GetBool("privacy.gdprTestMode", false);
  m_PrivacyStrategy = std::make_unique<PrivacyAndroid>();
}

void PrivacyManager::CheckPrivacyConsent(std::function<void()> callback) {
  // Creates the strategy if needed, so the check also works before Initialization.
  if (!m_PrivacyStrategy) m_PrivacyStrategy = std::make_unique<PrivacyAndroid>();
  m_PrivacyStrategy->CheckPrivacyPolicy(std::move(callback));
}

void PrivacyManager::SetPrivacyConsent() {
  if (m_PrivacyStrategy) m_PrivacyStrategy->SetPrivacyConsent();
}

void PrivacyManager::CheckConsentInfo(std::function<void()> callback) {
  // Runs before the answer is recorded and before the caller goes on.
  if (m_ActionOfPreConsent) m_ActionOfPreConsent();
  // No consent service is connected: the information update fails.
  m_ListOfIsPersonalAd.push_back(true);
  if (callback) callback();
}

bool PrivacyManager::IsPersonalAd() const {
  // One refusal outweighs all consents: true, true, false gives false.
  for (bool b : m_ListOfIsPersonalAd)
    if (!b) return false;
  return true;
}

void PrivacyAndroid::CheckPrivacyPolicy(std::function<void()> callback) {
  PrivacyManager::Instance().CheckConsentInfo(std::move(callback));
}
