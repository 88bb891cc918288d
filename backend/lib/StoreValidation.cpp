/*
 * Checks purchases, costumes and rewards that a client proposes against the shop tables and the
 * stored record, then merges the store keys of an accepted change. The client sends finished
 * totals; the checks work out from the table row what those must be, and refuse a disagreement
 * through Invalid and a record that does not allow the change now through NotNow. Store and
 * chapter purchases verify the receipt before limits or ownership and return early when the
 * transaction was granted before. CheckReceipt and CheckMail fill the ValidatedChange, and
 * ApplyStoreKey later takes the mail from it.
 */
#include "StoreValidation.h"

#include <algorithm>
#include <map>

#include "Mailbox.h"
#include "PlayerRecord.h"
#include "Refusal.h"
#include "StoreReceipt.h"
#include "ValidationSupport.h"

namespace backend {
namespace {

constexpr int kRuby = 5001;
constexpr int kPayCash = 1;
constexpr int kPayRuby = 2;
constexpr int kPayTwitter = 3;
constexpr int kPayFacebook = 4;
constexpr int kShopDlc = 1;
constexpr int64_t kDayMs = 86400000;

// The dates of local-scale times, by a UTC breakdown of the value.
int64_t Day(int64_t localMs) {
  // Rounds down, where plain division rounds towards zero and would put -1 into day 0. With the
  // shift, -1 and -86400000 both give day -1, and -86400001 gives day -2.
  return localMs >= 0 ? localMs / kDayMs : (localMs - kDayMs + 1) / kDayMs;
}

// code -> (stored, new) of an item map of the change; the generic rules already held.
std::map<int, std::pair<int64_t, int64_t>> Items(const Json& p, const char* key,
                                                 const ChangeContext& c) {
  std::map<int, std::pair<int64_t, int64_t>> items;
  auto it = p.find(key);
  // An absent map reads as no items, so a caller that needs an entry refuses it by size and one
  // that compares differences sees no change.
  if (it == p.end() || !it->is_object()) return items;
  for (const auto& [k, v] : it->items()) {
    int code = *ParseIntKey(k);
    items[code] = {PlayerRecord::ItemCount(c.record, key, code), *AsInt64(v)};
  }
  return items;
}

// Compares the log with the grant and cost the caller worked out. An expected 0 also accepts a
// missing or null member, so a purchase without an in-game price may leave out PAY_ITEM and
// PAY_ITEM_QTY; any other number must be present and equal.
void CheckLogEntry(const Json& log, int64_t getItem, int64_t getQty, int64_t payItem,
                   int64_t payQty) {
  auto is = [&](const char* key, int64_t want) {
    auto it = log.find(key);
    if (want == 0) return it == log.end() || it->is_null() || AsInt64(*it) == 0;
    return it != log.end() && AsInt64(*it) == want;
  };
  if (!is("GET_ITEM", getItem) || !is("GET_ITEM_QTY", getQty))
    Invalid("\"LOG\" does not record what the change grants");
  if (!is("PAY_ITEM", payItem) || !is("PAY_ITEM_QTY", payQty))
    Invalid("\"LOG\" does not record what the change costs");
}

// The one purchase a change announces: the product key as sent, the time on the player's local
// scale, and the transaction id, which must be empty for a ruby purchase.
struct PurchaseEntry {
  std::string pid;
  int64_t time = 0;
  std::string transactionId;
};

// "PURCHASE": {"<pid>": {"<time>": "<transaction id>"}}, one entry at the player's time.
PurchaseEntry ReadPurchase(const Json& p, const ChangeContext& c) {
  // A const lookup needs the key to exist, so RequireKeys has to run before this function.
  const Json& purchase = p["PURCHASE"];
  if (purchase.size() != 1 || !purchase.begin().value().is_object() ||
      purchase.begin().value().size() != 1)
    Invalid("\"PURCHASE\" must be {\"<product>\": {\"<time>\": \"<transaction>\"}}");
  PurchaseEntry e;
  e.pid = purchase.begin().key();
  const Json& entry = purchase.begin().value();
  auto time = ParseDecimal(entry.begin().key());
  // Requiring the product to parse as an integer key is what lets the callers dereference
  // ParseIntKey(e.pid) without a test.
  if (!ParseIntKey(e.pid) || !time || !entry.begin().value().is_string())
    Invalid("\"PURCHASE\" must be {\"<product>\": {\"<time>\": \"<transaction>\"}}");
  e.time = *time;
  e.transactionId = entry.begin().value().get<std::string>();
  CheckClientTime(e.time, c, "the purchase time");
  return e;
}

// The purchase times the record lists for a product.
std::vector<int64_t> StoredPurchases(const Json& record, const std::string& pid) {
  std::vector<int64_t> times;
  auto all = record.find("PURCHASE");
  if (all == record.end() || !all->is_object()) return times;
  auto product = all->find(pid);
  if (product == all->end() || !product->is_object()) return times;
  // Keys that are not decimal times are skipped and so do not count towards a limit.
  for (const auto& [time, transaction] : product->items())
    if (auto t = ParseDecimal(time)) times.push_back(*t);
  return times;
}

// A limit of 0 means no limit. The lifetime limit counts all stored times of the product, the
// daily one those on the player's current local date: with a daily limit of 2 and purchases today,
// today and yesterday, the daily count is 2 and a further purchase is refused.
void CheckLimits(const ShopRow& row, const std::string& pid, const ChangeContext& c) {
  auto times = StoredPurchases(c.record, pid);
  if (row.maxPurchase != 0 && int64_t(times.size()) >= row.maxPurchase)
    NotNow("product " + pid + " was bought as often as it may be");
  if (row.dailyMaxPurchase != 0) {
    const int64_t today = Day(c.localNowMs);
    auto count =
        std::count_if(times.begin(), times.end(), [&](int64_t t) { return Day(t) == today; });
    if (count >= row.dailyMaxPurchase) NotNow("product " + pid + " was bought as often today");
  }
}

// A mail record's reward as (code, quantity) pairs.
std::vector<std::pair<int64_t, int64_t>> RewardOf(const Json& mail) {
  // Order and duplicates are kept, because CheckMail compares this list with the row's items
  // position by position.
  std::vector<std::pair<int64_t, int64_t>> reward;
  auto it = mail.find("REWARD");
  if (it == mail.end() || !it->is_array()) Invalid("the purchase mail needs a \"REWARD\" list");
  for (const Json& item : *it) {
    auto code =
        item.is_object() && item.contains("ITEM_CODE") ? AsInt64(item["ITEM_CODE"]) : std::nullopt;
    auto qty = item.is_object() && item.contains("QTY") ? AsInt64(item["QTY"]) : std::nullopt;
    if (!code || !qty) Invalid("the purchase mail's reward lists {\"ITEM_CODE\", \"QTY\"}");
    reward.emplace_back(*code, *qty);
  }
  return reward;
}

// The delivery mail: the one the client announces must be the row's, and the server keeps
// its own.
void CheckMail(const Json& p, const ShopRow& row, const PurchaseEntry& e, const ChangeContext& c,
               ValidatedChange& out) {
  const Json& mail = p["MAIL"];
  // One number ties the mail to the purchase: the map key, MAIL_ID and out.mailId all equal the
  // purchase time.
  const std::string key = std::to_string(e.time);
  if (!mail.is_object() || mail.size() != 1 || mail.begin().key() != key ||
      !mail.begin().value().is_object())
    Invalid("\"MAIL\" must hold the purchase's one mail under the purchase time");
  const Json& m = mail.begin().value();
  if (!m.contains("MAIL_ID") || AsInt64(m["MAIL_ID"]) != e.time || !m.contains("TYPE") ||
      AsInt64(m["TYPE"]) != kMailInApp)
    Invalid("the purchase mail has the purchase time as id and type 1");
  auto tx = m.find("TRANSACTION_ID");
  if (tx == m.end() || !tx->is_string() || tx->get<std::string>() != e.transactionId)
    Invalid("the purchase mail names another transaction");
  std::vector<std::pair<int64_t, int64_t>> expected;
  for (const ItemQty& item : row.items) expected.emplace_back(item.code, item.qty);
  if (RewardOf(m) != expected)
    Invalid("the purchase mail's reward is not what product " + e.pid + " gives");
  // The id is the client's copy's: it must be free, so the mail lands under it.
  if (PlayerRecord::MapHasKey(c.record, "MAIL", key)) NotNow("the mail id is taken");
  // Built from the row and the checked purchase; members of the client's mail beyond those
  // compared above are neither refused nor passed on.
  out.mail.type = kMailInApp;
  out.mail.reward = row.items;
  out.mail.transactionId = e.transactionId;
  out.mailId = e.time;
}

// A subscription row also starts its daily rewards: until the purchase day plus UNTIL_DAYS + 1.
void CheckSubscription(const Json& p, const ShopRow& row, const PurchaseEntry& e) {
  if (row.untilDays == 0) {
    if (p.contains("DAILY_REWARD")) Invalid("product " + e.pid + " is no subscription");
    return;
  }
  const Json& daily = p.contains("DAILY_REWARD") ? p["DAILY_REWARD"] : Json();
  // With untilDays 30 the end lies 31 * 86400000 = 2678400000 ms after the purchase, and the
  // client must send exactly that. CheckDailyReward skips the purchase date and includes the end's
  // date, so a purchase on day 100 pays on days 101 to 131.
  const int64_t end = e.time + int64_t(row.untilDays + 1) * kDayMs;
  // Exactly two members are allowed, so OBTAIN_DT cannot come along; the merge in ApplyStoreKey
  // then keeps the last collection time when a subscription is bought again.
  if (!daily.is_object() || daily.size() != 2 || !daily.contains("PID") ||
      AsInt64(daily["PID"]) != row.aosId || !daily.contains("EDDT") ||
      AsInt64OrDecimal(daily["EDDT"]) != end)
    Invalid("a subscription sets \"DAILY_REWARD\" to its product and end");
}

// PAYLOAD must already be known to be a string, since get_ref throws on another type. The content
// is not compared with anything, only its length.
void CheckPayload(const Json& p) {
  const std::string& payload = p["PAYLOAD"].get_ref<const std::string&>();
  if (payload.empty() || payload.size() > 64) Invalid("\"PAYLOAD\" must be 1 to 64 characters");
}

// The receipt's signature, its product and transaction; then whose the transaction is.
// True when this player was granted it already.
bool CheckReceipt(const Json& p, const PurchaseEntry& e, const ChangeContext& c,
                  ValidatedChange& out) {
  const Json& r = p["RECEIPT"];
  if (!r.is_object() || r.size() != 2 || !r.contains("DATA") || !r["DATA"].is_string() ||
      !r.contains("SIGNATURE") || !r["SIGNATURE"].is_string())
    Invalid("\"RECEIPT\" must be {\"DATA\": <text>, \"SIGNATURE\": <text>}");
  std::string why;
  auto receipt = StoreReceipt::Verify(r["DATA"].get<std::string>(),
                                      r["SIGNATURE"].get<std::string>(), c.storePublicKey, &why);
  if (!receipt) Refuse(Status::PermissionDenied, why);
  // The signature shows that the store issued the receipt, not that it belongs to this change;
  // comparing product and transaction makes that link.
  if (receipt->productId != e.pid || receipt->transactionId != e.transactionId)
    Refuse(Status::PermissionDenied, "the receipt is for another purchase");
  if (receipt->purchaseState != 0) NotNow("the receipt's purchase is not paid");
  TransactionOwner owner =
      c.transactionOwner ? c.transactionOwner(e.transactionId) : TransactionOwner::None;
  if (owner == TransactionOwner::Other)
    Refuse(Status::PermissionDenied, "the transaction was granted to another player");
  // Set for a repeated transaction as well, so the caller learns the transaction and product
  // either way; alreadyGranted tells the two cases apart.
  out.transactionId = e.transactionId;
  out.transactionProduct = e.pid;
  out.alreadyGranted = owner == TransactionOwner::Self;
  return out.alreadyGranted;
}

}  // namespace

void CheckStorePurchase(const Json& p, const ChangeContext& c, ValidatedChange& out) {
  RequireKeys(p, {"LOG", "PURCHASE", "MAIL", "PAYLOAD", "RECEIPT"}, {"DAILY_REWARD"},
              "a store purchase");
  const GameTables& t = Tables(c);
  PurchaseEntry e = ReadPurchase(p, c);
  if (e.transactionId.empty()) Invalid("a store purchase names its transaction");
  // A store purchase names its row by aosId, whereas a ruby purchase names it by the row's code.
  // The log entry carries the row's code in both.
  const ShopRow* row = t.ShopByAosId(*ParseIntKey(e.pid));
  if (!row || row->payWay != kPayCash || row->type == kShopDlc)
    Invalid("product " + e.pid + " is not sold in the store this way");
  // This must precede the limits and the mail check: a repeated transaction could fail them
  // because of its own first grant, which counts as a purchase and may still hold the mail id. A
  // repeat leaves out.mail and out.mailId untouched. It still has to pass ReadPurchase, and with
  // it the test of the purchase time.
  if (CheckReceipt(p, e, c, out)) return;
  CheckLimits(*row, e.pid, c);
  CheckMail(p, *row, e, c, out);
  CheckSubscription(p, *row, e);
  CheckPayload(p);
  CheckLogEntry(p["LOG"], row->code, 1, 0, 0);
}

void CheckRubyPurchase(const Json& p, const ChangeContext& c, ValidatedChange& out) {
  RequireKeys(p, {"LOG", "PURCHASE", "MAIL", "PAYLOAD", "ITEM_LIST", "USED_ITEM"}, {"DAILY_REWARD"},
              "a purchase with rubies");
  const GameTables& t = Tables(c);
  PurchaseEntry e = ReadPurchase(p, c);
  // The empty id keeps the "PURCHASE" entry in the same shape as a store purchase, so both kinds
  // are counted by the same limit check.
  if (!e.transactionId.empty()) Invalid("a purchase with rubies has no store transaction");
  const ShopRow* row = t.ShopByCode(*ParseIntKey(e.pid));
  if (!row || row->payWay != kPayRuby || row->price <= 0)
    Invalid("shop row " + e.pid + " is not sold for rubies");
  auto items = Items(p, "ITEM_LIST", c);
  auto used = Items(p, "USED_ITEM", c);
  // Sizes and keys are tested first because operator[] on a std::map would insert a missing entry
  // as zeros instead of reporting it.
  if (items.size() != 1 || !items.count(kRuby) || used.size() != 1 || !used.count(kRuby))
    Invalid("a purchase with rubies changes only the rubies held and used");
  if (items[kRuby].first < row->price) NotNow("not enough rubies");
  // Both values are new totals, not differences: at a price of 100, with 250 held and 400 used so
  // far, the change must state 150 held and 500 used.
  if (items[kRuby].second != items[kRuby].first - row->price ||
      used[kRuby].second != used[kRuby].first + row->price)
    Invalid("a purchase with rubies costs " + std::to_string(row->price));
  CheckLimits(*row, e.pid, c);
  CheckMail(p, *row, e, c, out);
  CheckSubscription(p, *row, e);
  CheckPayload(p);
  CheckLogEntry(p["LOG"], row->code, 1, kRuby, row->price);
}

void CheckPurchaseDLC(const Json& p, const ChangeContext& c, ValidatedChange& out) {
  RequireKeys(p, {"LOG", "PURCHASE", "ITEM_LIST", "RECEIPT"}, {}, "a chapter purchase");
  const GameTables& t = Tables(c);
  PurchaseEntry e = ReadPurchase(p, c);
  if (e.transactionId.empty()) Invalid("a chapter purchase names its transaction");
  const int item = *ParseIntKey(e.pid);
  const ShopRow* row = t.ShopByAosId(item);
  // The number must be a chapter in the item table and also have a shop row of the chapter type;
  // either alone is refused.
  if (!t.IsChapterItem(item) || !row || row->type != kShopDlc)
    Invalid("product " + e.pid + " is no chapter");
  // A repeat returns before the ownership test below, which it would fail once the first grant has
  // put the chapter into the record.
  if (CheckReceipt(p, e, c, out)) return;
  auto items = Items(p, "ITEM_LIST", c);
  // The chapter goes straight into ITEM_LIST under its product number, with no mail. Its new total
  // must be 1, and the test for a stored 0 takes the place of purchase limits.
  if (items.size() != 1 || !items.count(item) || items[item].second != 1)
    Invalid("a chapter purchase owns the chapter, nothing else");
  if (items[item].first != 0) NotNow("chapter " + e.pid + " is owned already");
  CheckLogEntry(p["LOG"], item, 1, 0, 0);
}

void CheckBuyCostume(const Json& p, const ChangeContext& c, ValidatedChange&) {
  const GameTables& t = Tables(c);
  auto items = Items(p, "ITEM_LIST", c);
  const CostumeRow* costume = nullptr;
  // The costume has to be found before the key set can be checked, because the slot key that is
  // allowed depends on whether it is an accessory. If several changed codes are costumes, the
  // highest one is taken, as the map is sorted.
  for (const auto& [code, change] : items)
    if (t.Costume(code)) costume = t.Costume(code);
  if (!costume) Invalid("a costume purchase names a costume");
  const char* slot = costume->accessory ? "EQUIP_ACC_CODE" : "EQUIP_CLOTHES_CODE";
  RequireKeys(p, {"LOG", "ITEM_LIST", "USED_ITEM", slot}, {}, "a costume purchase");
  const ItemQty pay = costume->pay;
  // A costume priced in itself is excluded, since a single map entry could not show both the gain
  // of 1 and the payment.
  if (pay.code == 0 || pay.qty <= 0 || pay.code == costume->code)
    Invalid("costume " + std::to_string(costume->code) + " is not for sale");
  auto used = Items(p, "USED_ITEM", c);
  if (items.size() != 2 || !items.count(pay.code) || used.size() != 1 || !used.count(pay.code))
    Invalid("a costume purchase changes the costume and the currency it is paid in");
  if (items[costume->code].first != 0 || items[costume->code].second != 1)
    NotNow("costume " + std::to_string(costume->code) + " is owned already");
  if (items[pay.code].first < pay.qty) NotNow("not enough of item " + std::to_string(pay.code));
  // The price must leave the held total and enter the used total alike: a price of 30 turns 80
  // held and 10 used into 50 and 40.
  if (items[pay.code].second != items[pay.code].first - pay.qty ||
      used[pay.code].second != used[pay.code].first + pay.qty)
    Invalid("the costume costs " + std::to_string(pay.qty) + " of item " +
            std::to_string(pay.code));
  if (AsInt64(p[slot]) != costume->code) Invalid("a bought costume is worn at once");
  CheckLogEntry(p["LOG"], costume->code, 1, pay.code, pay.qty);
}

void CheckEquipAcc(const Json& p, const ChangeContext& c, ValidatedChange&) {
  // The value is dereferenced without a test, so the key must already be known to hold an integer.
  const int64_t code = *AsInt64(p["EQUIP_ACC_CODE"]);
  // Code 0 names no accessory and passes without a table or ownership check.
  if (code == 0) return;
  const CostumeRow* costume = Tables(c).Costume(int(code));
  if (!costume || !costume->accessory) Invalid("item " + std::to_string(code) + " is no accessory");
  if (PlayerRecord::ItemCount(c.record, "ITEM_LIST", int(code)) < 1)
    NotNow("accessory " + std::to_string(code) + " is not owned");
}

void CheckDailyReward(const Json& p, const ChangeContext& c, ValidatedChange&) {
  RequireKeys(p, {"LOG", "DAILY_REWARD"}, {"ITEM_LIST"}, "a daily reward");
  const GameTables& t = Tables(c);
  const Json& daily = p["DAILY_REWARD"];
  // Demanding OBTAIN_DT as the single member keeps the claim from altering the subscription's
  // product or end date.
  auto taken = daily.size() == 1 && daily.contains("OBTAIN_DT")
                   ? AsInt64OrDecimal(daily["OBTAIN_DT"])
                   : std::nullopt;
  if (!taken) Invalid("a daily reward sets only \"DAILY_REWARD.OBTAIN_DT\"");
  CheckClientTime(*taken, c, "\"DAILY_REWARD.OBTAIN_DT\"");
  const Json& stored = c.record.contains("DAILY_REWARD") ? c.record["DAILY_REWARD"] : Json();
  // Missing or unreadable stored members read as 0, which for OBTAIN_DT means that no reward was
  // taken yet.
  auto member = [&](const char* key) -> int64_t {
    if (!stored.is_object() || !stored.contains(key)) return 0;
    return AsInt64OrDecimal(stored[key]).value_or(0);
  };
  const ShopRow* row = t.ShopByAosId(int(member("PID")));
  if (!row || row->untilDays == 0) NotNow("the player has no subscription");
  // Days by date: the subscription pays every day up to and including its end's date.
  const int64_t today = Day(c.localNowMs);
  if (Day(member("EDDT")) < today) NotNow("the subscription has ended");
  // The purchase day itself is not one of the paid days.
  auto bought = StoredPurchases(c.record, std::to_string(row->aosId));
  if (bought.empty() || Day(*std::max_element(bought.begin(), bought.end())) >= today)
    NotNow("the subscription pays from the day after its purchase");
  // Dates are compared, not a span of 24 hours: a reward taken at 23:50 does not block one at
  // 00:10 on the next date.
  if (member("OBTAIN_DT") != 0 && Day(member("OBTAIN_DT")) >= today)
    NotNow("today's reward was taken");
  // ITEM_LIST holds one total per code, so the row's entries are summed first: two entries of 50
  // of one item must show as a single rise of 100. Items sent with an unchanged total are ignored,
  // while any other gain or loss breaks the equality.
  std::map<int, int64_t> expected;
  for (const ItemQty& item : row->dailyReward) expected[item.code] += item.qty;
  std::map<int, int64_t> got;
  for (const auto& [code, change] : Items(p, "ITEM_LIST", c))
    if (change.second != change.first) got[code] = change.second - change.first;
  if (got != expected) Invalid("the daily reward is not what the subscription gives");
  // The log names the subscription by its aosId here, not by row->code as in its purchase.
  CheckLogEntry(p["LOG"], row->aosId, 1, 0, 0);
}

void CheckSNSReward(const Json& p, const ChangeContext& c, ValidatedChange&) {
  // Only one of the two keys can pass: with both present the Facebook key is foreign to the set,
  // and with neither the required Facebook key is missing.
  const bool twitter = p.contains("TWITTER_FOLLOW");
  const char* key = twitter ? "TWITTER_FOLLOW" : "FACEBOOK_LIKE";
  RequireKeys(p, {key}, {"ITEM_LIST"}, "a follow or like reward");
  const GameTables& t = Tables(c);
  CheckClientTime(*AsInt64(p[key]), c, std::string("\"") + key + "\"");
  if (PlayerRecord::Int(c.record, key) != 0) NotNow("that reward was taken");
  const ShopRow* row = t.ShopByPayWay(twitter ? kPayTwitter : kPayFacebook);
  if (!row) NotNow("the shop gives no such reward");
  // Compared as in CheckDailyReward: gains summed per code, unchanged totals left out.
  std::map<int, int64_t> expected;
  for (const ItemQty& item : row->items) expected[item.code] += item.qty;
  std::map<int, int64_t> got;
  for (const auto& [code, change] : Items(p, "ITEM_LIST", c))
    if (change.second != change.first) got[code] = change.second - change.first;
  if (got != expected) Invalid("the reward is not what the shop row gives");
}

bool ApplyStoreKey(const std::string& key, const Json& value, const ValidatedChange& change,
                   Json& record) {
  if (key == "RECEIPT") return true;  // checked, never stored
  if (key == "PURCHASE") {
    Json& all = record[key];
    if (!all.is_object()) all = Json::object();
    for (const auto& [pid, entries] : value.items()) {
      Json& product = all[pid];
      if (!product.is_object()) product = Json::object();
      // Entries are added one by one so that earlier times stay; CheckLimits and CheckDailyReward
      // depend on that history.
      for (const auto& [time, transaction] : entries.items()) product[time] = transaction;
    }
    return true;
  }
  // A mailId of 0 means no server mail was built, so the key falls through to the final false and
  // is left to the caller.
  if (key == "MAIL" && change.mailId != 0) {
    PutMail(record, change.mail, change.mailId);
    return true;
  }
  if (key == "DAILY_REWARD") {
    Json& daily = record[key];
    if (!daily.is_object()) daily = Json{{"PID", 0}, {"EDDT", 0}, {"OBTAIN_DT", 0}};
    // Only the members sent are overwritten: a purchase sets PID and EDDT and keeps OBTAIN_DT, a
    // daily reward does the reverse.
    for (const auto& [k, v] : value.items()) daily[k] = AsInt64OrDecimal(v).value_or(0);
    return true;
  }
  return false;
}

}  // namespace backend
