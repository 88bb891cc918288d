/*
 * Copies the attribution app token from the settings and marks the manager started.
 */
#include "services/AdjustManager.h"

#include "platform/Settings.h"

void AdjustManager::Initialization() {
  m_AppToken = platform::Settings::Instance().GetString("attribution.appToken");
  m_Started = true;
}
