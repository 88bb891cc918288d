#pragma once
// Stand-in analytics, social app events and attribution: every event becomes one JSON line in a
// file of the data folder (settings "analytics.file", "analytics.jsonl" by default), tagged
// with its sink:
//   {"sink":"backend","name":...,"params":{...typed...},"userId":...,
//    "consent":{"adStorage":"granted"|"denied","analyticsStorage":...}}
//   {"sink":"social","name":...,"value":0,"params":{...}}
//   {"sink":"social_purchase","price":...,"currency":...,"params":{...}}
//   {"sink":"attribution","kind":"start"|"limit"|"event"|"revenue", ...}
// With "analytics.collectorUrl" set (empty by default), each line is also posted there as JSON;
// a failed post is logged once and loses nothing from the file.
#include <memory>
#include <string>

#include "platform/Analytics.h"
#include "platform/Attribution.h"
#include "platform/Json.h"

namespace platform {

class Host;
class Http;

class SandboxAnalytics : public Analytics, public Attribution {
 public:
  // `host` (may be null) carries the collector's posts; `filePath` is where lines go.
  SandboxAnalytics(Host* host, std::string filePath, std::string collectorUrl,
                   bool socialInitialized);
  ~SandboxAnalytics() override;

  // The settings' file name in the data folder, the collector and the social switch.
  static std::unique_ptr<SandboxAnalytics> FromSettings(Host* host);

  void SetConsent(bool adStorageGranted, bool analyticsStorageGranted) override;
  void SetUserId(const std::string& userId) override { m_UserId = userId; }
  void LogEvent(const std::string& name, const TypedAnalyticsParams& params) override;
  bool IsSocialInitialized() const override { return m_SocialInitialized; }
  void LogAppEvent(const std::string& name, double value, const AnalyticsParams& params) override;
  void LogPurchase(double price, const std::string& currency,
                   const AnalyticsParams& params) override;

  void Start(const std::string& appToken, bool sandbox, bool verbose, bool limited) override;
  bool IsStarted() const override { return m_AttributionStarted; }
  void SetLimited(bool limited) override;
  void TrackEvent(const std::string& token,
                  const std::map<std::string, std::string>& params) override;
  void TrackRevenue(const std::string& token, double amount, const std::string& currency,
                    const std::string& transactionId) override;

  const std::string& FilePath() const { return m_FilePath; }
  bool AdStorageGranted() const { return m_AdStorage; }
  bool AnalyticsStorageGranted() const { return m_AnalyticsStorage; }
  bool IsAttributionLimited() const { return m_Limited; }

 private:
  void Write(Json line);

  Host* m_Host;
  std::string m_FilePath;
  std::string m_CollectorUrl;
  std::unique_ptr<Http> m_Http;
  bool m_CollectorFailed = false;
  bool m_SocialInitialized;
  std::string m_UserId;
  bool m_AdStorage = false;
  bool m_AnalyticsStorage = false;
  bool m_AttributionStarted = false;
  bool m_Limited = true;
};

}  // namespace platform
