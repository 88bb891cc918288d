/*
 * Works out from the stored record and the value table what a daily or advertisement reward may
 * grant, and refuses a change that claims anything else. Both checks tie three things together: a
 * time stamp close to the player's clock, stored progress that permits the reward, and one item
 * whose rise matches the table and the log entry. They only read the record, so the new stamps and
 * counts must be stored before the next check for a repeat to be refused.
 */
#include "RewardValidation.h"

#include <algorithm>

#include "PlayerRecord.h"
#include "Refusal.h"
#include "ValidationSupport.h"

namespace backend {
namespace {

constexpr int kRuby = 5001;
constexpr int kHint = 3000;
constexpr int64_t kDayMs = 24LL * 3600 * 1000;
// Value-table rows.
constexpr int kFirstAttendance = 1;
constexpr int kDefaultAttendance = 2;
constexpr int kFirstAdAttendance = 3;
constexpr int kAdAttendance = 4;
constexpr int kAdsRewardRuby = 10;
constexpr int kDailyAdsCount = 11;
constexpr int kAdDelay = 50;

// A time the client stamped, as a number or its decimal text.
int64_t CheckTime(const Json& value, const ChangeContext& c, const std::string& what) {
  auto t = AsInt64OrDecimal(value);
  if (!t) Invalid(what + " is not the player's current time");
  CheckClientTime(*t, c, what);
  return *t;
}

// The one item an operation grants: its code and rise.
std::pair<int, int64_t> OneRise(const Json& p, const ChangeContext& c, const char* what) {
  const Json& items = p["ITEM_LIST"];
  if (!items.is_object() || items.size() != 1) Invalid(std::string(what) + " grants one item");
  // Key and quantity are dereferenced untested and must be readable by now. The rise can be zero
  // or negative; callers refuse that by comparing it with exact amounts.
  const int code = *ParseIntKey(items.begin().key());
  return {code,
          *AsInt64(items.begin().value()) - PlayerRecord::ItemCount(c.record, "ITEM_LIST", code)};
}

void CheckLogGrant(const Json& log, int code, int64_t qty) {
  if (AsInt64(log.value("GET_ITEM", Json())) != code ||
      AsInt64(log.value("GET_ITEM_QTY", Json())) != qty)
    Invalid("\"LOG\" does not record what the change grants");
}

// Days counted on the player's clock: a UTC breakdown of the local-scale time.
int64_t DayOf(int64_t localMs) {
  // Rounds down for negative times too: -1 gives day -1, while plain division would put it in day
  // 0 together with the first day after zero.
  return localMs >= 0 ? localMs / kDayMs : -((-localMs + kDayMs - 1) / kDayMs);
}

}  // namespace

void CheckAttendance(const Json& p, const ChangeContext& c) {
  RequireKeys(p, {"LOG", "ITEM_LIST", "ATTENDANCE_DT", "LIMITED_AD_VIEW"}, {}, "an attendance");
  const GameTables& t = Tables(c);
  const int64_t when = CheckTime(p["ATTENDANCE_DT"], c, "\"ATTENDANCE_DT\"");
  const int64_t last = PlayerRecord::Int(c.record, "ATTENDANCE_DT");
  // Day numbers are compared, not elapsed time: an attendance at 23:59 allows the next at 00:01. A
  // stored 0 means none was taken yet.
  if (last != 0 && DayOf(when) <= DayOf(last)) NotNow("the attendance of today was taken");
  // Setting the count to 0 reopens the shop's daily advertisements, which CheckAdReward limits by
  // this same field.
  if (AsInt64(p["LIMITED_AD_VIEW"]) != 0)
    Invalid("an attendance starts the day's advertisements over");
  auto [code, rise] = OneRise(p, c, "an attendance");
  // The stored stamp picks the pair of amounts, first or later; the rise must equal one of the two
  // exactly.
  const int plain = t.Value(last == 0 ? kFirstAttendance : kDefaultAttendance);
  const int withAd = t.Value(last == 0 ? kFirstAdAttendance : kAdAttendance);
  if (code != kRuby || (rise != plain && rise != withAd))
    Invalid("the attendance grants " + std::to_string(plain) + " or " + std::to_string(withAd) +
            " rubies");
  CheckLogGrant(p["LOG"], kRuby, rise);
}

void CheckAdReward(const Json& p, const ChangeContext& c) {
  RequireKeys(p, {"LOG", "ITEM_LIST", "AD"}, {"LIMITED_AD_VIEW", "HINT_AD_DT", "SHOP_AD_DT"},
              "an advertisement reward");
  const GameTables& t = Tables(c);
  const Json& ad = p["AD"];
  if (!ad.is_object() || ad.size() != 1 || !ad.contains("AD_COMPLETE_RV_COUNT"))
    Invalid("an advertisement reward counts one completed rewarded video");
  // The client raises its count before sending and keeps it raised when a call fails, so the
  // count may have moved on by more than one.
  auto count = AsInt64(ad["AD_COMPLETE_RV_COUNT"]);
  int64_t stored = 0;
  if (auto it = c.record.find("AD"); it != c.record.end() && it->is_object())
    stored = it->contains("AD_COMPLETE_RV_COUNT")
                 ? AsInt64((*it)["AD_COMPLETE_RV_COUNT"]).value_or(0)
                 : 0;
  // With 4 stored, 5 and 7 both pass and 4 does not, so a count already used earns nothing again.
  if (!count || *count <= stored || *count > ChangeValidator::kMaxQuantity)
    NotNow("\"AD_COMPLETE_RV_COUNT\" must rise");
  auto [code, rise] = OneRise(p, c, "an advertisement reward");
  // Widened before the multiplication, so the milliseconds cannot overflow an int.
  const int64_t pauseMs = int64_t(t.Value(kAdDelay)) * 1000;
  // Equal answers mean both stamps or neither. Past this line exactly one is present, so the else
  // branch can read SHOP_AD_DT directly.
  if (p.contains("HINT_AD_DT") == p.contains("SHOP_AD_DT"))
    Invalid("an advertisement reward is the hint's or the shop's");
  if (p.contains("HINT_AD_DT")) {
    if (p.contains("LIMITED_AD_VIEW")) Invalid("the hint's advertisement is not counted daily");
    const int64_t when = CheckTime(p["HINT_AD_DT"], c, "\"HINT_AD_DT\"");
    const int64_t last = PlayerRecord::Int(c.record, "HINT_AD_DT");
    // The pause runs from stamp to stamp and its last moment is free: with 30 s and a last stamp
    // of 100000, a stamp of 130000 passes.
    if (last != 0 && last + pauseMs > when) NotNow("the hint's advertisement is still paused");
    if (code != kHint || rise != 1) Invalid("the hint's advertisement grants one hint");
  } else {
    const int64_t when = CheckTime(p["SHOP_AD_DT"], c, "\"SHOP_AD_DT\"");
    const int64_t last = PlayerRecord::Int(c.record, "SHOP_AD_DT");
    if (last != 0 && last + pauseMs > when) NotNow("the shop's advertisement is still paused");
    const int64_t views = PlayerRecord::Int(c.record, "LIMITED_AD_VIEW");
    if (views >= t.Value(kDailyAdsCount)) NotNow("today's advertisements are used up");
    // With a daily count of 5, a stored 4 must be sent as 5, and a stored 5 was refused above.
    if (!p.contains("LIMITED_AD_VIEW") || AsInt64(p["LIMITED_AD_VIEW"]) != views + 1)
      Invalid("the shop's advertisement counts one view of today");
    if (code != kRuby || rise != t.Value(kAdsRewardRuby))
      Invalid("the shop's advertisement grants " + std::to_string(t.Value(kAdsRewardRuby)) +
              " rubies");
  }
  // Code and rise match the table by now, so the log is held to the granted amounts.
  CheckLogGrant(p["LOG"], code, rise);
}

}  // namespace backend
