/*
 * Checks chat changes against the tables and the stored record, then merges accepted ones into
 * that record. The Is functions tell the operations apart by the shape of the "DM" part, and the
 * Check functions recompute what the change may contain and refuse anything else. They only read
 * the record; ApplyDMChange is the one that writes it and does no checking itself, so a change has
 * to pass its check first. Missing stored state reads as affection 0, group 1, order 1, and
 * ApplyDMChange creates new characters with the same values.
 */
#include "DMValidation.h"

#include <algorithm>
#include <map>

#include "PlayerRecord.h"
#include "Refusal.h"
#include "ValidationSupport.h"

namespace backend {
namespace {

constexpr int kRuby = 5001;
constexpr int kTutorialRewardValue = 70;  // the value-table row naming the tutorial's reward

const DMTables& ChatTables(const ChangeContext& c) {
  // Without tables nothing can be recomputed, so the change is refused rather than accepted
  // unchecked.
  if (!c.tables) NotNow("the server has no game tables to check this change against");
  return c.tables->DM();
}

// The one entry {"<key>": value} of an object, its key read as an integer.
std::pair<int64_t, const Json*> OneEntry(const Json& object, const std::string& what) {
  // The size test also makes begin() below valid, since an empty object has no first entry.
  if (!object.is_object() || object.size() != 1) Invalid(what + " must hold one entry");
  auto key = ParseIntKey(object.begin().key());
  if (!key) Invalid(what + " must be keyed by a decimal integer");
  // The pointer leads into the caller's JSON, so it is good only while the change is.
  return {*key, &object.begin().value()};
}

// {"<i>": {"DT": time, <idKey>: i}}: the entry's id, its time checked.
int64_t ReadStamped(const Json& object, const char* idKey, const ChangeContext& c,
                    const std::string& what) {
  auto [key, entry] = OneEntry(object, what);
  OnlyKeys(*entry, {"DT", idKey}, what.c_str());
  // The id stands twice and both must agree: {"7": {"DT": t, "INDEX": 7}} gives 7, while "INDEX":
  // 8 under key "7" is refused.
  if (NeedInt(*entry, idKey, what) != key) Invalid(what + ": \"" + idKey + "\" must match its key");
  CheckClientTime(NeedInt(*entry, "DT", what), c, what + "'s time");
  return key;
}

// --- the stored chat state

const Json& StoredDM(const ChangeContext& c) {
  static const Json empty = Json::object();
  auto it = c.record.find("DM");
  return it != c.record.end() && it->is_object() ? *it : empty;
}

// Null covers every way the entry can be absent: no "CHARACTER" list, no such key, or a value that
// is no object. Callers treat them all as a character not yet stored.
const Json* StoredCharacter(const ChangeContext& c, int64_t charCode) {
  const Json& dm = StoredDM(c);
  auto list = dm.find("CHARACTER");
  if (list == dm.end() || !list->is_object()) return nullptr;
  auto it = list->find(Text(charCode));
  return it != list->end() && it->is_object() ? &*it : nullptr;
}

// A character without an entry: affection 0, group 1, order 1.
int64_t StoredField(const ChangeContext& c, int64_t charCode, const char* key, int64_t fallback) {
  const Json* entry = StoredCharacter(c, charCode);
  if (!entry || !entry->contains(key)) return fallback;
  // A stored value that can't be read as an integer also gives the fallback.
  return AsInt64(Member(*entry, key)).value_or(fallback);
}

// Only the key counts; what is stored under it is not looked at.
bool StoredHas(const ChangeContext& c, const char* list, int64_t index) {
  const Json& dm = StoredDM(c);
  auto it = dm.find(list);
  return it != dm.end() && it->is_object() && it->contains(Text(index));
}

bool StoredSelected(const ChangeContext& c, int64_t charCode, int64_t selectIndex) {
  const Json* entry = StoredCharacter(c, charCode);
  if (!entry) return false;
  auto it = entry->find("SELECT");
  return it != entry->end() && it->is_object() && it->contains(Text(selectIndex));
}

// --- items and the log

// The new quantities of ITEM_LIST against the stored ones: code -> change.
std::map<int, int64_t> ItemChanges(const Json& p, const ChangeContext& c) {
  // The client sends new totals, not differences: 100 stored and 70 sent gives -30. An item sent
  // with its old quantity stays in the map with change 0, which callers have to allow for. Without
  // "ITEM_LIST" the map is empty.
  std::map<int, int64_t> changes;
  auto it = p.find("ITEM_LIST");
  if (it == p.end()) return changes;
  if (!it->is_object()) Invalid("\"ITEM_LIST\" must be an object");
  for (const auto& [k, v] : it->items()) {
    const int code = *ParseIntKey(k);  // the generic checks read every key already
    changes[code] = *AsInt64(v) - PlayerRecord::ItemCount(c.record, "ITEM_LIST", code);
  }
  return changes;
}

void CheckLogFields(const Json& p, std::initializer_list<std::pair<const char*, int64_t>> fields) {
  auto it = p.find("LOG");
  if (it == p.end() || !it->is_object()) Invalid("the change needs its \"LOG\"");
  // A field that is no integer reads as an empty optional, which never equals the expected value,
  // so it is refused like a wrong number.
  for (const auto& [key, value] : fields)
    if (!it->contains(key) || AsInt64(Member(*it, key)) != value)
      Invalid("\"LOG\" does not record what the change does");
}

// {"CHARACTER": {"<m>": {...}}}: the character and its entry.
std::pair<int64_t, const Json*> ReadCharacter(const Json& dm, const char* what) {
  auto [m, entry] = OneEntry(Member(dm, "CHARACTER"), std::string(what) + "'s \"CHARACTER\"");
  if (NeedInt(*entry, "CHAR_CODE", what) != m)
    Invalid(std::string(what) + ": \"CHAR_CODE\" must match its key");
  return {m, entry};
}

}  // namespace

// --- the operations

// An ending chat finished: the character's chain starts over; the first time (with "STORY")
// the chat is recorded and its rewards granted.
void CheckDMStory(const Json& p, const ChangeContext& c) {
  const DMTables& t = ChatTables(c);
  OnlyKeys(p, {"LOG", "ITEM_LIST", "DM"}, "an ending chat");
  const Json& dm = Member(p, "DM");
  OnlyKeys(dm, {"CHARACTER", "STORY"}, "an ending chat's \"DM\"");
  auto [m, entry] = ReadCharacter(dm, "an ending chat");
  OnlyKeys(*entry, {"CHAR_CODE", "SELECT", "QTY", "GROUP", "ORDER"}, "an ending chat's character");
  // The reset must be exactly the state of a character without an entry, so that the chain can be
  // played from its first place again.
  if (!Member(*entry, "SELECT").is_null() || NeedInt(*entry, "QTY", "the reset") != 0 ||
      NeedInt(*entry, "GROUP", "the reset") != 1 || NeedInt(*entry, "ORDER", "the reset") != 1)
    Invalid("an ending chat starts the character over: no replies, affection 0, group 1, order 1");

  // "STORY" separates the first clearing, which is recorded and rewarded, from a replay, which
  // only resets the character.
  if (!dm.contains("STORY")) {
    // Played again: nothing to grant; the character must have cleared an ending before.
    if (p.contains("ITEM_LIST") || p.contains("LOG")) Invalid("a replayed ending grants nothing");
    bool cleared = false;
    const Json& stories = Member(StoredDM(c), "STORY");
    if (stories.is_object())
      for (const auto& [key, value] : stories.items()) {
        // The stored keys are only chat indexes, so each is looked up in the tables to learn its
        // character and type. Keys that lead to no chat are passed over.
        auto index = ParseIntKey(key);
        const DMChat* chat = index ? t.Chat(*index) : nullptr;
        cleared = cleared || (chat && chat->main == m && chat->type == DMChat::kEnding);
      }
    if (!cleared) NotNow("character " + Text(m) + " has cleared no ending chat");
    return;
  }
  const int64_t index = ReadStamped(Member(dm, "STORY"), "INDEX", c, "the ending chat");
  const DMChat* chat = t.Chat(int(index));
  if (!chat || chat->type != DMChat::kEnding || chat->main != m)
    Invalid("chat " + Text(index) + " is no ending of character " + Text(m));
  // Rewards are granted once: after the first clearing the index stays under "STORY", and sending
  // it again ends here.
  if (StoredHas(c, "STORY", index)) NotNow("ending chat " + Text(index) + " was cleared already");
  // The group is a minimum but the place must match exactly. An ending with sub 2 at order 5 is
  // open at group 3, order 5, but not at group 3, order 6.
  if (StoredField(c, m, "GROUP", 1) < chat->sub || StoredField(c, m, "ORDER", 1) != chat->order)
    NotNow("ending chat " + Text(index) + " is not open to the player");
  if (StoredField(c, m, "QTY", 0) < chat->condition)
    NotNow("the affection does not reach ending chat " + Text(index));
  // Exactly the chat's rewards, nothing else.
  std::map<int, int64_t> due;
  // Rewards of the same item add up: quantities 1 and 2 of one code are due as 3, because the item
  // list can show only one total per code.
  for (const auto& r : chat->rewards) due[r.code] += r.qty;
  if (!p.contains("ITEM_LIST")) Invalid("a cleared ending chat sends its \"ITEM_LIST\"");
  auto changes = ItemChanges(p, c);
  // Zero entries leave both maps, so an item listed with an unchanged quantity or a reward of
  // quantity 0 doesn't upset the comparison. erase returns the next iterator, which keeps the loop
  // valid.
  for (auto it = changes.begin(); it != changes.end();)
    it = it->second == 0 ? changes.erase(it) : std::next(it);
  for (auto it = due.begin(); it != due.end();)
    it = it->second == 0 ? due.erase(it) : std::next(it);
  // Map equality refuses a missing reward, a different quantity and any further item gained or
  // lost.
  if (changes != due) Invalid("the rewards are not those of ending chat " + Text(index));
  if (chat->rewards.empty()) {
    if (p.contains("LOG")) Invalid("an ending chat without rewards logs nothing");
  } else {
    // The log has room for one item, so it must name the last reward in table order; the
    // comparison above has covered the full set.
    const auto& last = chat->rewards.back();
    CheckLogFields(p, {{"GET_ITEM", last.code}, {"GET_ITEM_QTY", last.qty}});
  }
}

// A chat of the chain finished: the next one is the one after the player's current place.
void CheckDMFinish(const Json& p, const ChangeContext& c) {
  const DMTables& t = ChatTables(c);
  OnlyKeys(p, {"DM"}, "a finished chat");
  OnlyKeys(Member(p, "DM"), {"CHARACTER"}, "a finished chat's \"DM\"");
  auto [m, entry] = ReadCharacter(Member(p, "DM"), "a finished chat");
  OnlyKeys(*entry, {"CHAR_CODE", "ORDER", "GROUP"}, "a finished chat's character");
  const int64_t order = StoredField(c, m, "ORDER", 1);
  const int64_t group = StoredField(c, m, "GROUP", 1);
  // The chain moves one place at a time: with order 3 stored, the change must say 4.
  if (NeedInt(*entry, "ORDER", "a finished chat") != order + 1)
    Invalid("the chain of character " + Text(m) + " moves on to " + Text(order + 1));
  // The new group comes from the table row at the next place. Past the end of the chain GroupCode
  // gives 1, and the change must say 1 as well.
  if (NeedInt(*entry, "GROUP", "a finished chat") != t.GroupCode(int(m), int(order + 1)))
    Invalid("the group is " + Text(t.GroupCode(int(m), int(order + 1))));
  // The chat being finished stands at the stored place, not the new one. An ending there doesn't
  // count, since endings go through CheckDMStory.
  if (!t.OpenChat(int(m), int(order), group))
    NotNow("character " + Text(m) + " has no open chat at place " + Text(order));
}

// A reply with a target: its affection, once per option, never above the cap.
void CheckDMSelect(const Json& p, const ChangeContext& c) {
  const DMTables& t = ChatTables(c);
  OnlyKeys(p, {"DM"}, "a reply");
  OnlyKeys(Member(p, "DM"), {"CHARACTER"}, "a reply's \"DM\"");
  auto [target, entry] = ReadCharacter(Member(p, "DM"), "a reply");
  OnlyKeys(*entry, {"CHAR_CODE", "QTY", "SELECT"}, "a reply's character");
  const int64_t selectIndex = ReadStamped(Member(*entry, "SELECT"), "SELECT_INDEX", c, "the reply");
  const DMOption* option = t.Option(int(selectIndex));
  // An option without a positive target raises nobody's affection, so it can't be the reason for
  // this change.
  if (!option || option->target <= 0 || option->target != target)
    Invalid("reply " + Text(selectIndex) + " does not raise character " + Text(target));
  // The option leads to its choice group, the group to the chat whose script offers it, and that
  // chat must belong to the character being raised.
  const DMChat* chat = t.ChatOffering(option->group);
  if (!chat || chat->main != target)
    Invalid("no chat of character " + Text(target) + " offers reply " + Text(selectIndex));
  // Unlike an ending, a reply may belong to a place already passed: at order 5 a reply from the
  // chat at order 3 still counts, one from order 6 does not.
  if (StoredField(c, target, "GROUP", 1) < chat->sub ||
      StoredField(c, target, "ORDER", 1) < chat->order)
    NotNow("chat " + Text(chat->index) + " is not open to the player");
  // Replies are remembered under "SELECT" until an ending empties it, so each option counts once
  // per run through the chain.
  if (StoredSelected(c, target, selectIndex))
    NotNow("reply " + Text(selectIndex) + " was chosen already");
  // The result is held between 0 and the cap. With 95 stored, an option of 10 and a cap of 100 it
  // is 100; with 3 stored and an option of -5 it is 0. A cap of 0 means no upper limit. The sum is
  // 64 bits wide until it has been limited.
  int64_t qty = StoredField(c, target, "QTY", 0) + option->qty;
  if (const int max = t.AffectionMax(int(target)); max > 0) qty = std::min<int64_t>(qty, max);
  qty = std::max<int64_t>(qty, 0);
  if (NeedInt(*entry, "QTY", "a reply") != qty) Invalid("the affection becomes " + Text(qty));
}

// A chat opened early: its price in rubies, once.
void CheckDMPurchase(const Json& p, const ChangeContext& c) {
  const DMTables& t = ChatTables(c);
  OnlyKeys(p, {"LOG", "ITEM_LIST", "DM"}, "a chat opened early");
  OnlyKeys(Member(p, "DM"), {"PURCHASE"}, "a chat opened early's \"DM\"");
  const int64_t index =
      ReadStamped(Member(Member(p, "DM"), "PURCHASE"), "INDEX", c, "the opened chat");
  const DMChat* chat = t.Chat(int(index));
  if (!chat) Invalid("there is no chat " + Text(index));
  // A second purchase of the same chat would take the rubies again for nothing.
  if (StoredHas(c, "PURCHASE", index)) NotNow("chat " + Text(index) + " is open already");
  auto changes = ItemChanges(p, c);
  // Rubies must be the only item listed, and must fall by exactly the price: with 100 held and a
  // price of 30 the list says 70. A chat of price 0 still has to list the rubies, unchanged.
  // count() runs before the subscript, so the lookup adds no entry.
  if (changes.size() != 1 || !changes.count(kRuby) || changes[kRuby] != -chat->pay)
    Invalid("chat " + Text(index) + " costs " + Text(chat->pay) + " rubies");
  // The exact difference alone would let the new total fall below zero, so the stored rubies must
  // cover the price.
  if (PlayerRecord::ItemCount(c.record, "ITEM_LIST", kRuby) < chat->pay)
    NotNow("not enough rubies");
  CheckLogFields(
      p,
      {{"GET_ITEM", index}, {"GET_ITEM_QTY", 1}, {"PAY_ITEM", kRuby}, {"PAY_ITEM_QTY", chat->pay}});
}

// The chat tutorial finished: once, with one of the reward the value table names.
void CheckFinishedDMTutorial(const Json& p, const ChangeContext& c) {
  OnlyKeys(p, {"LOG", "ITEM_LIST", "DM"}, "the finished chat tutorial");
  OnlyKeys(Member(p, "DM"), {"TUTORIAL"}, "the finished chat tutorial's \"DM\"");
  CheckClientTime(NeedInt(Member(p, "DM"), "TUTORIAL", "the chat tutorial"), c,
                  "the tutorial's time");
  // The stored value is the finishing time; anything other than 0 means the tutorial is done.
  if (AsInt64(StoredDM(c).value("TUTORIAL", Json(0))).value_or(0) != 0)
    NotNow("the chat tutorial was finished already");
  if (!c.tables) NotNow("the server has no game tables to check this change against");
  // Value gives 0 for a missing row too, so tables without that row mean a tutorial without a
  // reward.
  const int reward = c.tables->Value(kTutorialRewardValue);
  if (reward == 0) {
    if (p.contains("ITEM_LIST") || p.contains("LOG")) Invalid("the chat tutorial has no reward");
    return;
  }
  // An absent list becomes a null value, which the object test below refuses.
  const Json& items = p.value("ITEM_LIST", Json());
  if (!items.is_object() || items.size() != 1 || !items.contains(Text(reward)) ||
      AsInt64(Member(items, Text(reward).c_str())) != 1)
    Invalid("the chat tutorial's reward is one of item " + Text(reward));
  CheckLogFields(p, {{"GET_ITEM", reward}, {"GET_ITEM_QTY", 1}});
}

namespace {

// Keys in both are overwritten and the rest stay: merging {"2": b} into {"1": a} gives both
// entries. A target that is missing or no object starts out empty.
void MergeEntries(const Json& from, Json& into) {
  if (!into.is_object()) into = Json::object();
  for (const auto& [key, value] : from.items()) into[key] = value;
}

// The one character entry of a change's "DM.CHARACTER"; null when the change has none.
const Json* OneCharacter(const Json& p) {
  const Json& characters = Member(Member(p, "DM"), "CHARACTER");
  // A change naming several characters at once gives null and so matches none of the per-character
  // operations.
  if (!characters.is_object() || characters.size() != 1 || !characters.begin()->is_object())
    return nullptr;
  return &*characters.begin();
}

}  // namespace

bool IsDMStory(const Json& p) {
  const Json* entry = OneCharacter(p);
  // The state of "SELECT" tells three operations apart: null is an ending, an object is a reply,
  // and an absent key together with "ORDER" is a finished chat. The key must therefore really be
  // present here.
  return entry && entry->contains("SELECT") && Member(*entry, "SELECT").is_null();
}

bool IsDMTutorial(const Json& p) {
  return Member(p, "DM").contains("TUTORIAL");
}

bool IsDMSelect(const Json& p) {
  const Json* entry = OneCharacter(p);
  return entry && Member(*entry, "SELECT").is_object();
}

bool IsDMFinish(const Json& p) {
  const Json* entry = OneCharacter(p);
  return entry && entry->contains("ORDER") && !entry->contains("SELECT");
}

void ApplyDMChange(const Json& dm, Json& record) {
  // The subscript creates "DM" when the record has none, and the next line turns that null into an
  // object.
  Json& held = record["DM"];
  if (!held.is_object()) held = Json::object();
  for (const auto& [key, value] : dm.items()) {
    if (key == "TUTORIAL") {
      held[key] = value;
    } else if (key == "CHARACTER") {
      Json& characters = held[key];
      if (!characters.is_object()) characters = Json::object();
      for (const auto& [code, change] : value.items()) {
        Json& entry = characters[code];
        // A new character starts from defaults, so that fields the change doesn't carry still get
        // a value. "CHAR_CODE" must be in the change here; the checks guarantee it through
        // ReadCharacter.
        if (!entry.is_object())
          entry = Json{{"CHAR_CODE", change["CHAR_CODE"]},
                       {"QTY", 0},
                       {"GROUP", 1},
                       {"ORDER", 1},
                       {"SELECT", Json::object()}};
        // Fields the change leaves out keep their stored values: a reply doesn't touch the place
        // in the chain, a finished chat doesn't touch the affection.
        for (const auto& [field, v] : change.items()) {
          if (field != "SELECT") {
            entry[field] = v;
          } else if (v.is_null()) {
            // With the replies emptied, StoredSelected finds none, so each can be chosen again in
            // the next run.
            entry["SELECT"] = Json::object();
          } else {
            // Merged, not replaced: a reply carries only its own entry, and losing the earlier
            // ones would let them be chosen again.
            MergeEntries(v, entry["SELECT"]);
          }
        }
      }
    } else {
      MergeEntries(value, held[key]);  // PURCHASE, STORY
    }
  }
}

}  // namespace backend
