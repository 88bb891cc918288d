/*
 * Builds the JSON of a new player's record and of a new mail, answers questions about a record,
 * and merges card changes into one. The readers are lenient: a missing key or a value of the wrong
 * shape counts as 0 or false, so callers need not check the shape first. Maps are keyed by the
 * decimal text of a code, which is why the readers convert numbers before looking them up.
 */
#include "PlayerRecord.h"

namespace backend {

// The kind of each empty value matters, because the readers test it: ListContains finds nothing in
// an object, and ItemCount reads 0 from an array.
Json PlayerRecord::New() {
  const Json emptyObject = Json::object();
  const Json emptyArray = Json::array();
  Json r = Json::object();
  r["DT"] = 0;
  r["ACTIVE_DT"] = 0;
  r["GET_ALL_DT"] = 0;
  r["ENDING_LIST"] = emptyArray;
  r["CRITICAL_LIST"] = emptyArray;
  r["DLC"] = emptyObject;
  r["LAST_EPISODE_INDEX"] = 0;
  r["IS_REVIEW"] = false;
  r["USED_ITEM"] = emptyObject;
  r["ITEM_LIST"] = emptyObject;
  r["RND_BOX_LIST"] = emptyObject;
  r["GIFTS"] = emptyObject;
  r["EQUIP_CLOTHES_CODE"] = 0;
  r["EQUIP_ACC_CODE"] = 0;
  r["ATTENDANCE_DT"] = 0;
  r["LIMITED_AD_VIEW"] = 0;
  r["QUEST"] = Json{{"INDEX", 0}, {"EDDT", 0}, {"AD_EDDT", 0}};
  r["NICK"] = "";
  r["PREV_NICK"] = "";
  r["SPINOFF"] = emptyArray;
  r["ROUND_OF_EPISODE"] = 0;
  r["SHARED_CLOTHES"] = emptyObject;
  r["SHARED_INSTAGRAM_CLOTHES"] = emptyObject;
  r["SHARED_ILLU"] = emptyObject;
  r["SHARED_INSTAGRAM_ILLU"] = emptyObject;
  r["USED_COUPON_DATA"] = emptyArray;
  r["TWITTER_FOLLOW"] = 0;
  r["FACEBOOK_LIKE"] = 0;
  r["MAIL"] = emptyObject;
  r["TRUE_ENDING"] = 0;
  r["COMPLETE_TRUE_ENDING"] = 0;
  r["REWARD_PUZZLE"] = 0;
  r["SHARED_PUZZLE"] = 0;
  r["SHARED_INSTAGRAM_PUZZLE"] = 0;
  r["PAYLOAD"] = "";
  r["SHOP_AD_DT"] = 0;
  r["HINT_AD_DT"] = 0;
  r["ADID"] = "";
  r["IDFA"] = "";
  r["PUSH_TOKEN"] = "";
  r["DAILY_REWARD"] = Json{{"PID", 0}, {"EDDT", 0}, {"OBTAIN_DT", 0}};
  r["DM"] = Json{{"TUTORIAL", 0},
                 {"CHARACTER", emptyObject},
                 {"PURCHASE", emptyObject},
                 {"STORY", emptyObject}};
  r["AD"] = Json{{"AD_VIEW_IS_COUNT", 0},
                 {"AD_COMPLETE_IS_COUNT", 0},
                 {"AD_VIEW_RV_COUNT", 0},
                 {"AD_COMPLETE_RV_COUNT", 0}};
  r["OFFERWALL"] = Json{{"OFFERWALL_COMPLETE_COUNT", 0}};
  r["IS_DO_NOT_SELL"] = false;
  r["CARD"] = Json{{"TUTORIAL", 0}, {"CARD_INFO", emptyObject}, {"STORY", emptyObject}};
  r["IS_BAN"] = false;
  r["PURCHASE"] = emptyObject;
  return r;
}

// Gives the full set of fields with neutral values, and PutMail then overwrites those it knows.
// The reward is stored as passed, so the caller must supply a finished array.
Json PlayerRecord::NewMail(int64_t mailId, int type, const Json& reward) {
  Json m = Json::object();
  m["MAIL_ID"] = mailId;
  m["TITLE"] = "";
  m["MESSAGE"] = "";
  m["STDT"] = 0;
  m["EDDT"] = 0;
  m["OPEN_DT"] = 0;
  m["OBTAIN_DT"] = 0;
  m["REWARD"] = reward;
  m["TYPE"] = type;
  m["PAYLOAD"] = "";
  m["TRANSACTION_ID"] = "";
  m["PID"] = 0;
  m["OpenURL"] = "";
  m["LOCALIZATION"] = Json::array();
  return m;
}

// A result of 0 does not tell a stored 0 from a missing or unreadable value.
int64_t PlayerRecord::Int(const Json& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end()) return 0;
  return AsInt64(*it).value_or(0);
}

// For "ITEM_LIST" and 5001 this reads record["ITEM_LIST"]["5001"]. An item the player has never
// had counts as 0.
int64_t PlayerRecord::ItemCount(const Json& record, const char* map, int code) {
  auto it = record.find(map);
  if (it == record.end() || !it->is_object()) return 0;
  auto entry = it->find(std::to_string(code));
  if (entry == it->end()) return 0;
  return AsInt64(*entry).value_or(0);
}

bool PlayerRecord::ListContains(const Json& record, const char* key, int64_t value) {
  auto it = record.find(key);
  if (it == record.end() || !it->is_array()) return false;
  for (const auto& v : *it) {
    // An entry that is not an integer yields no value, which equals no number, so it is passed
    // over.
    if (AsInt64(v) == value) return true;
  }
  return false;
}

// GIFTS maps a character's code to a list of gift codes: with {"3": [7, 9]}, character 3 and gift
// 9 give true, gift 8 false.
bool PlayerRecord::GiftGiven(const Json& record, int charCode, int64_t giftCode) {
  auto gifts = record.find("GIFTS");
  if (gifts == record.end() || !gifts->is_object()) return false;
  auto given = gifts->find(std::to_string(charCode));
  if (given == gifts->end() || !given->is_array()) return false;
  for (const auto& v : *given) {
    if (AsInt64(v) == giftCode) return true;
  }
  return false;
}

bool PlayerRecord::MapHasKey(const Json& record, const char* key, const std::string& member) {
  auto it = record.find(key);
  // Only the key's presence counts; a member whose value is null is still found.
  return it != record.end() && it->is_object() && it->contains(member);
}

// Merges field by field, so a change may carry just the fields that differ. With {"4": {"A": 1,
// "B": 2}} stored under CARD_INFO, a change {"4": {"B": 5}} leaves {"A": 1, "B": 5}. Nothing is
// removed: a null in the change is stored as null.
void PlayerRecord::MergeCards(const Json& card, Json& record) {
  Json& held = record["CARD"];
  if (!held.is_object()) held = Json::object();
  for (const auto& [key, value] : card.items()) {
    // Members other than these two maps, such as TUTORIAL, are replaced whole.
    if (key != "CARD_INFO" && key != "STORY") {
      held[key] = value;
      continue;
    }
    Json& entries = held[key];
    if (!entries.is_object()) entries = Json::object();
    for (const auto& [index, entry] : value.items()) {
      // Indexing creates a missing entry as null, and the next line makes it an object, so a new
      // card and a held one take the same path.
      Json& stored = entries[index];
      if (!stored.is_object()) stored = Json::object();
      for (const auto& [field, v] : entry.items()) stored[field] = v;
    }
  }
}

}  // namespace backend
