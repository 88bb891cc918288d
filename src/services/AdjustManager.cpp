/*
 * Passes purchases and named events to the attribution service, at once or through a queue that
 * Update empties at a fixed pace. Initialization has to read the settings before ApplyConsent,
 * which starts the service with the tokens held then.
 */
#include "services/AdjustManager.h"

#include "platform/Attribution.h"
#include "platform/Host.h"
#include "platform/Settings.h"

AdjustSetting AdjustSetting::FromSettings() {
  auto& s = platform::Settings::Instance();
  AdjustSetting setting;
  setting.m_AppToken = s.GetString("attribution.appToken");
  setting.m_RevenueToken = s.GetString("attribution.revenueToken");
  setting.m_IsSandboxMode = s.GetBool("attribution.sandboxMode", false);
  setting.m_IsDebugLog = s.GetBool("attribution.debugLog", false);
  return setting;
}

void AdjustManager::Initialization() {
  m_Setting = AdjustSetting::FromSettings();
}

void AdjustManager::DisposeObject() {
  m_QueueOfEvent.clear();
  Tirvex::SingletonSceneObject<AdjustManager>::DisposeObject();
}

void AdjustManager::ApplyConsent(bool limited) {
  platform::Attribution* service = platform::AttributionService();
  if (!service) return;
  // m_Started is set only when a service exists, so a call made without one leaves the start to a
  // later call.
  if (!m_Started) {
    m_Started = true;
    service->Start(m_Setting.m_AppToken, m_Setting.m_IsSandboxMode, m_Setting.m_IsDebugLog,
                   limited);
    return;
  }
  service->SetLimited(limited);
}

void AdjustManager::Revenue(const AdjustProduct& product, bool isImmediate) {
  // The filled PRODUCT, not the name, makes Send take the revenue route.
  AdjustEventData entry{kREVENUE, {}, product};
  if (isImmediate)
    Send(entry);
  else
    m_QueueOfEvent.push_back(std::move(entry));
}

void AdjustManager::Event(const std::string& name, const std::map<std::string, std::string>& params,
                          bool isImmediate) {
  AdjustEventData entry{name, params, std::nullopt};
  if (isImmediate)
    Send(entry);
  else
    m_QueueOfEvent.push_back(std::move(entry));
}

void AdjustManager::Update(const platform::FrameTime& time) {
  if (m_QueueOfEvent.empty()) return;
  m_Tick += time.unscaledDeltaTime;
  // At most one entry leaves per interval: with frames of 0.05 s the tick passes 0.166 on the
  // fourth frame, at 0.2, and starts again from zero.
  if (m_Tick < kLOG_INTERVAL_SEC) return;
  m_Tick = 0;
  AdjustEventData entry = std::move(m_QueueOfEvent.front());
  // The entry leaves the queue before Send, so one that Send drops is not tried again.
  m_QueueOfEvent.pop_front();
  Send(entry);
}

void AdjustManager::Send(const AdjustEventData& entry) {
  platform::Attribution* service = platform::AttributionService();
  // Nothing goes out before the player's consent is known.
  if (!service || !m_Started) return;
  if (entry.PRODUCT)
    service->TrackRevenue(m_Setting.m_RevenueToken, entry.PRODUCT->price, entry.PRODUCT->currency,
                          entry.PRODUCT->transactionId);
  else
    service->TrackEvent(entry.NAME, entry.ARGS);
}
