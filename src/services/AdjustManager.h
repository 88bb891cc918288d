#pragma once
// Install attribution (platform::AttributionService()). Its settings are AdjustSetting (the
// "attribution" section: appToken, revenueToken, sandboxMode, debugLog; empty and off by
// default). The service starts only once the player's consent is known (ApplyConsent), limited
// when personalised advertising is refused or its sale is not allowed; purchases reach it
// through Revenue.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "frame/SingletonSceneObject.h"

struct AdjustSetting {
  std::string m_AppToken;
  bool m_IsSandboxMode = false;
  bool m_IsDebugLog = false;
  std::string m_RevenueToken;
  static AdjustSetting FromSettings();
};

// What a purchase reports: price, ISO currency and the store's transaction id.
struct AdjustProduct {
  double price = 0;
  std::string currency;
  std::string transactionId;
};

struct AdjustEventData {
  std::string NAME;
  std::map<std::string, std::string> ARGS;
  std::optional<AdjustProduct> PRODUCT;
};

class AdjustManager : public Tirvex::SingletonSceneObject<AdjustManager> {
 public:
  static constexpr const char* kREVENUE = "REVENUE";
  static constexpr float kLOG_INTERVAL_SEC = 0.166f;

  // Reads the settings; the service itself waits for ApplyConsent.
  void Initialization() override;
  void DisposeObject() override;
  void Update(const platform::FrameTime& time) override;

  // Starts the service the first time (limited or not), later only changes the limit.
  void ApplyConsent(bool limited);
  bool IsStarted() const { return m_Started; }

  // A granted purchase's revenue. needs IAPManager: its revenue listener calls this.
  void Revenue(const AdjustProduct& product, bool isImmediate = true);
  void Event(const std::string& name, const std::map<std::string, std::string>& params,
             bool isImmediate = true);

  const AdjustSetting& Setting() const { return m_Setting; }

 private:
  void Send(const AdjustEventData& entry);

  AdjustSetting m_Setting;
  std::deque<AdjustEventData> m_QueueOfEvent;
  float m_Tick = 0;
  bool m_Started = false;
};
