/*
 * Compares a client's hallway change with what the server derives from the stored quest, the
 * tables and the player's clock, and throws at the first disagreement. The stored EDDT carries the
 * state: 0 means no quest, a time after now means running, and any other time means ready to
 * collect. Each check settles the allowed keys first, because the later steps read them directly.
 * The checks leave the record alone; ApplyQuestChange merges the values afterwards and relies on a
 * check having accepted them.
 */
#include "QuestValidation.h"

#include <algorithm>
#include <map>
#include <string>

#include "PlayerRecord.h"
#include "Refusal.h"
#include "ValidationSupport.h"

namespace backend {
namespace {

constexpr int kRuby = 5001;
// The value-table rows of the hallway.
constexpr int kLeadSec = 20;
constexpr int kRubyReductionSec = 21;
constexpr int kRubyReductionPrice = 22;
constexpr int kAdReductionSec = 23;
constexpr int kChangePrice = 25;
constexpr int kChangeAdDelaySec = 26;
constexpr int kAdDelaySec = 50;

// The int64_t result lets callers turn seconds into milliseconds with `* 1000` in 64-bit
// arithmetic.
int64_t Value(const ChangeContext& c, int key) {
  return Tables(c).Value(key);
}

// A quest field as stored (numbers; decimal text of older records reads too); 0 when absent.
int64_t Stored(const ChangeContext& c, const char* key) {
  return AsInt64OrDecimal(Member(Member(c.record, "QUEST"), key)).value_or(0);
}

// A quest field of the change: a number or its decimal text.
int64_t Sent(const Json& p, const char* key) {
  auto v = AsInt64OrDecimal(Member(p["QUEST"], key));
  if (!v) Invalid("\"QUEST." + std::string(key) + "\" must be a whole number");
  return *v;
}

// The tolerance is inclusive on both sides. It serves times counted from now; an end moved by a
// shortening derives from a stored value and is compared exactly instead.
void CheckNear(int64_t t, int64_t expected, const std::string& what) {
  if (t < expected - ChangeValidator::kClockToleranceMs ||
      t > expected + ChangeValidator::kClockToleranceMs)
    Invalid(what + " must be " + Text(expected) + " on the player's clock");
}

void CheckPlace(const ChangeContext& c, int64_t place) {
  if (!Tables(c).Quest().IsPlace(place)) Invalid("there is no quest place " + Text(place));
}

// Item code -> new minus stored quantity.
std::map<int, int64_t> Changes(const Json& p, const ChangeContext& c, const char* map) {
  std::map<int, int64_t> changes;
  const Json& items = Member(p, map);
  if (items.is_null()) return changes;
  if (!items.is_object()) Invalid(std::string("\"") + map + "\" must be an object");
  for (const auto& [k, v] : items.items()) {
    const int code = *ParseIntKey(k);  // the generic checks read every key already
    const int64_t change = *AsInt64(v) - PlayerRecord::ItemCount(c.record, map, code);
    // Quantities equal to the stored ones drop out, so callers can compare or count the whole map.
    // An item stored as 50 and sent as 40 gives -10; sent as 50 it gives no entry.
    if (change != 0) changes[code] = change;
  }
  return changes;
}

// A field that is no whole number yields an empty optional, which equals no value and is refused.
// Log fields outside the list are not looked at.
void CheckLogFields(const Json& p, std::initializer_list<std::pair<const char*, int64_t>> fields) {
  const Json& log = Member(p, "LOG");
  if (!log.is_object()) Invalid("the change needs its \"LOG\"");
  for (const auto& [key, value] : fields)
    if (AsInt64(Member(log, key)) != value) Invalid("\"LOG\" does not record what the change does");
}

// Exactly `price` rubies go from the held ones to the used ones.
void CheckRubyPayment(const Json& p, const ChangeContext& c, int64_t price, const char* what) {
  const std::map<int, int64_t> paid{{kRuby, -price}};
  const std::map<int, int64_t> used{{kRuby, price}};
  // Comparing whole maps also refuses a change to any second item. At a price of 30, held rubies
  // going from 100 to 70 need used ones going from, say, 5 to 35. A price of zero or less refuses
  // the operation instead of making it free.
  if (price <= 0 || Changes(p, c, "ITEM_LIST") != paid || Changes(p, c, "USED_ITEM") != used)
    Invalid(std::string(what) + " costs " + Text(price) + " rubies");
  if (PlayerRecord::ItemCount(c.record, "ITEM_LIST", kRuby) < price) NotNow("not enough rubies");
}

// The rewarded-video completion count, raised by one.
void CheckAdCount(const Json& p, const ChangeContext& c) {
  const Json& ad = p["AD"];
  if (!ad.is_object() || ad.size() != 1 || !ad.contains("AD_COMPLETE_RV_COUNT"))
    Invalid("\"AD\" must raise \"AD_COMPLETE_RV_COUNT\"");
  const int64_t stored =
      AsInt64(Member(Member(c.record, "AD"), "AD_COMPLETE_RV_COUNT")).value_or(0);
  // A stored count of 4 accepts only 5, so once a change is stored, sending it again is refused.
  if (AsInt64(ad["AD_COMPLETE_RV_COUNT"]) != stored + 1)
    NotNow("\"AD_COMPLETE_RV_COUNT\" must rise by one");
}

// The advertisement lock of the last advertisement action has passed.
void CheckAdLock(const ChangeContext& c) {
  const int64_t lock = Stored(c, "AD_EDDT");
  // Adding 999 rounds the wait up to whole seconds: 1500 ms left reads as 2 s, and 1 ms as 1 s,
  // never 0. A missing lock is stored as 0 and passes.
  if (lock > c.localNowMs)
    NotNow("the next advertisement waits " + Text((lock - c.localNowMs + 999) / 1000) + " s");
}

// An end equal to now counts as ended here, and CheckEndQuest accepts that same moment, so a quest
// is either still open to shortening or ready to collect, not both.
void CheckRunning(const ChangeContext& c) {
  const int64_t end = Stored(c, "EDDT");
  if (end == 0) NotNow("no quest is running");
  if (end <= c.localNowMs) NotNow("the quest has ended already");
}

bool HasQuestWith(const Json& p, const char* key) {
  return p.contains("QUEST") && p["QUEST"].is_object() && p["QUEST"].contains(key);
}

}  // namespace

// Without a log entry this cannot be a shortening for rubies or a collected quest, which also send
// EDDT; without "AD" it cannot be a shortening for an advertisement.
bool IsQuestStart(const Json& p) {
  return HasQuestWith(p, "EDDT") && !p.contains("AD") && !p.contains("LOG");
}

// The missing EDDT separates this from IsQuestReductionByAd, so no change matches both.
bool IsQuestChangeByAd(const Json& p) {
  return HasQuestWith(p, "INDEX") && !HasQuestWith(p, "EDDT") && p.contains("AD");
}

bool IsQuestReductionByAd(const Json& p) {
  return HasQuestWith(p, "EDDT") && p.contains("AD");
}

void CheckStartQuest(const Json& p, const ChangeContext& c, ValidatedChange&) {
  RequireKeys(p, {"QUEST"}, {}, "a started quest");
  RequireKeys(p["QUEST"], {"EDDT", "AD_EDDT", "INDEX"}, {}, "a started quest's \"QUEST\"");
  // This also holds for a quest that has ended but is not collected: starting another would
  // overwrite its end and lose the reward.
  if (Stored(c, "EDDT") != 0) NotNow("a quest is under way already");
  const int64_t place = Sent(p, "INDEX");
  CheckPlace(c, place);
  // A place held already changes only by an exchange; a new player's first place is theirs.
  const int64_t stored = Stored(c, "INDEX");
  if (stored != 0 && place != stored)
    Invalid("the quest starts at the place held, " + Text(stored));
  // With the lock at 0, the first advertisement that shortens the quest need not wait for the one
  // that exchanged the place.
  if (Sent(p, "AD_EDDT") != 0) Invalid("a started quest clears the advertisement lock");
  // The end is counted from the server's view of now: a table value of 600 puts it 600000 ms
  // ahead, within the tolerance.
  CheckNear(Sent(p, "EDDT"), c.localNowMs + Value(c, kLeadSec) * 1000, "the quest's end");
}

void CheckChangeQuestPlace(const Json& p, const ChangeContext& c, ValidatedChange& out) {
  // The log entry decides how the exchange is paid, and so which keys must be there. Both ways
  // raise the advertisement count, which is why CheckAdCount stands outside the branches.
  const bool byRuby = p.contains("LOG");
  if (byRuby) {
    RequireKeys(p, {"QUEST", "AD", "LOG", "ITEM_LIST", "USED_ITEM"}, {}, "a place exchange");
    RequireKeys(p["QUEST"], {"INDEX"}, {}, "a place exchange's \"QUEST\"");
  } else {
    RequireKeys(p, {"QUEST", "AD"}, {}, "a place exchange for an advertisement");
    RequireKeys(p["QUEST"], {"INDEX", "AD_EDDT"}, {}, "a place exchange's \"QUEST\"");
  }
  if (Stored(c, "EDDT") != 0) NotNow("the place does not change while a quest is under way");
  const int64_t place = Sent(p, "INDEX");
  CheckPlace(c, place);
  if (place == Stored(c, "INDEX")) Invalid("an exchange goes to another place");
  CheckAdCount(p, c);
  if (byRuby) {
    const int64_t price = Value(c, kChangePrice);
    CheckRubyPayment(p, c, price, "a place exchange");
    CheckLogFields(
        p,
        {{"GET_ITEM", place}, {"GET_ITEM_QTY", 1}, {"PAY_ITEM", kRuby}, {"PAY_ITEM_QTY", price}});
  } else {
    // The stored lock must have run out before the new one is compared. An exchange for rubies
    // neither reads nor sends AD_EDDT, so its lock stays as stored.
    CheckAdLock(c);
    CheckNear(Sent(p, "AD_EDDT"), c.localNowMs + Value(c, kChangeAdDelaySec) * 1000,
              "the advertisement lock");
    out.watchedAd = true;
  }
}

void CheckReductionQuestByRuby(const Json& p, const ChangeContext& c, ValidatedChange&) {
  RequireKeys(p, {"QUEST", "LOG", "ITEM_LIST", "USED_ITEM"}, {}, "a quest shortened for rubies");
  RequireKeys(p["QUEST"], {"EDDT"}, {}, "a shortened quest's \"QUEST\"");
  CheckRunning(c);
  // The new end derives from the stored one, so it must match to the millisecond: a stored 1000000
  // and a table value of 60 give 940000. It may fall before now, and the quest can then be
  // collected at once.
  const int64_t end = Stored(c, "EDDT") - Value(c, kRubyReductionSec) * 1000;
  if (Sent(p, "EDDT") != end) Invalid("the quest's end moves to " + Text(end));
  const int64_t price = Value(c, kRubyReductionPrice);
  CheckRubyPayment(p, c, price, "shortening a quest");
  CheckLogFields(
      p, {{"GET_ITEM", 0}, {"GET_ITEM_QTY", 0}, {"PAY_ITEM", kRuby}, {"PAY_ITEM_QTY", price}});
}

void CheckReductionQuestByAd(const Json& p, const ChangeContext& c, ValidatedChange& out) {
  RequireKeys(p, {"QUEST", "AD"}, {}, "a quest shortened for an advertisement");
  RequireKeys(p["QUEST"], {"EDDT", "AD_EDDT"}, {}, "a shortened quest's \"QUEST\"");
  CheckRunning(c);
  CheckAdLock(c);
  // The end moves by an exact amount, as with rubies, while the new lock counts from now and gets
  // the tolerance.
  const int64_t end = Stored(c, "EDDT") - Value(c, kAdReductionSec) * 1000;
  if (Sent(p, "EDDT") != end) Invalid("the quest's end moves to " + Text(end));
  CheckNear(Sent(p, "AD_EDDT"), c.localNowMs + Value(c, kAdDelaySec) * 1000,
            "the advertisement lock");
  CheckAdCount(p, c);
  out.watchedAd = true;
}

void CheckEndQuest(const Json& p, const ChangeContext& c, ValidatedChange&) {
  RequireKeys(p, {"QUEST", "LOG", "ITEM_LIST", "HALLWAY_DATA"}, {}, "a collected quest");
  RequireKeys(p["QUEST"], {"INDEX", "AD_EDDT", "EDDT"}, {}, "a collected quest's \"QUEST\"");
  const int64_t end = Stored(c, "EDDT");
  if (end == 0) NotNow("no quest is under way");
  if (end > c.localNowMs)
    NotNow("the quest ends in " + Text((end - c.localNowMs + 999) / 1000) + " s");
  // Clearing the end is what stops a second collection: the next attempt finds EDDT at 0 and is
  // refused above.
  if (Sent(p, "EDDT") != 0 || Sent(p, "AD_EDDT") != 0)
    Invalid("a collected quest clears its end and the advertisement lock");
  // The sent place only has to exist; it becomes the stored one and so the place of the next
  // quest. The reward below is judged by the place stored until now.
  CheckPlace(c, Sent(p, "INDEX"));

  const auto changes = Changes(p, c, "ITEM_LIST");
  // One item may differ from the stored quantities, and it must rise.
  if (changes.size() != 1 || changes.begin()->second <= 0)
    Invalid("a collected quest grants one reward");
  const auto [code, qty] = *changes.begin();
  // The event counts at the moment of collecting, not at the quest's end.
  const bool doubled = Tables(c).Quest().IsQuestEvent(c.localNowMs);
  const auto rows = Tables(c).Quest().Rewards(Stored(c, "INDEX"));
  if (rows.empty()) NotNow("the stored place " + Text(Stored(c, "INDEX")) + " has no rewards");
  const bool offered = std::any_of(rows.begin(), rows.end(), [&](const QuestReward& r) {
    // A row of weight 0 is never granted. For a row of quantity 5, a rise of 5 always fits and 10
    // only during an event.
    return r.weight > 0 && r.code == code && (qty == r.qty || (doubled && qty == 2 * r.qty));
  });
  if (!offered)
    Invalid(Text(qty) + " of item " + Text(code) + " is no reward of place " +
            Text(Stored(c, "INDEX")));
  CheckLogFields(p, {{"GET_ITEM", code}, {"GET_ITEM_QTY", qty}});
}

void ApplyQuestChange(const Json& quest, Json& record) {
  Json& stored = record["QUEST"];
  // A record without a quest object gets all three fields as 0, so a partial change still leaves a
  // complete quest.
  if (!stored.is_object()) stored = Json{{"INDEX", 0}, {"EDDT", 0}, {"AD_EDDT", 0}};
  // Fields the change omits keep their stored values. The dereference has no test of its own, so
  // the values must have passed a check first.
  for (const auto& [key, value] : quest.items()) stored[key] = *AsInt64OrDecimal(value);
}

}  // namespace backend
