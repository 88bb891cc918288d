/*
 * Forwards the user id, events and consent to the backend analytics, looking the service up on
 * each call so that one installed later is picked up.
 */
#include "services/AnalyticsManager.h"

#include "platform/Analytics.h"

void AnalyticsManager::SetUserID(const std::string& uuid) {
  if (auto* analytics = platform::AnalyticsService()) analytics->SetUserId(uuid);
}

void AnalyticsManager::LogEvent(const std::string& name) {
  if (auto* analytics = platform::AnalyticsService()) analytics->LogEvent(name, {});
}

void AnalyticsManager::SetAnalyticsConsent(bool isConsent) {
  if (auto* analytics = platform::AnalyticsService()) analytics->SetConsent(isConsent, isConsent);
}
