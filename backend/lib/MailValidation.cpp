/*
 * Checks the changes a player's client proposes to its mailbox, against the stored record and the
 * game tables, and applies them. IsMailOpen and IsMailRemoval classify a change that holds only
 * "MAIL", CheckMailChange judges both kinds, and CheckObtainMail judges a claim together with the
 * items and cards it grants. A claim is checked by bookkeeping: the item rises it asks for, minus
 * what the mail gives, must come to zero once box draws are accounted for. ApplyMailChange writes
 * without checking, so it has to run after the checks.
 */
#include "MailValidation.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "PlayerRecord.h"
#include "Refusal.h"
#include "ValidationSupport.h"

namespace backend {
namespace {

constexpr int kRuby = 5001;
// In a mail's reward these three codes are not granted as items; CheckObtainMail accounts for what
// comes out of them instead.
constexpr int kPuzzleBox = 9110;
constexpr int kGiftBox = 9111;
constexpr int kGiftSelectBox = 9112;
// A draw check needs one step per unit of the amount; an amount beyond this is refused.
constexpr int64_t kMaxDrawnAmount = 1000000;

// "<id>" or "<id>/<field>": the id and the field ("" when none).
std::pair<int64_t, std::string> MailPath(const std::string& key) {
  // "12/OPEN_DT" gives (12, "OPEN_DT") and "12" gives (12, ""). "12/" is refused, because a slash
  // must be followed by one of the two fields. ParseDecimal takes only canonical ids, so
  // std::to_string(id) later rebuilds the same key.
  auto slash = key.find('/');
  std::string id = key.substr(0, slash);
  std::string field = slash == std::string::npos ? "" : key.substr(slash + 1);
  auto value = id.size() <= 20 ? ParseDecimal(id) : std::nullopt;
  if (!value || (slash != std::string::npos && field != "OPEN_DT" && field != "OBTAIN_DT"))
    Invalid("\"MAIL\" addresses \"<id>\", \"<id>/OPEN_DT\" or \"<id>/OBTAIN_DT\", not \"" + key +
            "\"");
  return {*value, field};
}

// The reference points into the record, so it is valid only while the record is left unchanged.
const Json& StoredMail(const ChangeContext& c, int64_t id) {
  auto box = c.record.find("MAIL");
  if (box == c.record.end() || !box->is_object() || !box->contains(std::to_string(id)))
    NotNow("mail " + std::to_string(id) + " is not in the mailbox");
  return (*box)[std::to_string(id)];
}

// A missing field and one that is no integer both read as 0, which the callers take as "not set":
// no window limit, or not yet claimed.
int64_t Field(const Json& mail, const char* key) {
  auto it = mail.find(key);
  return it == mail.end() ? 0 : AsInt64(*it).value_or(0);
}

// Both ends are inclusive, and a limit of 0 leaves that side open.
bool InWindow(const Json& mail, int64_t now) {
  const int64_t st = Field(mail, "STDT"), ed = Field(mail, "EDDT");
  return (st == 0 || st <= now) && (ed == 0 || now <= ed);
}

void CheckTime(const Json& value, const ChangeContext& c, const std::string& what) {
  auto t = AsInt64(value);
  if (!t) Invalid(what + " is not the player's current time");
  CheckClientTime(*t, c, what);
}

struct Reward {
  int code = 0;
  int64_t qty = 0;
};

// Entries without a positive int32 code and a positive quantity are skipped, not refused. A mail
// holding only such entries therefore counts as having nothing to claim and can be removed.
std::vector<Reward> MailReward(const Json& mail) {
  std::vector<Reward> out;
  auto it = mail.find("REWARD");
  if (it == mail.end() || !it->is_array()) return out;
  for (const Json& r : *it) {
    if (!r.is_object()) continue;
    auto code = r.contains("ITEM_CODE") ? AsInt64(r["ITEM_CODE"]) : std::nullopt;
    auto qty = r.contains("QTY") ? AsInt64(r["QTY"]) : std::nullopt;
    if (code && qty && *code > 0 && *code <= std::numeric_limits<int32_t>::max() && *qty > 0)
      out.push_back({int(*code), *qty});
  }
  return out;
}

bool OwnsCard(const Json& record, int code) {
  auto card = record.find("CARD");
  if (card == record.end() || !card->is_object()) return false;
  auto info = card->find("CARD_INFO");
  return info != card->end() && info->is_object() && info->contains(std::to_string(code));
}

// The fewest draws whose quantities add up to amount, each draw giving one of the options;
// nullopt when none do.
std::optional<int64_t> FewestDraws(int64_t amount, const std::set<int64_t>& options) {
  if (amount == 0) return 0;
  if (amount < 0 || amount > kMaxDrawnAmount || options.empty()) return std::nullopt;
  constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
  // fewest[a] is the smallest number of draws that add up to exactly a, built upwards from
  // fewest[0] = 0. With options {10, 25}, 35 takes 2 draws (10 + 25), 30 takes 3 (10 + 10 + 10),
  // and 5 stays kNone. Time grows with amount times options and memory with amount, hence the cap
  // above.
  std::vector<int64_t> fewest(size_t(amount) + 1, kNone);
  fewest[0] = 0;
  for (int64_t a = 1; a <= amount; ++a) {
    for (int64_t q : options) {
      if (q <= 0 || q > a || fewest[size_t(a - q)] == kNone) continue;
      fewest[size_t(a)] = std::min(fewest[size_t(a)], fewest[size_t(a - q)] + 1);
    }
  }
  if (fewest[size_t(amount)] == kNone) return std::nullopt;
  return fewest[size_t(amount)];
}

}  // namespace

bool MailHasEnded(const Json& mail, int64_t localNowMs) {
  const int64_t ed = Field(mail, "EDDT");
  // Strictly after the end, to match InWindow: at the very millisecond of EDDT a mail can still be
  // claimed and has not ended.
  return ed != 0 && ed < localNowMs;
}

// One value that is not null is enough, whatever its key. The test only sorts the change;
// CheckMailChange decides whether its form is right.
bool IsMailOpen(const Json& p) {
  return p.size() == 1 && p.contains("MAIL") && p["MAIL"].is_object() &&
         std::any_of(p["MAIL"].begin(), p["MAIL"].end(),
                     [](const Json& v) { return !v.is_null(); });
}

// An empty "MAIL" object also lands here and is then refused by CheckMailChange.
bool IsMailRemoval(const Json& p) {
  return p.size() == 1 && p.contains("MAIL") && p["MAIL"].is_object() && !IsMailOpen(p);
}

// Expects p["MAIL"] to be an object, as IsMailOpen and IsMailRemoval establish. Several mails can
// be removed in one change, but an opening must be its only entry.
void CheckMailChange(const Json& p, const ChangeContext& c) {
  const Json& mail = p["MAIL"];
  if (mail.empty()) Invalid("\"MAIL\" names no mail");
  for (const auto& [key, value] : mail.items()) {
    auto [id, field] = MailPath(key);
    const Json& stored = StoredMail(c, id);
    if (field == "OPEN_DT") {
      if (mail.size() != 1) Invalid("a mail is opened alone");
      CheckTime(value, c, "\"OPEN_DT\"");
    } else if (field.empty()) {
      if (!value.is_null()) Invalid("a mail is removed with null");
      // Removed: a mail with nothing to claim, one claimed, or one whose window has ended.
      if (!MailReward(stored).empty() && Field(stored, "OBTAIN_DT") == 0 &&
          !MailHasEnded(stored, c.localNowMs))
        NotNow("mail " + std::to_string(id) + " still holds a reward to claim");
    } else {
      Invalid("a mail is claimed with its log entry");
    }
  }
}

// Relies on "LOG" being present and on the "ITEM_LIST" entries already being int32 keys with int64
// values, since they are read here without a test. The steps share the map rises: it starts as
// what the claim asks for, and each later step subtracts what it can explain.
void CheckObtainMail(const Json& p, const ChangeContext& c) {
  for (const auto& [key, value] : p.items()) {
    if (key != "LOG" && key != "MAIL" && key != "ITEM_LIST" && key != "CARD")
      Invalid("\"" + key + "\" does not belong to a mail claim");
  }
  if (!p.contains("MAIL") || !p["MAIL"].is_object() || p["MAIL"].size() != 1)
    Invalid("a mail claim names one mail");
  const GameTables& t = Tables(c);
  auto [id, field] = MailPath(p["MAIL"].begin().key());
  if (field != "OBTAIN_DT") Invalid("a mail claim sets \"<id>/OBTAIN_DT\"");
  CheckTime(p["MAIL"].begin().value(), c, "\"OBTAIN_DT\"");
  const Json& log = p["LOG"];
  if (!log.contains("MAIL_ID") || log["MAIL_ID"] != std::to_string(id))
    Invalid("the claim's log entry names another mail");
  const Json& stored = StoredMail(c, id);
  if (Field(stored, "OBTAIN_DT") != 0) NotNow("mail " + std::to_string(id) + " was claimed");
  if (!InWindow(stored, c.localNowMs)) NotNow("mail " + std::to_string(id) + " is not open now");

  // What the claim grants: item rises, and new cards.
  std::map<int, int64_t> rises;
  if (p.contains("ITEM_LIST")) {
    if (!p["ITEM_LIST"].is_object()) Invalid("\"ITEM_LIST\" must be an object");
    for (const auto& [k, v] : p["ITEM_LIST"].items()) {
      const int code = *ParseIntKey(k);
      // The client sends new totals, not differences: with 3 in the record and 5 in the claim, the
      // rise is 2.
      const int64_t delta = *AsInt64(v) - PlayerRecord::ItemCount(c.record, "ITEM_LIST", code);
      if (delta < 0) Invalid("a mail claim lowers no item");
      if (delta > 0) rises[code] += delta;
    }
  }
  std::set<int> newCards;
  if (p.contains("CARD")) {
    const Json& card = p["CARD"];
    if (!card.is_object() || card.size() != 1 || !card.contains("CARD_INFO") ||
        !card["CARD_INFO"].is_object())
      Invalid("a mail claim's \"CARD\" holds only \"CARD_INFO\"");
    for (const auto& [k, entry] : card["CARD_INFO"].items()) {
      auto code = ParseIntKey(k);
      // The entry is compared whole, so a card with a higher level, some experience or an extra
      // field is refused.
      const Json fresh{{"INDEX", code ? *code : 0}, {"EXP", 0}, {"ORDER", 1}, {"LEVEL", 1}};
      if (!code || !t.IsCard(*code) || entry != fresh)
        Invalid("a card from a mail is {\"INDEX\": c, \"EXP\": 0, \"ORDER\": 1, \"LEVEL\": 1}");
      newCards.insert(*code);
    }
  }

  // Take out what the mail gives as it stands; what is left must come from its boxes.
  std::set<int> cardsDue;
  // Lets owned() see costumes granted earlier in the same mail. If a mail lists an unowned costume
  // twice at a price of 300, the first is granted and the second adds 300 to rubyDue.
  std::set<int> costumesGranted;
  int64_t rubyDue = 0;
  const auto reward = MailReward(stored);
  auto has = [&](int code) {
    return std::any_of(reward.begin(), reward.end(),
                       [&](const Reward& r) { return r.code == code; });
  };
  auto owned = [&](int costume) {
    return PlayerRecord::ItemCount(c.record, "ITEM_LIST", costume) > 0 ||
           costumesGranted.count(costume) > 0;
  };
  for (const Reward& r : reward) {
    if (r.code == kPuzzleBox || r.code == kGiftBox || r.code == kGiftSelectBox) continue;
    if (t.IsCard(r.code)) {
      // A card the player owns stays as it is (its level and experience are kept).
      if (!OwnsCard(c.record, r.code)) cardsDue.insert(r.code);
    } else if (t.IsCostume(r.code) && owned(r.code)) {
      rubyDue += t.CostumePrice(r.code);
    } else {
      if (t.IsCostume(r.code)) costumesGranted.insert(r.code);
      // May go below zero when the claim leaves the item out or asks for too little; the last loop
      // refuses that.
      rises[r.code] -= r.qty;
    }
  }
  // Equality works both ways: a card the mail does not hold is refused, and so is a claim that
  // omits a new one or lists one already owned.
  if (newCards != cardsDue) Invalid("the claim's cards are not the new cards the mail holds");
  // Exchange rubies join those the mail gives directly: 100 rubies plus an owned costume priced
  // 300 account for a ruby rise of 400.
  rises[kRuby] -= rubyDue;
  if (has(kGiftSelectBox)) {
    // One gift item, of the character the player chose.
    bool taken = false;
    bool someoneHasNone = false;
    // Takes one unit from the first character whose gift still has an unexplained rise. This runs
    // before the box draws, so other gift rises are left for them. A claim without a gift passes
    // only if some character has no gift item in the tables.
    for (int ch = kFirstCharacter; ch < kFirstCharacter + kCharacterCount && !taken; ++ch) {
      const int gift = t.GiftItemOf(ch);
      if (gift == 0) someoneHasNone = true;
      if (gift != 0 && rises[gift] >= 1) {
        rises[gift] -= 1;
        taken = true;
      }
    }
    if (!taken && !someoneHasNone) Invalid("the gift selection box gives one character's gift");
  }
  const int box = has(kPuzzleBox) ? kPuzzleBox : has(kGiftBox) ? kGiftBox : 0;
  int64_t draws = 0;
  int64_t allowed = 0;
  if (box != 0) {
    for (const Reward& r : reward)
      if (r.code == box) allowed = std::max(allowed, r.qty);
    // For each item code, the quantities a single draw can give. Rubies may collect both their own
    // rows and the prices of exchanged costumes.
    std::map<int, std::set<int64_t>> options;
    for (const ItemQty& row : t.GachaRows(box)) {
      if (row.qty <= 0) continue;
      if (t.IsCostume(row.code)) {
        // A drawn costume is granted once; any other draw of it is exchanged for rubies.
        if (t.CostumePrice(row.code) > 0 &&
            (owned(row.code) || (rises.count(row.code) && rises[row.code] > 0)))
          options[kRuby].insert(t.CostumePrice(row.code));
        if (!owned(row.code)) options[row.code].insert(row.qty);
      } else {
        options[row.code].insert(row.qty);
      }
    }
    // Each rise still unexplained must be a sum of draw quantities. With rows of 1 and 5 for an
    // item, a rise of 7 needs at least 3 draws (5 + 1 + 1). Clearing the amount marks it as
    // explained for the last loop; negative amounts are left for that loop to refuse. A code the
    // box lacks gets an empty option set and so no answer.
    for (auto& [code, amount] : rises) {
      if (amount <= 0) continue;
      if (t.IsCostume(code) && amount != 1) Invalid("a costume is granted once");
      auto n = FewestDraws(amount, options[code]);
      if (!n) Invalid("item " + std::to_string(code) + " is not what the box's draws give");
      draws += *n;
      amount = 0;
    }
    // The sum is a lower bound on the draws made, so going over the allowance proves that the
    // claim asks for too much.
    if (draws > allowed)
      Invalid("the claim holds more than " + std::to_string(allowed) + " draws of the box");
  }
  for (const auto& [code, amount] : rises) {
    if (amount > 0) Invalid("item " + std::to_string(code) + " is more than the mail holds");
    if (amount < 0) Invalid("item " + std::to_string(code) + " is less than the mail holds");
  }
}

// A key without a slash removes the mail, whatever its value; "12/OPEN_DT" sets that field on mail
// 12. A field for a mail no longer in the box is skipped, so no partial mail is created. Field
// values must already be known to be integers, because AsInt64 is dereferenced untested.
void ApplyMailChange(const Json& mail, Json& record) {
  Json& box = record["MAIL"];
  if (!box.is_object()) box = Json::object();
  for (const auto& [key, value] : mail.items()) {
    auto slash = key.find('/');
    const std::string id = key.substr(0, slash);
    if (slash == std::string::npos) {
      box.erase(id);
    } else if (box.contains(id)) {
      box[id][key.substr(slash + 1)] = *AsInt64(value);
    }
  }
}

}  // namespace backend
