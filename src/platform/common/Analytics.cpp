#include "platform/Analytics.h"

#include <charconv>
#include <cmath>

#include "platform/Attribution.h"

namespace platform {

namespace {
Analytics* g_Analytics = nullptr;
Attribution* g_Attribution = nullptr;
}  // namespace

AnalyticsValue TypedAnalyticsValue(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (text.empty()) return text;
  int64_t whole = 0;
  if (auto [end, ec] = std::from_chars(first, last, whole); ec == std::errc() && end == last)
    return whole;
  // Only digits, one point, an exponent and a leading minus make a number ("inf", "nan" and
  // hexadecimal forms stay text).
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
      return text;
  double number = 0;
  if (auto [end, ec] = std::from_chars(first, last, number);
      ec == std::errc() && end == last && std::isfinite(number))
    return number;
  return text;
}

Analytics* AnalyticsService() {
  return g_Analytics;
}
void SetAnalyticsService(Analytics* analytics) {
  g_Analytics = analytics;
}
Attribution* AttributionService() {
  return g_Attribution;
}
void SetAttributionService(Attribution* attribution) {
  g_Attribution = attribution;
}

}  // namespace platform
