/*
 * Converts between millisecond counts and calendar fields through the C library's time functions.
 * Incoming counts are split into whole seconds and a millisecond remainder, and the way back
 * rebuilds the seconds and adds the remainder again. Comparison and weekday both rest on
 * ReadingMilliseconds, which applies no zone.
 */
#include "frame/DateTime.h"

#include <cstdio>
#include <ctime>

namespace Tirvex {

namespace {

constexpr int64_t kMsPerSecond = 1000;

// Floor division, so instants before 1970 read correctly.
int64_t FloorDiv(int64_t a, int64_t b) {
  // Division truncates toward zero, so a remainder with differing signs takes one off: -1 / 1000
  // is 0, corrected to -1.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

DateTime FromTm(const std::tm& tm, int millisecond, DateTime::kKIND kind) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,  tm.tm_hour,
          tm.tm_min,         tm.tm_sec,     millisecond, kind};
}

std::tm ToTm(const DateTime& dt) {
  std::tm tm{};
  tm.tm_year = dt.year - 1900;
  tm.tm_mon = dt.month - 1;
  tm.tm_mday = dt.day;
  tm.tm_hour = dt.hour;
  tm.tm_min = dt.minute;
  tm.tm_sec = dt.second;
  tm.tm_isdst = -1;
  return tm;
}

}  // namespace

DateTime DateTime::LocalFromEpoch(int64_t ms) {
  std::time_t seconds = static_cast<std::time_t>(FloorDiv(ms, kMsPerSecond));
  // Stays within 0 to 999 because the seconds were floored: -1 ms gives second -1 and millisecond
  // 999.
  int millisecond = static_cast<int>(ms - int64_t(seconds) * kMsPerSecond);
  // localtime_r need not look at TZ again; tzset makes a changed zone count.
  tzset();
  std::tm tm{};
  if (!localtime_r(&seconds, &tm)) return FromReading(ms, kKIND::Local);
  return FromTm(tm, millisecond, kKIND::Local);
}

DateTime DateTime::UtcFromEpoch(int64_t ms) {
  return FromReading(ms, kKIND::Utc);
}

DateTime DateTime::FromReading(int64_t ms, kKIND kind) {
  std::time_t seconds = static_cast<std::time_t>(FloorDiv(ms, kMsPerSecond));
  int millisecond = static_cast<int>(ms - int64_t(seconds) * kMsPerSecond);
  std::tm tm{};
  if (!gmtime_r(&seconds, &tm)) return DateTime{.kind = kind};
  return FromTm(tm, millisecond, kind);
}

int64_t DateTime::EpochFromLocal() const {
  std::tm tm = ToTm(*this);
  // mktime normalises its argument, which is a copy, so this reading stays unchanged.
  std::time_t seconds = std::mktime(&tm);
  return int64_t(seconds) * kMsPerSecond + millisecond;
}

int64_t DateTime::ReadingMilliseconds() const {
  std::tm tm = ToTm(*this);
  tm.tm_isdst = 0;
  std::time_t seconds = timegm(&tm);
  return int64_t(seconds) * kMsPerSecond + millisecond;
}

int DateTime::DayOfWeek() const {
  // Earlier days give negative counts, hence the second modulo below: day -1 gives 3, a Wednesday,
  // and day -5 gives -1, then 6, a Saturday.
  int64_t days = FloorDiv(Date().ReadingMilliseconds(), 86'400'000);
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

std::string DateTime::ToString() const {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, hour,
                minute, second, millisecond);
  return text;
}

}  // namespace Tirvex
