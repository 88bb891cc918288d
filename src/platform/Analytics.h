#pragma once
// The analytics services: the backend platform's analytics (events with typed parameters, a
// user id and the consent mode) and the social network's app-event log (events with a value,
// purchases with their price). Both are told of the same events by the game.
//
// The backend analytics types each parameter from its text (TypedAnalyticsValue): a whole
// 64-bit integer, else a finite decimal number, else the text itself. Only the complete text
// counts ("12abc" stays text), in the C locale, without spaces, signs other than a leading
// '-', "inf" or "nan".
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using AnalyticsValue = std::variant<int64_t, double, std::string>;
// Parameters as the game builds them: names and texts, in order.
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;
using TypedAnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

AnalyticsValue TypedAnalyticsValue(const std::string& text);

class Analytics {
 public:
  virtual ~Analytics() = default;

  // --- the backend platform's analytics
  // The consent mode for advertising storage and analytics storage.
  virtual void SetConsent(bool adStorageGranted, bool analyticsStorageGranted) = 0;
  // Empty: no user.
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void LogEvent(const std::string& name, const TypedAnalyticsParams& params) = 0;

  // --- the social network's app events
  virtual bool IsSocialInitialized() const = 0;
  virtual void LogAppEvent(const std::string& name, double value,
                           const AnalyticsParams& params) = 0;
  virtual void LogPurchase(double price, const std::string& currency,
                           const AnalyticsParams& params) = 0;
};

// The service the game uses: the one installed with SetAnalyticsService, else none (events are
// dropped).
Analytics* AnalyticsService();
// Installs `analytics` (null: none); the caller keeps it alive while installed.
void SetAnalyticsService(Analytics* analytics);

}  // namespace platform
