#pragma once
// A calendar date-time reading: year, month (1-12), day (1-31), hour, minute, second and
// millisecond, plus the clock it was read on (kind): the device's local time, UTC, or neither.
//
// Game times are integers of milliseconds since 1970-01-01 00:00. Two ways lead from such a
// number to a reading: as an instant (LocalFromEpoch / UtcFromEpoch: the C library's
// localtime_r / gmtime_r, so daylight saving and every time zone rule apply), or as a clock
// face with no zone shift (FromReading: 1970-01-01 00:00 plus the milliseconds). Back the same
// ways: EpochFromLocal (mktime, letting the C library decide daylight saving), EpochFromUtc and
// ReadingMilliseconds (timegm). A local reading that falls into a daylight-saving gap is
// normalised by mktime to the reading after the gap.
//
// Comparing and subtracting readings compares the clock faces and ignores the kind.
#include <compare>
#include <cstdint>
#include <string>

namespace Tirvex {

struct DateTime {
  enum class kKIND { Unspecified = 0, Utc = 1, Local = 2 };

  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  kKIND kind = kKIND::Unspecified;

  // --- from milliseconds since 1970-01-01 00:00
  static DateTime LocalFromEpoch(int64_t ms);
  static DateTime UtcFromEpoch(int64_t ms);
  static DateTime FromReading(int64_t ms, kKIND kind = kKIND::Unspecified);

  // --- back to milliseconds
  // The instant of this reading taken as local time.
  int64_t EpochFromLocal() const;
  // The instant of this reading taken as UTC; the same as the clock face's milliseconds.
  int64_t EpochFromUtc() const { return ReadingMilliseconds(); }
  int64_t ReadingMilliseconds() const;

  // The date part (midnight of the same day, same kind).
  DateTime Date() const { return {year, month, day, 0, 0, 0, 0, kind}; }
  // 0 = Sunday.
  int DayOfWeek() const;
  // "2024-03-31 02:30:00.000".
  std::string ToString() const;

  std::strong_ordering operator<=>(const DateTime& other) const {
    return ReadingMilliseconds() <=> other.ReadingMilliseconds();
  }
  bool operator==(const DateTime& other) const {
    return ReadingMilliseconds() == other.ReadingMilliseconds();
  }
};

}  // namespace Tirvex
