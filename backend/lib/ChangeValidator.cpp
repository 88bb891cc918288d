/*
 * Turns a JSON change packet into either a thrown refusal or a ValidatedChange, and merges an
 * accepted packet into the player's record. Validate first applies the tests common to all
 * operations (ban state, known keys and types, the log entry, the item maps), then picks one row
 * from three ordered rule tables and runs that row's check. The checks compare the packet with the
 * game tables and the stored record, both reached through ChangeContext; what must outlive a
 * check, such as the old nickname or the story rewarded, travels in ValidatedChange. Apply repeats
 * none of these tests: it dereferences parsed values directly and stores totals, so it needs a
 * packet that Validate accepted against the same record.
 */
#include "ChangeValidator.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <set>
#include <vector>

#include "CardValidation.h"
#include "DMValidation.h"
#include "MailValidation.h"
#include "PlayerRecord.h"
#include "QuestValidation.h"
#include "Refusal.h"
#include "RewardValidation.h"
#include "StoreValidation.h"
#include "ValidationSupport.h"

namespace backend {
namespace {

// --- the key catalogue: everything the client can send, with the JSON types it uses

enum TypeMask : unsigned { kNull = 1, kBool = 2, kInt = 4, kText = 8, kObject = 16, kTrue = 32 };

// Maps each accepted top-level key to the JSON types it may have, as a bit mask. Validate refuses
// a key that is missing here before any operation is looked up, so a new operation's keys must be
// added here as well as to its rule.
const std::map<std::string, unsigned>& Catalogue() {
  static const std::map<std::string, unsigned> catalogue = {
      {"LOG", kObject | kNull},
      {"IS_BAN", kBool | kNull},
      {"ITEM_LIST", kObject | kNull},
      {"USED_ITEM", kObject | kNull},
      {"LAST_EPISODE_INDEX", kInt | kNull},
      {"ENDING_LIST", kObject | kNull},
      {"CRITICAL_LIST", kObject | kNull},
      {"SPINOFF", kObject},
      {"RND_BOX_LIST", kObject | kNull},
      {"GIFTS", kObject | kNull},
      {"NICK", kText | kNull},
      {"PREV_NICK", kText | kNull},
      {"ROUND_OF_EPISODE", kInt | kNull},
      {"TRUE_ENDING", kInt},
      {"COMPLETE_TRUE_ENDING", kInt},
      {"DLC", kObject},
      {"IS_REVIEW", kTrue},
      {"CARD", kObject | kNull},
      {"QUEST", kObject | kNull},
      {"HALLWAY_DATA", kNull},
      {"AD", kObject | kNull},
      {"OFFERWALL", kObject},
      {"DM", kObject | kNull},
      {"PURCHASE", kObject},
      {"MAIL", kObject | kNull},
      {"DAILY_REWARD", kObject},
      {"PAYLOAD", kText},
      {"RECEIPT", kObject},
      {"EQUIP_CLOTHES_CODE", kInt},
      {"EQUIP_ACC_CODE", kInt},
      {"ATTENDANCE_DT", kInt | kNull},
      {"LIMITED_AD_VIEW", kInt | kNull},
      {"HINT_AD_DT", kText | kNull},
      {"SHOP_AD_DT", kText | kNull},
      {"TWITTER_FOLLOW", kInt},
      {"FACEBOOK_LIKE", kInt},
      {"SHARED_ILLU", kObject},
      {"SHARED_INSTAGRAM_ILLU", kObject},
      {"SHARED_CLOTHES", kObject},
      {"SHARED_INSTAGRAM_CLOTHES", kObject},
      {"SHARED_PUZZLE", kInt},
      {"SHARED_INSTAGRAM_PUZZLE", kInt},
      {"PUSH_TOKEN", kText | kNull},
      // Server-owned: a client may only send them as null (the account drop).
      {"ACTIVE_DT", kNull},
      {"CONNECT_COUNT", kNull},
      {"COUNTRY", kNull},
      {"DT", kNull},
      {"GMT", kNull},
      {"NORMALIZATION", kNull},
  };
  return catalogue;
}

// Gives the TypeMask bits a value satisfies; a rule passes when one bit is shared. True carries
// both kBool and kTrue while false carries only kBool, which is how a key such as "IS_REVIEW"
// accepts true and refuses false. A value that no test recognises, such as an array, yields 0 and
// so fails every mask.
unsigned TypeOf(const Json& v) {
  if (v.is_null()) return kNull;
  if (v.is_boolean()) return v.get<bool>() ? (kBool | kTrue) : kBool;
  if (AsInt64(v)) return kInt;
  if (v.is_string()) return kText;
  if (v.is_object()) return kObject;
  return 0;
}

// The account drop: exactly these keys, each null.
constexpr std::array<const char*, 26> kDropKeys = {"ACTIVE_DT",
                                                   "AD",
                                                   "ATTENDANCE_DT",
                                                   "CARD",
                                                   "CONNECT_COUNT",
                                                   "COUNTRY",
                                                   "DM",
                                                   "DT",
                                                   "ENDING_LIST",
                                                   "GMT",
                                                   "HINT_AD_DT",
                                                   "IS_BAN",
                                                   "ITEM_LIST",
                                                   "LAST_EPISODE_INDEX",
                                                   "LIMITED_AD_VIEW",
                                                   "LOG",
                                                   "MAIL",
                                                   "NICK",
                                                   "NORMALIZATION",
                                                   "PREV_NICK",
                                                   "PUSH_TOKEN",
                                                   "QUEST",
                                                   "RND_BOX_LIST",
                                                   "ROUND_OF_EPISODE",
                                                   "SHOP_AD_DT",
                                                   "USED_ITEM"};

// Being listed here only makes a log name known to CheckLog. The operation is chosen by
// kLoggedRules, so a name without a row there, such as "ObtainOfferwalTapjoy", passes CheckLog and
// is then turned away by Validate as not accepted yet.
constexpr std::array<const char*, 28> kLogNames = {"ObtainAdsReward",
                                                   "ObtainItem",
                                                   "ObtainAttendance",
                                                   "ObtainOfferwalTapjoy",
                                                   "ObtainOfferwalIronSource",
                                                   "ObtainDailyReward",
                                                   "ObtainStoryReward",
                                                   "ObtainStoryAdsReward",
                                                   "ObtainMail",
                                                   "SpendItem",
                                                   "BuySpinOff",
                                                   "BuyObjectOrSelect",
                                                   "BuyPurchase",
                                                   "BuyPurchaseInApp",
                                                   "BuyDLC",
                                                   "BuyCloths",
                                                   "QuestChange",
                                                   "QuestReduction",
                                                   "QuestComplete",
                                                   "SendGift",
                                                   "ExchangePuzzle",
                                                   "ObtainDMEndingReward",
                                                   "ObtainDMTutorialReward",
                                                   "BuyDM",
                                                   "ObtainCardTutorialReward",
                                                   "ObtainCardStoryReward",
                                                   "BanUser",
                                                   "ObtainOfferwalPomble"};

constexpr int kTicket = 4000;
// CheckStoryItems and CheckBuyDistractor write this code as the literal 5001, so a change here has
// to be made there too.
constexpr int kRuby = 5001;

// --- the log entry

std::string CheckLog(const Json& log, const ChangeContext& c, bool checkTime) {
  // The same mask scheme as the catalogue, one level down. "TAG", "KEY" and "VALUE" may be present
  // only as null, and "IS_BAN" only as true. "NAME" and "DT" exclude null, which is what lets the
  // code below read them without testing their type again.
  static const std::map<std::string, unsigned> kLogKeys = {{"BEFORE_HINT", kInt},
                                                           {"BEFORE_TICKET", kInt},
                                                           {"BEFORE_RUBY", kInt},
                                                           {"NAME", kText},
                                                           {"DT", kInt},
                                                           {"TAG", kNull},
                                                           {"KEY", kNull},
                                                           {"VALUE", kNull},
                                                           {"MAIL_ID", kNull | kText},
                                                           {"GET_ITEM", kNull | kInt},
                                                           {"GET_ITEM_QTY", kNull | kInt},
                                                           {"PAY_ITEM", kNull | kInt},
                                                           {"PAY_ITEM_QTY", kNull | kInt},
                                                           {"IS_BAN", kTrue}};
  for (const auto& [key, value] : log.items()) {
    auto rule = kLogKeys.find(key);
    if (rule == kLogKeys.end()) Invalid("\"LOG\" has an unknown key \"" + key + "\"");
    if (!(TypeOf(value) & rule->second)) Invalid("\"LOG." + key + "\" has the wrong type");
  }
  // The loop above checks only the keys that are present, so the two required ones are tested
  // here. This has to come before the reads below, because operator[] on a const JSON object must
  // not be given a missing key.
  if (!log.contains("NAME") || !log.contains("DT")) Invalid("\"LOG\" needs \"NAME\" and \"DT\"");
  const std::string& name = log["NAME"].get_ref<const std::string&>();
  if (std::find(kLogNames.begin(), kLogNames.end(), name) == kLogNames.end()) {
    Invalid("\"LOG.NAME\" \"" + name + "\" is not a log kind");
  }
  // A null id passes, since only text is parsed. Twenty characters are enough for any signed
  // 64-bit decimal: the longest, -9223372036854775808, has 19 digits and a sign.
  if (auto mail = log.find("MAIL_ID"); mail != log.end() && mail->is_string() &&
                                       (mail->get_ref<const std::string&>().size() > 20 ||
                                        !ParseDecimal(mail->get_ref<const std::string&>()))) {
    Invalid("\"LOG.MAIL_ID\" must be a mail id in decimal");
  }
  // Validate switches this off for ban reports and "BanUser" entries, so a ban is not refused
  // because the player's clock is wrong.
  if (checkTime) CheckClientTime(*AsInt64(log["DT"]), c, "\"LOG.DT\"");
  return name;
}

// Requires the log entry to name the same item and quantity that the calling check worked out. A
// null or otherwise non-integer field gives an empty optional, which compares unequal to any
// number, so it is refused like a wrong value.
void CheckLogItem(const Json& log, int64_t item, int64_t qty) {
  auto get = log.find("GET_ITEM");
  auto getQty = log.find("GET_ITEM_QTY");
  if (get == log.end() || getQty == log.end() || AsInt64(*get) != item || AsInt64(*getQty) != qty) {
    Invalid("\"LOG\" does not record what the change grants");
  }
}

// --- item maps

struct ItemDelta {
  int code = 0;
  // The count in the player's record before the change.
  int64_t stored = 0;
  // The new total the packet asks for; packets carry totals, not differences.
  int64_t next = 0;
  // Positive for a gain and negative for a cost: stored 10 and next 7 give -3.
  int64_t Delta() const { return next - stored; }
};

// Pairs each total in the packet's item map with the count the record holds under the same map
// name, so "USED_ITEM" is compared with used counts and not with held ones. A missing or null map
// gives an empty list, which is why checks that need the map test is_object or the number of
// entries themselves.
std::vector<ItemDelta> ReadItems(const Json& p, const char* key, const ChangeContext& c) {
  std::vector<ItemDelta> deltas;
  auto it = p.find(key);
  if (it == p.end() || it->is_null()) return deltas;
  const GameTables& t = Tables(c);
  for (const auto& [k, v] : it->items()) {
    auto code = ParseIntKey(k);
    if (!code)
      Invalid(std::string("\"") + key + "\" has an item code that is not a decimal integer");
    auto q = AsInt64(v);
    if (!q) Invalid(std::string("\"") + key + "." + k + "\" must be an integer");
    // This keeps every next value at zero or above, so the checks that lower a count need no test
    // of their own for overspending.
    if (*q < 0 || *q > ChangeValidator::kMaxQuantity) {
      Invalid(std::string("\"") + key + "." + k + "\" is out of range");
    }
    if (!t.IsKnownItemCode(*code)) Invalid("item code " + k + " is not in the item table");
    // Entries whose total does not change are kept too. Checks that count entries, such as
    // OnlyItem, therefore refuse a packet that lists an untouched second item.
    deltas.push_back({*code, PlayerRecord::ItemCount(c.record, key, *code), *q});
  }
  return deltas;
}

// A list append ({"<n>": value}): exactly one entry; the position is the client's guess and
// is not used.
int ReadAppend(const Json& p, const char* key) {
  // The key must be present, because p is const and operator[] does not create it. Callers make
  // sure of that with contains or RequireKeys. A null value is allowed by the catalogue for some
  // of these keys but is refused here.
  const Json& v = p[key];
  if (!v.is_object() || v.size() != 1) Invalid(std::string("\"") + key + "\" must hold one entry");
  auto position = ParseIntKey(v.begin().key());
  auto value = AsInt64(v.begin().value());
  if (!position || *position < 0 || !value || *value <= 0 ||
      *value > ChangeValidator::kMaxQuantity) {
    Invalid(std::string("\"") + key + "\" must be {\"<n>\": <index>}");
  }
  return int(*value);
}

// Reads the one reward code the packet marks as taken, with the time it was taken. A missing key
// means no reward and gives nullopt, while null, an empty map or two boxes are refused. Whether
// the story really offers the code is left to the caller.
std::optional<int> ReadBox(const Json& p, const ChangeContext& c) {
  auto it = p.find("RND_BOX_LIST");
  if (it == p.end()) return std::nullopt;
  if (!it->is_object() || it->size() != 1) Invalid("\"RND_BOX_LIST\" must hold one box");
  auto code = ParseIntKey(it->begin().key());
  auto time = AsInt64(it->begin().value());
  if (!code || *code == 0 || !time) Invalid("\"RND_BOX_LIST\" must be {\"<code>\": <time>}");
  CheckClientTime(*time, c, "the random box time");
  return *code;
}

// What a story's reward code X can give now: nothing once a single item is owned or its box
// opened; one draw of the puzzle box for a random puzzle box; else the item itself, once.
std::vector<ItemQty> RewardOptions(const GameTables& t, const Json& record, int code) {
  const ItemRow* row = t.Item(code);
  if (!row) return {};
  // Only items that may not be held twice are limited here. The box record is tested as well as
  // the item count, because a random box leaves other items in the inventory and not its own code.
  if (!row->duplicate) {
    if (PlayerRecord::MapHasKey(record, "RND_BOX_LIST", std::to_string(code)) ||
        PlayerRecord::ItemCount(record, "ITEM_LIST", code) >= 1) {
      return {};
    }
  }
  // Each row of the box table is an option, because the client reports the result of the draw and
  // CheckStoryItems needs just one of them to match in both code and quantity.
  if (row->type == GameTables::kRandomPuzzleBox) return t.GachaRows(9110);
  return {{code, 1}};
}

// Preference changes must stay within what the story's choices (plus a spin-off's appeal) can
// make; other item changes must be the required ruby reward plus at most one story reward.
void CheckStoryItems(const std::vector<ItemDelta>& deltas, const StoryRow* played, int appealChar,
                     int64_t appeal, int64_t ruby, const std::set<int>& rewardCodes,
                     const GameTables& t, const Json& record) {
  // Collects the non-preference changes that still have to be explained. The required rubies are
  // taken out first, and what is left must be empty or exactly one reward.
  std::map<int, int64_t> others;
  for (const auto& d : deltas) {
    if (IsCharacterCode(d.code)) {
      int c = d.code - kFirstCharacter;
      // With no played story the range is 0 to 0, so a packet may repeat the stored preference
      // degrees but not move them.
      int64_t lo = played ? played->preferenceMin[c] : 0;
      int64_t hi = played ? played->preferenceMax[c] : 0;
      // The appeal widens the range on one side only, according to its sign. For a story range of
      // -2 to 3, an appeal of 5 gives -2 to 8 and an appeal of -5 gives -7 to 3. A change without
      // the appeal therefore still fits.
      if (d.code == appealChar) {
        lo += std::min<int64_t>(appeal, 0);
        hi += std::max<int64_t>(appeal, 0);
      }
      if (d.Delta() < lo || d.Delta() > hi) {
        Invalid("the preference change of " + std::to_string(d.code) +
                " is more than the story allows");
      }
    } else if (d.Delta() != 0) {
      others[d.code] += d.Delta();
    }
  }
  if (ruby != 0) {
    // Subtracting the reward also catches a packet that leaves it out. With a reward of 3, a gain
    // of 3 cancels to nothing, a gain of 4 leaves 1 that must match a story reward, and no gain
    // leaves -3, which is refused below.
    others[5001] -= ruby;
    if (others[5001] == 0) others.erase(5001);
  }
  // Taking no story reward is acceptable here. A caller that requires one has to test for it, as
  // CheckObtainItem does.
  if (others.empty()) return;
  if (others.size() > 1 || others.begin()->second <= 0) {
    Invalid("the item changes are more than the story grants");
  }
  auto [code, qty] = *others.begin();
  // The options are worked out from the record as it was before this change, so the box named in
  // the same packet does not yet count as opened.
  for (int x : rewardCodes) {
    for (const ItemQty& option : RewardOptions(t, record, x)) {
      if (option.code == code && option.qty == qty) return;
    }
  }
  Invalid("item " + std::to_string(code) + " is not a reward the story can give now");
}

// --- the operations

void CheckFinishedEpisode(const Json& p, const ChangeContext& c, ValidatedChange& out) {
  RequireKeys(p, {"LAST_EPISODE_INDEX"}, {"LOG", "ITEM_LIST", "ENDING_LIST", "RND_BOX_LIST"},
              "a finished episode");
  const GameTables& t = Tables(c);
  int64_t last = NeedInt(p, "LAST_EPISODE_INDEX", "a finished episode");
  // Progress moves one episode at a time: with 11 stored, only 12 is accepted. The same packet
  // sent again after it was applied is refused, because the stored value has moved on.
  if (last != PlayerRecord::Int(c.record, "LAST_EPISODE_INDEX") + 1) {
    NotNow("\"LAST_EPISODE_INDEX\" must be the next episode");
  }
  const StoryRow* main = t.Row(int(last));
  // This is a range test on the story type, so it depends on the order of the enum values between
  // kPrologue and kNightWatch.
  if (!main || main->type < kPrologue || main->type > kNightWatch) {
    NotNow("episode " + std::to_string(last) + " is not finished this way");
  }
  bool spinOff = main->type == kPatrol || main->type == kNightWatch;
  const StoryRow* played = spinOff ? nullptr : main;  // a spin-off given up plays nothing
  // For a spin-off episode this entry names the story that was played, and leaving it out means
  // the spin-off was given up. For other episodes the entry is optional and may only repeat the
  // finished story, and a row whose main flag is 1 may not send it at all.
  if (p.contains("ENDING_LIST")) {
    int index = ReadAppend(p, "ENDING_LIST");
    const StoryRow* row = t.Row(index);
    if (spinOff) {
      if (!row || row->type != main->type || !IsCharacterCode(row->charCode)) {
        Invalid("story " + std::to_string(index) + " is not a spin-off of this kind");
      }
      // From here on the spin-off's own row, not the main episode's, sets the preference ranges,
      // the possible rewards and the appeal.
      played = row;
    } else if (main->main == 1 || index != main->index) {
      Invalid("\"ENDING_LIST\" does not name the finished story");
    }
  }
  if (p.contains("ITEM_LIST") && !p["ITEM_LIST"].is_object())
    Invalid("\"ITEM_LIST\" must be an object");
  auto deltas = ReadItems(p, "ITEM_LIST", c);

  int appealChar = 0;
  int64_t appeal = 0;
  if (played && spinOff) {
    appealChar = played->charCode;
    appeal = t.Value(played->type == kPatrol ? 40 : 41);
  }
  int64_t ruby = (main->type == kEpisode && t.Value(60) > 0) ? t.Value(60) : 0;
  // The log name is tested again because this check is also reached through the keyed rules, with
  // "LOG" missing or null. In that case an episode that pays rubies has to be refused here.
  if (ruby > 0) {
    if (!p.contains("LOG") || !p["LOG"].is_object() || p["LOG"]["NAME"] != "ObtainStoryReward") {
      Invalid("a main episode's ruby reward comes with its log entry");
    }
    CheckLogItem(p["LOG"], kRuby, ruby);
  } else if (p.contains("LOG")) {
    Invalid("this episode grants no ruby reward");
  }
  // A reward code counts only when the packet also marks its box. Without "RND_BOX_LIST" the set
  // stays empty, and an item gain beyond the rubies is refused.
  std::set<int> codes;
  if (auto box = ReadBox(p, c)) {
    if (!played || !played->rewardCodes.count(*box))
      Invalid("the story names no reward " + std::to_string(*box));
    codes.insert(*box);
  }
  CheckStoryItems(deltas, played, appealChar, appeal, ruby, codes, t, c.record);
  if (spinOff && played && !PlayerRecord::ListContains(c.record, "SPINOFF", played->index))
    NotNow("spin-off " + std::to_string(played->index) + " is not owned (a ticket buys it)");
  // Only an episode that paid its ruby reward offers the bonus. Prologues, spin-offs and other
  // types leave the field untouched.
  if (ruby > 0) out.offersAdBonus = main->index;
}

void CheckFinishedCritical(const Json& p, const ChangeContext& c) {
  RequireKeys(p, {"LAST_EPISODE_INDEX", "CRITICAL_LIST"}, {"ITEM_LIST", "RND_BOX_LIST"},
              "a finished critical episode");
  const GameTables& t = Tables(c);
  int64_t last = NeedInt(p, "LAST_EPISODE_INDEX", "a finished critical episode");
  if (last != PlayerRecord::Int(c.record, "LAST_EPISODE_INDEX") + 1) {
    NotNow("\"LAST_EPISODE_INDEX\" must be the next episode");
  }
  const StoryRow* main = t.Row(int(last));
  if (!main || main->type != kCritical)
    NotNow("episode " + std::to_string(last) + " is not critical");
  int index = ReadAppend(p, "CRITICAL_LIST");
  if (index != main->index) Invalid("\"CRITICAL_LIST\" does not name the finished episode");
  // An ending sends "CRITICAL_LIST" as null and Apply then erases the list, so this refuses a
  // repeat within one play-through but allows the same episode in the next.
  if (PlayerRecord::ListContains(c.record, "CRITICAL_LIST", index)) {
    NotNow("critical episode " + std::to_string(index) + " is already finished");
  }
  if (p.contains("ITEM_LIST") && !p["ITEM_LIST"].is_object())
    Invalid("\"ITEM_LIST\" must be an object");
  auto deltas = ReadItems(p, "ITEM_LIST", c);
  std::set<int> codes;
  if (auto box = ReadBox(p, c)) {
    if (!main->rewardCodes.count(*box))
      Invalid("the story names no reward " + std::to_string(*box));
    codes.insert(*box);
  }
  // A critical episode uses its own row for the preference ranges and has no appeal and no ruby
  // reward, so every item gain has to come from the box it names.
  CheckStoryItems(deltas, main, 0, 0, 0, codes, t, c.record);
}

void CheckFinishedEnding(const Json& p, const ChangeContext& c, ValidatedChange& out) {
  RequireKeys(p, {"LAST_EPISODE_INDEX", "CRITICAL_LIST", "GIFTS", "NICK", "PREV_NICK", "ITEM_LIST"},
              {"ROUND_OF_EPISODE", "RND_BOX_LIST", "ENDING_LIST"}, "a finished ending");
  const GameTables& t = Tables(c);
  // These keys must be null because Apply erases a key sent as null; that is how the next
  // play-through starts without them.
  for (const char* key : {"CRITICAL_LIST", "GIFTS", "NICK"}) {
    if (!p[key].is_null()) Invalid(std::string("an ending clears \"") + key + "\"");
  }
  if (!p["PREV_NICK"].is_string() || p["PREV_NICK"].get_ref<const std::string&>().size() > 256) {
    Invalid("\"PREV_NICK\" must be text");
  }
  if (!p["ITEM_LIST"].is_object()) Invalid("\"ITEM_LIST\" must be an object");
  auto deltas = ReadItems(p, "ITEM_LIST", c);
  // Preference degrees are taken out here because they fall to 0, which the per-story ranges in
  // CheckStoryItems would refuse. Only the remaining items go on to that check.
  std::vector<ItemDelta> others;
  std::set<int> cleared;
  for (const auto& d : deltas) {
    if (IsCharacterCode(d.code)) {
      if (d.next != 0) Invalid("an ending sets every preference degree to 0");
      cleared.insert(d.code);
    } else {
      others.push_back(d);
    }
  }
  // The set holds distinct character codes, so its size shows that each character was named.
  // Leaving one out would let its degree survive into the next play-through.
  if (cleared.size() != size_t(kCharacterCount))
    Invalid("an ending sets every preference degree to 0");

  int64_t last = NeedInt(p, "LAST_EPISODE_INDEX", "a finished ending");
  const StoryRow* played = nullptr;
  // 0 stands for a finished ending and 1 for the progress reset. Only the first sets the played
  // story, so a reset cannot gain an item below.
  if (last == 0) {
    if (!p.contains("ENDING_LIST") || !p.contains("ROUND_OF_EPISODE")) {
      Invalid("a finished ending needs \"ENDING_LIST\" and \"ROUND_OF_EPISODE\"");
    }
    // The record, not the packet, shows how far the player got. With 40 stored, row 41 has to be
    // an ending or be missing.
    int64_t storedLast = PlayerRecord::Int(c.record, "LAST_EPISODE_INDEX");
    const StoryRow* next = t.Row(int(storedLast + 1));
    // A missing next row counts as an ending, as the client's catalogue says.
    if (storedLast < 1 || (next && next->type != kEnding))
      NotNow("the player has not reached an ending");
    int index = ReadAppend(p, "ENDING_LIST");
    const StoryRow* row = t.Row(index);
    if (!row || row->type != kEnding)
      Invalid("story " + std::to_string(index) + " is not an ending");
    // A character code of 0 marks an ending that belongs to no character and needs no preference
    // degree. Otherwise the index must be the one the tables list for that character.
    if (row->charCode != 0) {
      if (!IsCharacterCode(row->charCode) || t.EndingIndex(row->charCode) != index) {
        Invalid("story " + std::to_string(index) + " is not a character's ending");
      }
      // The degree comes from the record because the packet itself sets every degree to 0.
      int64_t degree = PlayerRecord::ItemCount(c.record, "ITEM_LIST", row->charCode);
      if (!t.IsEndingCondition(row->charCode, degree)) {
        NotNow("the preference degree of " + std::to_string(row->charCode) +
               " is too low for its ending");
      }
    }
    if (NeedInt(p, "ROUND_OF_EPISODE", "a finished ending") !=
        PlayerRecord::Int(c.record, "ROUND_OF_EPISODE") + 1) {
      Invalid("\"ROUND_OF_EPISODE\" must count this play-through");
    }
    played = row;
  } else if (last == 1) {
    // The progress reset of the settings screen: nothing finished, nothing granted.
    for (const char* key : {"ENDING_LIST", "ROUND_OF_EPISODE", "RND_BOX_LIST"}) {
      if (p.contains(key)) Invalid(std::string("a progress reset has no \"") + key + "\"");
    }
  } else {
    Invalid("an ending sets \"LAST_EPISODE_INDEX\" to 0 or 1");
  }
  std::set<int> codes;
  if (auto box = ReadBox(p, c)) {
    if (!played || !played->rewardCodes.count(*box))
      Invalid("the story names no reward " + std::to_string(*box));
    codes.insert(*box);
  }
  CheckStoryItems(others, played, 0, 0, 0, codes, t, c.record);
  // The old nickname is taken from the record while it is still there. Apply erases "NICK", which
  // an ending sends as null, and writes this value under "PREV_NICK" in place of the client's
  // text. A record without a nickname gives empty text.
  auto nick = c.record.find("NICK");
  out.prevNick = (nick != c.record.end() && nick->is_string()) ? nick->get<std::string>() : "";
}

void CheckEnableTrueEnding(const Json& p, const ChangeContext& c) {
  RequireKeys(p, {"TRUE_ENDING", "COMPLETE_TRUE_ENDING"}, {"ITEM_LIST"}, "the true ending");
  const GameTables& t = Tables(c);
  int64_t stored = PlayerRecord::Int(c.record, "TRUE_ENDING");
  // The flag toggles: a stored 1 must become 0, and anything else, including a missing value, must
  // become 1. The two directions have different conditions below, the first being the end of the
  // true ending and the second its unlocking.
  int64_t expected = stored == 1 ? 0 : 1;
  if (NeedInt(p, "TRUE_ENDING", "the true ending") != expected)
    NotNow("\"TRUE_ENDING\" must become " + std::to_string(expected));
  if (NeedInt(p, "COMPLETE_TRUE_ENDING", "the true ending") != 1)
    Invalid("\"COMPLETE_TRUE_ENDING\" must be 1");
  if (p.contains("ITEM_LIST") && !p["ITEM_LIST"].is_object())
    Invalid("\"ITEM_LIST\" must be an object");
  auto deltas = ReadItems(p, "ITEM_LIST", c);
  if (expected == 1) {
    // Counts characters whose ending is in the record's list. "ENDING_LIST" is only added to when
    // an ending is applied, so endings from earlier play-throughs count. An index of 0 means the
    // tables have no ending for that character.
    int endings = 0;
    for (int code = kFirstCharacter; code < kFirstCharacter + kCharacterCount; ++code) {
      int index = t.EndingIndex(code);
      if (index != 0 && PlayerRecord::ListContains(c.record, "ENDING_LIST", index)) ++endings;
    }
    if (endings < 3) NotNow("the true ending needs three character endings");
    // With no story and no reward codes, an item map is accepted only if it repeats the stored
    // totals.
    CheckStoryItems(deltas, nullptr, 0, 0, 0, {}, t, c.record);
  } else {
    // No box is named for this reward, so the codes come straight from the first true-ending row.
    // If the tables have no such row the set is empty and no gain passes.
    const StoryRow* row = t.FirstRow(kTrueEnding);
    std::set<int> codes = row ? row->rewardCodes : std::set<int>{};
    for (const auto& d : deltas) {
      if (IsCharacterCode(d.code) && d.Delta() != 0)
        Invalid("the true ending changes no preference");
    }
    CheckStoryItems(deltas, nullptr, 0, 0, 0, codes, t, c.record);
  }
}

// Whether the player has opened a memory (bought it with a ticket) or a gift story (given the
// gift that plays it, to anyone).
bool StoryOpened(const StoryRow& row, const GameTables& t, const Json& record) {
  if (row.type != kGift) return PlayerRecord::ListContains(record, "SPINOFF", row.index);
  for (int gift : t.GiftsOpening(row.index)) {
    for (int code = kFirstCharacter; code < kFirstCharacter + kCharacterCount; ++code)
      if (PlayerRecord::GiftGiven(record, code, gift)) return true;
  }
  return false;
}

// The reward of a memory or gift story the player has opened, once per story for the life of
// the record.
void CheckObtainItem(const Json& p, const ChangeContext& c, ValidatedChange& out) {
  // Required keys can be read directly afterwards. "LOG" is also known to be an object, because
  // this check is listed only in kLoggedRules and a log name exists only when CheckLog has
  // accepted an object.
  RequireKeys(p, {"LOG", "ITEM_LIST", "RND_BOX_LIST"}, {}, "an obtained story item");
  const GameTables& t = Tables(c);
  if (!p["ITEM_LIST"].is_object()) Invalid("\"ITEM_LIST\" must be an object");
  auto deltas = ReadItems(p, "ITEM_LIST", c);
  if (deltas.size() != 1) Invalid("a story item is one item");
  int box = *ReadBox(p, c);
  // Two flags separate the reasons for refusal: a code no such story names is an invalid packet,
  // while a story that is not open yet or has already paid is only refused for now.
  bool named = false, opened = false;
  const StoryRow* story = nullptr;
  for (const auto& row : t.Rows()) {
    if ((row.type == kMemory01 || row.type == kMemory02 || row.type == kGift) &&
        row.rewardCodes.count(box)) {
      named = true;
      if (!StoryOpened(row, t, c.record)) continue;
      opened = true;
      // Several stories can name the same reward, and the first open one that has not paid is
      // charged for it. If stories 201 and 305 both name it and 201 has paid, 305 is chosen. With
      // no rewarded callback, no story counts as paid.
      if (!story && !(c.rewarded && c.rewarded(row.index, StoryReward::StoryItem))) {
        story = &row;
      }
    }
  }
  if (!named) Invalid("no memory or gift story names reward " + std::to_string(box));
  if (!opened)
    NotNow("no story that gives reward " + std::to_string(box) + " is open to the player");
  if (!story) NotNow("every story that gives reward " + std::to_string(box) + " gave it already");
  if (IsCharacterCode(deltas[0].code)) Invalid("a story item is not a preference degree");
  CheckStoryItems(deltas, nullptr, 0, 0, 0, {box}, t, c.record);
  // CheckStoryItems accepts a map that changes nothing, so without this test a packet could use up
  // the story's reward and gain no item.
  if (deltas[0].Delta() <= 0) Invalid("a story item is one item");
  CheckLogItem(p["LOG"], deltas[0].code, deltas[0].Delta());
  // The story and the kind go back to the caller, which is how the payment can be recorded and
  // seen by the rewarded callback next time. Item and advertisement rewards are separate kinds, so
  // one does not use up the other.
  out.rewardedStory = story->index;
  out.rewardKind = StoryReward::StoryItem;
}

// The one entry of an item map, or a refusal naming the operation.
ItemDelta OnlyItem(const std::vector<ItemDelta>& deltas, const char* what) {
  if (deltas.size() != 1) Invalid(std::string(what) + " changes exactly one item");
  // Returned as a copy, because callers pass the temporary list from ReadItems, which is gone once
  // the statement ends.
  return deltas[0];
}

// The counterpart of CheckLogItem for the price. Here too a missing, null or non-integer field is
// refused.
void CheckLogPayment(const Json& log, int64_t item, int64_t qty) {
  auto pay = log.find("PAY_ITEM");
  auto payQty = log.find("PAY_ITEM_QTY");
  if (pay == log.end() || payQty == log.end() || AsInt64(*pay) != item || AsInt64(*payQty) != qty) {
    Invalid("\"LOG\" does not record what the change costs");
  }
}

// A bought story choice: its item goes from 0 to 1 for one of the choice's prices in rubies.
void CheckBuyDistractor(const Json& p, const ChangeContext& c) {
  RequireKeys(p, {"LOG", "ITEM_LIST", "USED_ITEM"}, {}, "a bought story choice");
  const GameTables& t = Tables(c);
  auto items = ReadItems(p, "ITEM_LIST", c);
  auto used = ReadItems(p, "USED_ITEM", c);
  if (items.size() != 2) Invalid("a bought story choice changes the choice and the rubies");
  const ItemDelta* choice = nullptr;
  const ItemDelta* ruby = nullptr;
  // Sorts the two entries by code. If neither is the rubies, the second overwrites the first in
  // choice and ruby stays null, which the next test refuses.
  for (const auto& d : items) (d.code == 5001 ? ruby : choice) = &d;
  if (!choice || !ruby) Invalid("a bought story choice changes the choice and the rubies");
  if (!t.IsSelectItem(choice->code))
    Invalid("item " + std::to_string(choice->code) + " is no choice");
  if (choice->stored != 0 || choice->next != 1) NotNow("the choice is owned already");
  // The price is worked out from the fall in rubies and must be one the tables list for this
  // choice. Going from 100 to 70 means a price of 30, and the used rubies must then rise by
  // exactly 30.
  const int64_t price = -ruby->Delta();
  if (!t.SelectPrices(choice->code).count(int(price)))
    Invalid("the choice is not sold for " + std::to_string(price));
  if (ruby->next < 0) NotNow("not enough rubies");
  ItemDelta spent = OnlyItem(used, "a bought story choice's use");
  if (spent.code != 5001 || spent.Delta() != price)
    Invalid("the used rubies must rise by the price");
  CheckLogItem(p["LOG"], choice->code, 1);
  CheckLogPayment(p["LOG"], 5001, price);
}

// A spin-off or memory bought with a ticket: the ticket held falls by one and its use rises by
// one, for a story of that kind that the player does not own yet.
void CheckBuySpinOff(const Json& p, const ChangeContext& c) {
  RequireKeys(p, {"LOG", "ITEM_LIST", "USED_ITEM", "SPINOFF"}, {}, "a bought spin-off");
  const GameTables& t = Tables(c);
  ItemDelta ticket = OnlyItem(ReadItems(p, "ITEM_LIST", c), "a bought spin-off");
  ItemDelta used = OnlyItem(ReadItems(p, "USED_ITEM", c), "a bought spin-off's use");
  if (ticket.code != kTicket || used.code != kTicket) Invalid("a spin-off is bought with a ticket");
  // Tested before the deltas so that a player without a ticket gets a refusal for now and not an
  // invalid packet.
  if (ticket.stored < 1) NotNow("no ticket is held");
  if (ticket.Delta() != -1 || used.Delta() != 1) Invalid("a spin-off costs exactly one ticket");
  const int index = ReadAppend(p, "SPINOFF");
  // The kind is checked before ownership: the row must belong to a character and be one of the
  // four types sold for a ticket. Gift stories are not among them, because StoryOpened recognises
  // those by the gifts given.
  const StoryRow* row = t.Row(index);
  if (!row || !IsCharacterCode(row->charCode) ||
      (row->type != kPatrol && row->type != kNightWatch && row->type != kMemory01 &&
       row->type != kMemory02)) {
    Invalid("story " + std::to_string(index) + " is no spin-off or memory");
  }
  if (PlayerRecord::ListContains(c.record, "SPINOFF", index))
    NotNow("story " + std::to_string(index) + " is owned already");
  // The log carries the story index in "GET_ITEM", not an item code, with a quantity of 1.
  CheckLogItem(p["LOG"], index, 1);
  CheckLogPayment(p["LOG"], kTicket, 1);
}

// A gift given to a character: one gift held falls by one and the character's preference
// degree rises by what the gift gives, once per gift and character.
void CheckSendGift(const Json& p, const ChangeContext& c) {
  RequireKeys(p, {"LOG", "ITEM_LIST", "GIFTS"}, {}, "a gift");
  const GameTables& t = Tables(c);
  const Json& gifts = p["GIFTS"];
  if (!gifts.is_object() || gifts.size() != 1) Invalid("\"GIFTS\" must hold one gift");
  // The single key packs two numbers as "<character>/<n>". Without a slash, substr takes the whole
  // text as the character and the position stays empty, which is refused below. The position only
  // has to be a number of zero or more, since Apply ignores it.
  const std::string& path = gifts.begin().key();
  const size_t slash = path.find('/');
  auto charCode = ParseIntKey(std::string_view(path).substr(0, slash));
  auto position = slash == std::string::npos
                      ? std::nullopt
                      : ParseIntKey(std::string_view(path).substr(slash + 1));
  auto giftCode = AsInt64(gifts.begin().value());
  if (!charCode || !IsCharacterCode(*charCode) || !position || *position < 0 || !giftCode)
    Invalid("\"GIFTS\" must be {\"<character>/<n>\": <gift>}");
  const ItemRow* item = t.Item(int(*giftCode));
  if (!item || item->type != GameTables::kGiftItem)
    Invalid("item " + std::to_string(*giftCode) + " is no gift");
  // A target of 0 means the gift may go to any character.
  if (item->gift.target != 0 && item->gift.target != *charCode) {
    Invalid("gift " + std::to_string(*giftCode) + " is only for character " +
            std::to_string(item->gift.target));
  }
  if (PlayerRecord::GiftGiven(c.record, *charCode, *giftCode))
    NotNow("gift " + std::to_string(*giftCode) + " was given to this character already");
  // The item map must hold exactly the gift and the receiving character, in either order. For a
  // gift worth 5, held 2 to 1 together with a degree of 40 to 45 is accepted.
  const ItemDelta* gift = nullptr;
  const ItemDelta* degree = nullptr;
  auto items = ReadItems(p, "ITEM_LIST", c);
  for (const auto& d : items) {
    if (d.code == *giftCode) gift = &d;
    if (d.code == *charCode) degree = &d;
  }
  if (items.size() != 2 || !gift || !degree)
    Invalid("a gift changes the gift and the character's preference degree");
  if (gift->stored < 1) NotNow("gift " + std::to_string(*giftCode) + " is not held");
  if (gift->Delta() != -1) Invalid("a gift given falls by one");
  if (degree->Delta() != item->gift.qty)
    Invalid("the gift raises the preference degree by " + std::to_string(item->gift.qty));
  // The log treats the gift as the price and the character's degree as the item gained, so
  // "GET_ITEM" is the character code here.
  CheckLogItem(p["LOG"], *charCode, item->gift.qty);
  CheckLogPayment(p["LOG"], *giftCode, 1);
}

// Spending an item (the choice hint): held falls by n, used rises by n.
void CheckUseItem(const Json& p, const ChangeContext& c) {
  RequireKeys(p, {"LOG", "ITEM_LIST", "USED_ITEM"}, {}, "a spent item");
  ItemDelta held = OnlyItem(ReadItems(p, "ITEM_LIST", c), "a spent item");
  ItemDelta used = OnlyItem(ReadItems(p, "USED_ITEM", c), "a spent item's use");
  // The amount is taken from the fall in the held count, then the use must match it: held 5 to 3
  // needs used 10 to 12. Zero or a rise is refused, so a packet that changes nothing does not
  // pass.
  const int64_t n = -held.Delta();
  if (n <= 0 || used.code != held.code || used.Delta() != n)
    Invalid("a spent item falls by what its use rises");
  CheckLogPayment(p["LOG"], held.code, n);
}

// One advertisement counter, raised by exactly one.
void CheckAdCounter(const Json& p, const ChangeContext& c) {
  static const char* kCounters[] = {"AD_VIEW_IS_COUNT", "AD_COMPLETE_IS_COUNT", "AD_VIEW_RV_COUNT",
                                    "AD_COMPLETE_RV_COUNT"};
  const Json& ad = p["AD"];
  if (!ad.is_object() || ad.size() != 1) Invalid("an advertisement count raises one counter");
  const std::string& name = ad.begin().key();
  if (std::none_of(std::begin(kCounters), std::end(kCounters),
                   [&](const char* k) { return name == k; }))
    Invalid("\"" + name + "\" is no advertisement counter");
  auto next = AsInt64(ad.begin().value());
  // A counter the record does not have, or has as something other than an integer, starts from 0,
  // so its first accepted value is 1. A repeated packet fails because the stored counter has
  // already risen.
  int64_t stored = 0;
  if (auto it = c.record.find("AD"); it != c.record.end() && it->is_object())
    if (auto v = it->find(name); v != it->end()) stored = AsInt64(*v).value_or(0);
  if (!next || *next != stored + 1) NotNow("\"" + name + "\" must rise by one");
}

// The advertisement bonus of a finished main episode: IV[60] rubies (1 when that is 0), once
// per episode for the life of the record.
void CheckEpisodeAdReward(const Json& p, const ChangeContext& c, ValidatedChange& out) {
  RequireKeys(p, {"LOG", "ITEM_LIST"}, {}, "an episode's advertisement bonus");
  const GameTables& t = Tables(c);
  ItemDelta ruby = OnlyItem(ReadItems(p, "ITEM_LIST", c), "an episode's advertisement bonus");
  const int64_t bonus = t.Value(60) != 0 ? t.Value(60) : 1;
  if (ruby.code != kRuby || ruby.Delta() != bonus) Invalid("the bonus is " + std::to_string(bonus));
  // The episode comes from the context and not from the packet, so the client cannot choose which
  // one to be paid for. 0 means none is waiting.
  if (c.adBonusStory == 0) NotNow("no finished episode is waiting for its bonus");
  if (c.rewarded && c.rewarded(c.adBonusStory, StoryReward::AdBonus))
    NotNow("episode " + std::to_string(c.adBonusStory) + " gave its bonus already");
  CheckLogItem(p["LOG"], kRuby, bonus);
  out.rewardedStory = c.adBonusStory;
  out.rewardKind = StoryReward::AdBonus;
  // Tells the caller to drop the waiting episode. The rewarded callback guards the same episode
  // separately, should it be offered again in a later play-through.
  out.clearsAdBonus = true;
}

// A finished chapter: owned, stamped with the player's time.
void CheckFinishedDLC(const Json& p, const ChangeContext& c) {
  RequireKeys(p, {"DLC"}, {}, "a finished chapter");
  const GameTables& t = Tables(c);
  const Json& dlc = p["DLC"];
  if (dlc.size() != 1 || !dlc.begin().value().is_string())
    Invalid("\"DLC\" must be {\"<title>\": \"<time>\"}");
  // The key is a chapter title and not an item code, so ChapterItem has to translate it before
  // ownership can be looked up; it gives 0 for an unknown title. The time arrives as decimal text,
  // and Apply stores it as a number.
  auto title = ParseIntKey(dlc.begin().key());
  auto time = ParseDecimal(dlc.begin().value().get<std::string>());
  if (!title || !time) Invalid("\"DLC\" must be {\"<title>\": \"<time>\"}");
  CheckClientTime(*time, c, "the chapter's time");
  const int item = t.ChapterItem(int(*title));
  if (item == 0) Invalid("no chapter has title " + std::to_string(*title));
  if (PlayerRecord::ItemCount(c.record, "ITEM_LIST", item) < 1) NotNow("the chapter is not owned");
}

// Wearing a costume: one the player owns, or none (0).
void CheckEquipClothes(const Json& p, const ChangeContext& c) {
  // A worn costume is tested against the costume table before ownership, so owning some other item
  // is not enough. Code 0 skips both tests and takes the costume off.
  const int64_t code = NeedInt(p, "EQUIP_CLOTHES_CODE", "a worn costume");
  if (code != 0 && !Tables(c).IsCostume(int(code)))
    Invalid("item " + std::to_string(code) + " is no costume");
  if (code != 0 && PlayerRecord::ItemCount(c.record, "ITEM_LIST", int(code)) < 1)
    NotNow("costume " + std::to_string(code) + " is not owned");
}

// Accepts only "IS_BAN" false: true is taken earlier by the ban report rule, and null belongs to
// the full account drop. It lifts no ban, because Validate turns a banned account away before this
// point and Apply skips "IS_BAN". Its one effect on the record is lowering repeated story choices,
// for example from 3 to 1.
void CheckCancelBan(const Json& p, const ChangeContext& c) {
  if (!p["IS_BAN"].is_boolean()) Invalid("\"IS_BAN\" is cleared only by the account drop");
  RequireKeys(p, {"IS_BAN"}, {"ITEM_LIST"}, "a ban clearing");
  if (p.contains("ITEM_LIST") && !p["ITEM_LIST"].is_object())
    Invalid("\"ITEM_LIST\" must be an object");
  for (const auto& d : ReadItems(p, "ITEM_LIST", c)) {
    // Only bought story choices owned more than once, lowered to one.
    if (!c.tables->IsSelectItem(d.code) || d.next != 1 || d.stored < 1) {
      Invalid("a ban clearing may only set owned story choices to 1");
    }
  }
}

// The value must be known to be text, which the matching rules ensure with is_string. Length is
// limited twice: in bytes, which is cheap and tested first, and in code points.
void CheckText(const Json& p, const char* key, size_t maxCodePoints, size_t maxBytes,
               bool allowEmpty) {
  const std::string& text = p[key].get_ref<const std::string&>();
  size_t length = 0;
  // The order matters: IsValidUtf8 fills in length, so it has to run before length is compared.
  // Text that is not valid UTF-8 is refused without looking at the length.
  if (text.size() > maxBytes || !IsValidUtf8(text, &length) || length > maxCodePoints ||
      (!allowEmpty && length == 0) || HasControlCharacter(text)) {
    Invalid(std::string("\"") + key + "\" must be 1 to " + std::to_string(maxCodePoints) +
            " printable characters");
  }
}

// --- which operation a change is

using Check = void (*)(const Json& p, const ChangeContext& c, ValidatedChange& out);

// One row of the rule tables. Rows in kFirstRules and kKeyedRules must set matches, and rows in
// kLoggedRules must set logName, because Validate uses that field without a null test. An
// operation may appear in two tables, once for each way of recognising it, and should carry the
// same name in both.
struct OperationRule {
  Operation operation;
  const char* name;              // the operation's name in the log when it sends no entry
  const char* logName;           // a change carrying a log entry of this kind; or
  bool (*matches)(const Json&);  // a change with these keys
  Check check;
};

bool OnlyKey(const Json& p, const char* key) {
  return p.size() == 1 && p.contains(key);
}

// Equal size together with every listed key being present makes the match exact, as a JSON object
// has no repeated keys. One extra or missing key sends the packet on to the later rules. A key
// added to the list must also allow null in the catalogue.
bool IsDrop(const Json& p) {
  return p.size() == kDropKeys.size() &&
         std::all_of(kDropKeys.begin(), kDropKeys.end(),
                     [&](const char* k) { return p.contains(k) && p[k].is_null(); });
}

bool IsBanReport(const Json& p) {
  return p.contains("IS_BAN") && p["IS_BAN"] == true;
}

// A ban sent alone (with its log) is a self-report; sent with another change (a payment the
// client's own rule rejected), the ban is recorded and the rest refused.
void CheckBanReport(const Json& p, const ChangeContext&, ValidatedChange& out) {
  bool alone = true;
  for (const auto& [key, value] : p.items()) alone = alone && (key == "IS_BAN" || key == "LOG");
  // The name is compared only for a lone report that has a log object. With no log, or a null one,
  // a lone ban is accepted as it is.
  if (alone && p.contains("LOG") && p["LOG"].is_object() && p["LOG"]["NAME"] != "BanUser")
    Invalid("a ban report logs \"BanUser\"");
  out.refuseAfterBan = !alone;
}

// Recognises an ending by keys that other progress packets do not send. "CRITICAL_LIST" counts
// only when null, because a finished critical episode sends it with an entry. This rule has to
// stay ahead of the two other progress rules, the last of which matches any packet with
// "LAST_EPISODE_INDEX".
bool IsFinishedEnding(const Json& p) {
  return p.contains("LAST_EPISODE_INDEX") &&
         (p.contains("GIFTS") || p.contains("NICK") || p.contains("PREV_NICK") ||
          (p.contains("CRITICAL_LIST") && p["CRITICAL_LIST"].is_null()));
}

// Checks that need nothing written back.
template <void (*F)(const Json&, const ChangeContext&)>
void Plain(const Json& p, const ChangeContext& c, ValidatedChange&) {
  // Adapts a check with two parameters to the three-parameter Check type. The function is a
  // template argument, so each use is an ordinary function that fits in the constant tables.
  F(p, c);
}

void CheckChangeNick(const Json& p, const ChangeContext&) {
  // 128 bytes are 32 code points of 4 bytes, the longest UTF-8 form, so the byte limit never
  // refuses a nickname that the code point limit would accept.
  CheckText(p, "NICK", 32, 128, false);
}
void CheckPushToken(const Json& p, const ChangeContext&) {
  CheckText(p, "PUSH_TOKEN", 4096, 4096, true);
}
// Used where the rule's key test and the catalogue's type already settle everything, as with
// "IS_REVIEW", which can only be true.
void CheckNothing(const Json&, const ChangeContext&) {}

// Tried in order: whatever log comes with them, the account drop and the ban keys.
const OperationRule kFirstRules[] = {
    {Operation::Drop, "DropAccount", nullptr, IsDrop, nullptr},
    {Operation::Ban, "BanUser", nullptr, IsBanReport, CheckBanReport},
    {Operation::CancelBan, "CancelBan", nullptr, [](const Json& p) { return p.contains("IS_BAN"); },
     Plain<CheckCancelBan>},
};

// A change with a log entry is the operation of the entry's kind.
const OperationRule kLoggedRules[] = {
    {Operation::FinishedEpisode, "FinishedEpisode", "ObtainStoryReward", nullptr,
     CheckFinishedEpisode},
    {Operation::ObtainItem, "ObtainItem", "ObtainItem", nullptr, CheckObtainItem},
    {Operation::BuyDistractor, "BuyDistractor", "BuyObjectOrSelect", nullptr,
     Plain<CheckBuyDistractor>},
    {Operation::BuySpinOff, "BuySpinOff", "BuySpinOff", nullptr, Plain<CheckBuySpinOff>},
    {Operation::SendGift, "SendGift", "SendGift", nullptr, Plain<CheckSendGift>},
    {Operation::UseItem, "UseItem", "SpendItem", nullptr, Plain<CheckUseItem>},
    {Operation::EpisodeAdReward, "EpisodeAdReward", "ObtainStoryAdsReward", nullptr,
     CheckEpisodeAdReward},
    {Operation::DMStory, "DMStory", "ObtainDMEndingReward", nullptr, Plain<CheckDMStory>},
    {Operation::DMPurchase, "DMPurchase", "BuyDM", nullptr, Plain<CheckDMPurchase>},
    {Operation::FinishedDMTutorial, "FinishedDMTutorial", "ObtainDMTutorialReward", nullptr,
     Plain<CheckFinishedDMTutorial>},
    {Operation::CompleteCardTutorial, "CompleteCardTutorial", "ObtainCardTutorialReward", nullptr,
     Plain<CheckCompleteCardTutorial>},
    {Operation::FinishedCard, "FinishedCard", "ObtainCardStoryReward", nullptr,
     Plain<CheckFinishedCard>},
    {Operation::ObtainMail, "ObtainMail", "ObtainMail", nullptr, Plain<CheckObtainMail>},
    {Operation::Attendance, "Attendance", "ObtainAttendance", nullptr, Plain<CheckAttendance>},
    {Operation::AdReward, "AdReward", "ObtainAdsReward", nullptr, Plain<CheckAdReward>},
    {Operation::ChangeQuestPlace, "ChangeQuestPlace", "QuestChange", nullptr,
     CheckChangeQuestPlace},
    {Operation::ReductionQuestByRuby, "ReductionQuestByRuby", "QuestReduction", nullptr,
     CheckReductionQuestByRuby},
    {Operation::EndQuest, "EndQuest", "QuestComplete", nullptr, CheckEndQuest},
    {Operation::StorePurchase, "StorePurchase", "BuyPurchaseInApp", nullptr, CheckStorePurchase},
    {Operation::RubyPurchase, "RubyPurchase", "BuyPurchase", nullptr, CheckRubyPurchase},
    {Operation::PurchaseDLC, "PurchaseDLC", "BuyDLC", nullptr, CheckPurchaseDLC},
    {Operation::BuyCostume, "BuyCostume", "BuyCloths", nullptr, CheckBuyCostume},
    {Operation::DailyReward, "DailyReward", "ObtainDailyReward", nullptr, CheckDailyReward},
};

// A change without a log entry is known by its keys, tried in order.
const OperationRule kKeyedRules[] = {
    {Operation::FinishedEnding, "FinishedEnding", nullptr, IsFinishedEnding, CheckFinishedEnding},
    {Operation::FinishedCritical, "FinishedCritical", nullptr,
     [](const Json& p) { return p.contains("LAST_EPISODE_INDEX") && p.contains("CRITICAL_LIST"); },
     Plain<CheckFinishedCritical>},
    {Operation::FinishedEpisode, "FinishedEpisode", nullptr,
     [](const Json& p) { return p.contains("LAST_EPISODE_INDEX"); }, CheckFinishedEpisode},
    {Operation::EnableTrueEnding, "EnableTrueEnding", nullptr,
     [](const Json& p) { return p.contains("TRUE_ENDING"); }, Plain<CheckEnableTrueEnding>},
    {Operation::ChangeNick, "ChangeNick", nullptr,
     [](const Json& p) { return OnlyKey(p, "NICK") && p["NICK"].is_string(); },
     Plain<CheckChangeNick>},
    {Operation::AdCounter, "AdCounter", nullptr, [](const Json& p) { return OnlyKey(p, "AD"); },
     Plain<CheckAdCounter>},
    {Operation::FinishedDLC, "FinishedDLC", nullptr,
     [](const Json& p) { return OnlyKey(p, "DLC"); }, Plain<CheckFinishedDLC>},
    {Operation::RegistReview, "RegistReview", nullptr,
     [](const Json& p) { return OnlyKey(p, "IS_REVIEW"); }, Plain<CheckNothing>},
    {Operation::EquipClothes, "EquipClothes", nullptr,
     [](const Json& p) { return OnlyKey(p, "EQUIP_CLOTHES_CODE"); }, Plain<CheckEquipClothes>},
    {Operation::EquipAcc, "EquipAcc", nullptr,
     [](const Json& p) { return OnlyKey(p, "EQUIP_ACC_CODE"); }, CheckEquipAcc},
    {Operation::SNSReward, "SNSReward", nullptr,
     [](const Json& p) { return p.contains("TWITTER_FOLLOW") != p.contains("FACEBOOK_LIKE"); },
     CheckSNSReward},
    {Operation::PushToken, "PushToken", nullptr,
     [](const Json& p) { return OnlyKey(p, "PUSH_TOKEN") && p["PUSH_TOKEN"].is_string(); },
     Plain<CheckPushToken>},
    // The hallway: a start, and the two advertisement actions.
    {Operation::StartQuest, "StartQuest", nullptr, IsQuestStart, CheckStartQuest},
    {Operation::ChangeQuestPlace, "ChangeQuestPlace", nullptr, IsQuestChangeByAd,
     CheckChangeQuestPlace},
    {Operation::ReductionQuestByAd, "ReductionQuestByAd", nullptr, IsQuestReductionByAd,
     CheckReductionQuestByAd},
    // Chats: an ending (replies null) or a chat tutorial without a reward, a reply, a finish.
    {Operation::DMStory, "DMStory", nullptr, IsDMStory, Plain<CheckDMStory>},
    {Operation::FinishedDMTutorial, "FinishedDMTutorial", nullptr, IsDMTutorial,
     Plain<CheckFinishedDMTutorial>},
    {Operation::DMSelect, "DMSelect", nullptr, IsDMSelect, Plain<CheckDMSelect>},
    {Operation::DMFinish, "DMFinish", nullptr, IsDMFinish, Plain<CheckDMFinish>},
    // Cards: a tutorial without cards, a card looked at, a level-up step.
    {Operation::CompleteCardTutorial, "CompleteCardTutorial", nullptr, IsCardTutorial,
     Plain<CheckCompleteCardTutorial>},
    {Operation::CardCheck, "CardCheck", nullptr, IsCardCheck, Plain<CheckCardCheck>},
    {Operation::CardExpUp, "CardExpUp", nullptr, IsCardExpUp, Plain<CheckCardExpUp>},
    {Operation::ExchangePuzzle, "ExchangePuzzle", nullptr, IsExchangePuzzle,
     Plain<CheckExchangePuzzle>},
    {Operation::OpenMail, "OpenMail", nullptr, IsMailOpen, Plain<CheckMailChange>},
    {Operation::RemoveMail, "RemoveMail", nullptr, IsMailRemoval, Plain<CheckMailChange>},
};

// Returns the first row the predicate accepts, or null. Table order is therefore part of the
// rules: a specific row has to stand before a looser one that would also match. The pointer refers
// to a constant table and stays valid.
template <size_t N, typename Pred>
const OperationRule* FindRule(const OperationRule (&rules)[N], Pred matches) {
  for (const OperationRule& rule : rules) {
    if (matches(rule)) return &rule;
  }
  return nullptr;
}

}  // namespace

// Searches the three tables in the order Validate uses them. For an operation listed more than
// once, the name in the first table that has it is returned.
const char* ChangeValidator::Name(Operation operation) {
  auto same = [&](const OperationRule& r) { return r.operation == operation; };
  for (const OperationRule* rule :
       {FindRule(kFirstRules, same), FindRule(kLoggedRules, same), FindRule(kKeyedRules, same)}) {
    if (rule) return rule->name;
  }
  return "Unknown";
}

// Returns the recognised operation with the facts its check recorded, or throws. It changes
// nothing in the record, so a refusal at any step leaves no partial result.
ValidatedChange ChangeValidator::Validate(const Json& p, const ChangeContext& c) {
  if (!p.is_object()) Invalid("\"PACKET\" must be a JSON object");
  const bool banReport = IsBanReport(p);
  // A banned account may still send a ban report; anything else stops here, before the packet is
  // examined further.
  if (c.banned && !banReport) Refuse(Status::PermissionDenied, "the account is banned");

  // Every key known, with its type.
  const auto& catalogue = Catalogue();
  for (const auto& [key, value] : p.items()) {
    auto rule = catalogue.find(key);
    if (rule == catalogue.end()) Invalid("\"" + key + "\" is not part of any change");
    if (!(TypeOf(value) & rule->second)) Invalid("\"" + key + "\" has the wrong type");
  }
  // Stays empty when "LOG" is missing or null, which sends the packet to the keyed rules below.
  std::string logName;
  if (p.contains("LOG") && p["LOG"].is_object()) {
    bool isBanLog = p["LOG"].contains("NAME") && p["LOG"]["NAME"] == "BanUser";
    logName = CheckLog(p["LOG"], c, !isBanLog && !banReport);
  }
  // The item maps obey the generic rules whatever the operation.
  for (const char* key : {"ITEM_LIST", "USED_ITEM"}) {
    // For "ITEM_LIST" the loop body does nothing; the call itself matters, because ReadItems
    // throws on a bad code or total. The check chosen later reads the map again for its own
    // comparison.
    for (const auto& d : ReadItems(p, key, c)) {
      if (std::string(key) == "USED_ITEM" && d.Delta() < 0) Invalid("a used quantity never falls");
    }
  }

  const OperationRule* rule =
      FindRule(kFirstRules, [&](const OperationRule& r) { return r.matches(p); });
  // Once a log name is known, the packet either finds its row in kLoggedRules or is refused. It
  // never falls back to its keys, so a log entry cannot be combined with an operation that expects
  // none.
  if (!rule && !logName.empty()) {
    rule = FindRule(kLoggedRules, [&](const OperationRule& r) { return logName == r.logName; });
    if (!rule) NotNow("operation \"" + logName + "\" is not accepted by this server yet");
  }
  if (!rule) rule = FindRule(kKeyedRules, [&](const OperationRule& r) { return r.matches(p); });
  if (!rule) NotNow("the change matches no operation this server accepts");
  ValidatedChange out;
  out.operation = rule->operation;
  // The drop row has no check, since its exact key match leaves nothing to verify.
  if (rule->check) rule->check(p, c, out);
  return out;
}

// Merges an accepted packet into the record key by key. A drop, a ban and a grant that was made
// before leave the record untouched here.
void ChangeApplier::Apply(const Json& p, const ValidatedChange& change, Json& record) {
  if (change.operation == Operation::Drop || change.operation == Operation::Ban ||
      change.alreadyGranted)
    return;
  for (const auto& [key, value] : p.items()) {
    if (key == "LOG" || key == "IS_BAN") continue;
    // The store code gets the first look at each key, even one sent as null. When it returns true,
    // the generic handling below is skipped for that key.
    if (ApplyStoreKey(key, value, change, record)) continue;
    if (value.is_null()) {
      record.erase(key);
    } else if (key == "DM") {
      ApplyDMChange(value, record);
    } else if (key == "MAIL") {
      ApplyMailChange(value, record);
    } else if (key == "CARD") {
      ApplyCardChange(value, record);
    } else if (key == "HINT_AD_DT" || key == "SHOP_AD_DT") {
      // These times arrive as text according to the catalogue and are stored as numbers.
      record[key] = *AsInt64OrDecimal(value);
    } else if (key == "QUEST") {
      ApplyQuestChange(value, record);
    } else if (key == "ITEM_LIST" || key == "USED_ITEM") {
      Json& map = record[key];
      if (!map.is_object()) map = Json::object();
      // Totals replace the stored counts and are not added to them. The record must therefore
      // still hold the counts Validate compared with, or a change made in between would be
      // overwritten. Items the packet does not name keep their counts.
      for (const auto& [code, qty] : value.items()) map[code] = *AsInt64(qty);
    } else if (key == "ENDING_LIST" || key == "CRITICAL_LIST" || key == "SPINOFF") {
      // The client's position key is ignored: append what is not listed yet.
      Json& list = record[key];
      if (!list.is_array()) list = Json::array();
      for (const auto& [position, index] : value.items()) {
        int64_t v = *AsInt64(index);
        // Skipping a value already listed keeps each index once, so finishing the same ending
        // again does not lengthen the list.
        if (std::none_of(list.begin(), list.end(),
                         [&](const Json& x) { return AsInt64(x) == v; })) {
          list.push_back(v);
        }
      }
    } else if (key == "GIFTS") {
      // {"<character>/<n>": gift}: the gift joins the character's list; n is not used.
      Json& gifts = record[key];
      if (!gifts.is_object()) gifts = Json::object();
      for (const auto& [path, gift] : value.items()) {
        // The part before the slash is the character code, and operator[] creates that character's
        // list on the first gift. For "12/3" the gift joins the list under "12".
        Json& given = gifts[path.substr(0, path.find('/'))];
        if (!given.is_array()) given = Json::array();
        const int64_t code = *AsInt64(gift);
        if (std::none_of(given.begin(), given.end(),
                         [&](const Json& x) { return AsInt64(x) == code; }))
          given.push_back(code);
      }
    } else if (key == "RND_BOX_LIST") {
      Json& map = record[key];
      if (!map.is_object()) map = Json::object();
      for (const auto& [code, time] : value.items()) map[code] = *AsInt64(time);
    } else if (key == "AD" || key == "DLC") {
      // Merging entry by entry keeps the other counters and chapters already in the record;
      // assigning the whole value would lose them.
      Json& map = record[key];
      if (!map.is_object()) map = Json::object();
      for (const auto& [k, v] : value.items())
        map[k] = key == "DLC" ? Json(*ParseDecimal(v.get<std::string>())) : v;
    } else if (key == "PREV_NICK") {
      // The client's text is dropped in favour of the nickname the ending check read from the
      // record before this loop could erase it.
      record[key] = change.prevNick;
    } else {
      // Keys with no special form, such as "LAST_EPISODE_INDEX" or "EQUIP_CLOTHES_CODE", are
      // stored as sent. A new key whose value is a map needs its own branch above, otherwise it
      // would replace the whole stored map.
      record[key] = value;
    }
  }
}

}  // namespace backend
