/*
 * Recognises card and puzzle changes sent by a client, checks them against the stored record and
 * the game tables, and merges card changes into the record. The Is... functions look only at the
 * shape of a change; the matching Check... function then recomputes the expected result from
 * stored state and refuses anything that differs. Refusals go through Invalid or NotNow, and the
 * code after them dereferences what was just tested, so neither may return. ApplyCardChange
 * repeats none of these checks, so a change has to pass its check first.
 */
#include "CardValidation.h"

#include <algorithm>
#include <map>
#include <set>

#include "PlayerRecord.h"
#include "Refusal.h"
#include "ValidationSupport.h"

namespace backend {
namespace {

constexpr int kRuby = 5001;
// This number and the two below are keys for GameTables::Value; the amounts themselves come from
// the tables.
constexpr int kCardStoryRewardValue = 81;  // rubies a cleared card story pays
constexpr int kPuzzleNeedValue = 42;       // duplicates one exchange takes
constexpr int kPuzzleRewardValue = 43;     // rubies one exchange pays

// Returns a shared empty object when CARD is missing or not an object, so callers can search the
// result without a null test. It is static because a reference to it is handed out.
const Json& CardPart(const Json& p) {
  static const Json empty = Json::object();
  auto it = p.find("CARD");
  return it != p.end() && it->is_object() ? *it : empty;
}

// The one entry of "CARD_INFO": its card code (which its "INDEX" must repeat) and fields.
std::pair<int, const Json*> OneCard(const Json& p, const char* what) {
  const Json& card = CardPart(p);
  auto info = card.find("CARD_INFO");
  if (info == card.end() || !info->is_object() || info->size() != 1)
    Invalid(std::string(what) + " changes one card");
  auto code = ParseIntKey(info->begin().key());
  const Json& entry = info->begin().value();
  if (!code || !entry.is_object() || NeedInt(entry, "INDEX", what) != *code)
    Invalid(std::string(what) + ": the card's \"INDEX\" must match its key");
  return {int(*code), &entry};
}

// Accepts both stored forms of CARD_INFO: an object keyed by card code, or an array whose entries
// carry the code in INDEX. The pointer leads into the record, so it must not be used after the
// record changes.
const Json* StoredCard(const Json& record, int code) {
  auto card = record.find("CARD");
  if (card == record.end() || !card->is_object()) return nullptr;
  auto info = card->find("CARD_INFO");
  if (info == card->end()) return nullptr;
  if (info->is_object()) {
    auto it = info->find(Text(code));
    return it != info->end() && it->is_object() ? &*it : nullptr;
  }
  if (info->is_array())
    for (const Json& entry : *info)
      if (entry.is_object() && AsInt64(entry.value("INDEX", Json())) == code) return &entry;
  return nullptr;
}

// A missing or non-integer field reads as 0. Callers rely on this: a card without LEVEL counts as
// level 0, for which CardTables::Need returns -1, and the level-up is refused.
int64_t StoredField(const Json& card, const char* key) {
  auto it = card.find(key);
  return it == card.end() ? 0 : AsInt64(*it).value_or(0);
}

// In the object form the presence of the key is enough, whatever its value; in the array form an
// entry's INDEX has to match.
bool StoryCleared(const Json& record, int story) {
  auto card = record.find("CARD");
  if (card == record.end() || !card->is_object()) return false;
  auto list = card->find("STORY");
  if (list == card->end()) return false;
  if (list->is_object()) return list->contains(Text(story));
  if (list->is_array())
    for (const Json& entry : *list)
      if (entry.is_object() && AsInt64(entry.value("INDEX", Json())) == story) return true;
  return false;
}

// ITEM_LIST as changes against the stored quantities: code -> change.
std::map<int, int64_t> ItemChanges(const Json& p, const ChangeContext& c) {
  std::map<int, int64_t> changes;
  auto it = p.find("ITEM_LIST");
  if (it == p.end() || it->is_null()) return changes;
  if (!it->is_object()) Invalid("\"ITEM_LIST\" must be an object");
  for (const auto& [k, v] : it->items()) {
    const int code = int(*ParseIntKey(k));  // the generic checks read every key already
    // The client sends new totals, not differences: with 7 stored and 6 sent, the change is -1. An
    // item sent with its stored quantity gives 0, which callers must handle.
    changes[code] = *AsInt64(v) - PlayerRecord::ItemCount(c.record, "ITEM_LIST", code);
  }
  return changes;
}

void CheckLogItem(const Json& p, int64_t item, int64_t qty) {
  auto it = p.find("LOG");
  if (it == p.end() || !it->is_object()) Invalid("the change needs its \"LOG\"");
  if (AsInt64(it->value("GET_ITEM", Json())) != item ||
      AsInt64(it->value("GET_ITEM_QTY", Json())) != qty)
    Invalid("\"LOG\" does not record what the change grants");
}

// Allows CARD alone or CARD with ITEM_LIST, and exactly one card that has the given field. A LOG
// or any other extra part makes it false, which keeps story and tutorial changes that carry a LOG
// out.
bool HasOnlyCard(const Json& p, const char* field) {
  if (p.size() > 2 || !p.contains("CARD") || (p.size() == 2 && !p.contains("ITEM_LIST")))
    return false;
  const Json& card = CardPart(p);
  if (card.size() != 1 || !card.contains("CARD_INFO") || !card["CARD_INFO"].is_object() ||
      card["CARD_INFO"].size() != 1)
    return false;
  const Json& entry = card["CARD_INFO"].begin().value();
  return entry.is_object() && entry.contains(field);
}

}  // namespace

// ==== which operation

bool IsCardCheck(const Json& p) {
  return p.size() == 1 && HasOnlyCard(p, "IS_CHECK");
}

bool IsCardExpUp(const Json& p) {
  // A card with both EXP and ORDER is a new card being granted, not a level-up. HasOnlyCard must
  // run first, because it proves that CARD_INFO exists and has the entry read here.
  return HasOnlyCard(p, "EXP") && !CardPart(p)["CARD_INFO"].begin().value().contains("ORDER");
}

bool IsCardTutorial(const Json& p) {
  return p.contains("CARD") && CardPart(p).contains("TUTORIAL");
}

bool IsExchangePuzzle(const Json& p) {
  // Two entries are the minimum: the new ruby total and at least one piece given up.
  return p.size() == 1 && p.contains("ITEM_LIST") && p["ITEM_LIST"].is_object() &&
         p["ITEM_LIST"].size() >= 2 && p["ITEM_LIST"].contains(Text(kRuby));
}

// ==== the rule

CardStep WalkCardStep(int level, int exp, int need, const std::vector<int>& materials,
                      const std::vector<int64_t>& held) {
  // Each held material gives one experience and is used once, in table order. With level 3, exp 4,
  // need 6 and held {1, 0, 2}, the first gives 5, the second is skipped and the third gives 6, so
  // the card reaches level 4 with exp 0. With need 7 the same materials leave it at level 3 with
  // exp 6. Materials after the one that completes the level are not spent.
  CardStep step{{}, level, exp};
  int used = 0;
  for (size_t i = 0; i < materials.size() && i < held.size(); ++i) {
    if (held[i] <= 0) continue;
    step.spent.push_back(materials[i]);
    ++used;
    step.exp = exp + used;
    // Experience that reaches the need (a stored one may already, after a table change)
    // leaves the level: it is never carried past the boundary.
    if (step.exp >= need) {
      step.level = level + 1;
      step.exp = 0;
      break;
    }
  }
  return step;
}

// ==== the checks

void CheckCardCheck(const Json& p, const ChangeContext& c) {
  auto [code, entry] = OneCard(p, "a card check");
  OnlyKeys(*entry, {"INDEX", "IS_CHECK"}, "a card check");
  if (entry->at("IS_CHECK") != true) Invalid("a card check sets \"IS_CHECK\" to true");
  if (!StoredCard(c.record, code)) NotNow("card " + Text(code) + " is not held");
}

void CheckCardExpUp(const Json& p, const ChangeContext& c) {
  const CardTables& cards = Tables(c).Cards();
  auto [code, entry] = OneCard(p, "a card level-up");
  OnlyKeys(*entry, {"INDEX", "LEVEL", "EXP"}, "a card level-up");
  const Json* stored = StoredCard(c.record, code);
  if (!stored) NotNow("card " + Text(code) + " is not held");
  const CardRow* row = cards.Card(code);
  if (!row) Invalid("card " + Text(code) + " is not in the card table");
  const int level = int(StoredField(*stored, "LEVEL"));
  const int exp = int(StoredField(*stored, "EXP"));
  if (level >= row->max) NotNow("card " + Text(code) + " is at its level cap");
  const int need = cards.Need(code, level);
  const std::vector<int> materials = cards.Materials(code, level);
  // Need gives -1 past the end of the card's list, so this test covers a missing curve entry as
  // well as a missing material set.
  if (need <= 0 || materials.empty())
    NotNow("card " + Text(code) + " has no level-up at level " + Text(level));
  std::vector<int64_t> held;
  for (int m : materials) held.push_back(PlayerRecord::ItemCount(c.record, "ITEM_LIST", m));
  const CardStep step = WalkCardStep(level, exp, need, materials, held);
  if (step.spent.empty()) NotNow("no material of the card's level is held");

  std::map<int, int64_t> expected;
  for (int m : step.spent) expected[m] = -1;
  std::map<int, int64_t> changes = ItemChanges(p, c);
  // Unchanged items are dropped before the comparison, so a client may list them without being
  // refused. Whatever remains has to equal the expected spending exactly.
  for (auto it = changes.begin(); it != changes.end();)
    it = it->second == 0 ? changes.erase(it) : std::next(it);
  if (changes != expected) Invalid("a level-up spends one of each held material of the level");
  if (NeedInt(*entry, "LEVEL", "a card level-up") != step.level ||
      NeedInt(*entry, "EXP", "a card level-up") != step.exp)
    Invalid("the card reaches level " + Text(step.level) + " with experience " + Text(step.exp));
}

void CheckCompleteCardTutorial(const Json& p, const ChangeContext& c) {
  OnlyKeys(p, {"CARD", "LOG"}, "the card tutorial");
  const CardTables& cards = Tables(c).Cards();
  const Json& card = CardPart(p);
  OnlyKeys(card, {"TUTORIAL", "CARD_INFO"}, "the card tutorial's \"CARD\"");
  CheckClientTime(NeedInt(card, "TUTORIAL", "the card tutorial"), c, "\"CARD.TUTORIAL\"");
  auto stored = c.record.find("CARD");
  // The stored TUTORIAL time doubles as the completion mark: missing or 0 means the tutorial is
  // still open.
  if (stored != c.record.end() && stored->is_object() && StoredField(*stored, "TUTORIAL") != 0)
    NotNow("the card tutorial was completed");
  std::set<int> granted;
  int last = 0;
  // Cards are optional, but a CARD_INFO that is present must not be empty.
  if (auto info = card.find("CARD_INFO"); info != card.end()) {
    if (!info->is_object() || info->empty()) Invalid("\"CARD.CARD_INFO\" must hold the cards");
    for (const auto& [key, entry] : info->items()) {
      auto code = ParseIntKey(key);
      OnlyKeys(entry, {"INDEX", "EXP", "ORDER", "LEVEL"}, "a tutorial card");
      if (!code || NeedInt(entry, "INDEX", "a tutorial card") != *code ||
          NeedInt(entry, "EXP", "a tutorial card") != 0 ||
          NeedInt(entry, "ORDER", "a tutorial card") != 1 ||
          NeedInt(entry, "LEVEL", "a tutorial card") != 1)
        Invalid("a tutorial card is a new card: level 1, experience 0, order 1");
      granted.insert(int(*code));
      // The log has room for one item, so it must name the card that comes last in this iteration,
      // with quantity 1.
      last = int(*code);
    }
  }
  if (granted.empty()) {
    if (p.contains("LOG")) Invalid("a tutorial without cards logs nothing");
    return;
  }
  const auto& pages = cards.TutorialRewards();
  // The whole set has to equal one page. Part of a page, or two pages joined, is refused; the
  // order of the cards does not matter.
  if (std::find(pages.begin(), pages.end(), granted) == pages.end())
    Invalid("the cards are not the card tutorial's reward");
  CheckLogItem(p, last, 1);
}

void CheckFinishedCard(const Json& p, const ChangeContext& c) {
  OnlyKeys(p, {"CARD", "ITEM_LIST", "LOG"}, "a cleared card story");
  const GameTables& t = Tables(c);
  const Json& card = CardPart(p);
  OnlyKeys(card, {"CARD_INFO", "STORY"}, "a cleared card story's \"CARD\"");
  auto [code, entry] = OneCard(p, "a cleared card story");
  OnlyKeys(*entry, {"INDEX", "ORDER"}, "a cleared card story's card");
  const Json& stories = card.value("STORY", Json());
  if (!stories.is_object() || stories.size() != 1) Invalid("a cleared card story names one story");
  auto index = ParseIntKey(stories.begin().key());
  const Json& story = stories.begin().value();
  OnlyKeys(story, {"INDEX", "DT"}, "a cleared card story");
  if (!index || NeedInt(story, "INDEX", "a cleared card story") != *index)
    Invalid("the story's \"INDEX\" must match its key");
  CheckClientTime(NeedInt(story, "DT", "a cleared card story"), c, "the story's time");
  const CardStoryRow* row = t.Cards().Story(int(*index));
  if (!row) Invalid("story " + Text(*index) + " is no card story");
  // The story's table row decides which card it belongs to, so a story cannot be cleared through
  // another card.
  if (row->card != code) Invalid("story " + Text(*index) + " is not a story of card " + Text(code));
  const Json* stored = StoredCard(c.record, code);
  if (!stored) NotNow("card " + Text(code) + " is not held");
  if (StoryCleared(c.record, row->index)) NotNow("story " + Text(row->index) + " was cleared");
  if (StoredField(*stored, "LEVEL") < row->level)
    NotNow("story " + Text(row->index) + " needs card level " + Text(row->level));
  const int64_t order = StoredField(*stored, "ORDER");
  // ORDER holds the place of the card's next story. A new card starts at 1; at ORDER 2 only the
  // story with order 2 is accepted, and the change must then send 3.
  if (order != row->order) NotNow("story " + Text(row->index) + " is not the card's next story");
  if (NeedInt(*entry, "ORDER", "a cleared card story") != order + 1)
    Invalid("the card's order moves on by one");
  const int64_t ruby = t.Value(kCardStoryRewardValue);
  std::map<int, int64_t> expected;
  // A reward of 0 leaves the expected map empty, because zero changes are removed from the other
  // side below.
  if (ruby != 0) expected[kRuby] = ruby;
  auto changes = ItemChanges(p, c);
  for (auto it = changes.begin(); it != changes.end();)
    it = it->second == 0 ? changes.erase(it) : std::next(it);
  if (changes != expected) Invalid("a card story pays " + Text(ruby) + " rubies");
  CheckLogItem(p, kRuby, ruby);
}

void CheckExchangePuzzle(const Json& p, const ChangeContext& c) {
  const GameTables& t = Tables(c);
  const int64_t need = t.Value(kPuzzleNeedValue);
  if (need <= 0) NotNow("puzzle pieces cannot be exchanged");
  const auto pieces = t.PuzzlePieces();
  int64_t taken = 0;
  // Zero changes are not filtered here, so a piece listed with its stored quantity is refused by
  // the sign test below.
  for (const auto& [code, change] : ItemChanges(p, c)) {
    if (code == kRuby) {
      if (change != t.Value(kPuzzleRewardValue))
        Invalid("an exchange pays " + Text(t.Value(kPuzzleRewardValue)) + " rubies");
      continue;
    }
    if (std::find(pieces.begin(), pieces.end(), code) == pieces.end())
      Invalid("item " + Text(code) + " is no puzzle piece");
    if (change >= 0) Invalid("an exchange gives puzzle pieces up");
    // One of every piece stays: only duplicates are exchanged.
    if (PlayerRecord::ItemCount(c.record, "ITEM_LIST", code) + change < 1)
      NotNow("the last piece " + Text(code) + " is not exchanged");
    // Changes are negative, so subtracting them adds up the pieces given: with need 5, going from
    // 4 to 1 and from 3 to 1 takes 3 + 2 and leaves one of each.
    taken -= change;
  }
  if (taken != need) Invalid("an exchange takes exactly " + Text(need) + " duplicates");
}

// ==== applying

void ApplyCardChange(const Json& card, Json& record) {
  Json& held = record["CARD"];
  if (!held.is_object()) held = Json::object();
  for (const auto& [key, value] : card.items()) {
    // Other fields, such as TUTORIAL, replace the stored value whole; the two lists are merged
    // entry by entry.
    if (key != "CARD_INFO" && key != "STORY") {
      held[key] = value;
      continue;
    }
    Json& list = held[key];
    if (!list.is_object()) list = Json::object();
    for (const auto& [code, change] : value.items()) {
      Json& entry = list[code];
      // LEVEL together with ORDER marks a grant. A level-up sends no ORDER and a cleared story no
      // LEVEL, so both still reach the merge below for a held card.
      const bool grant = key == "CARD_INFO" && change.contains("LEVEL") && change.contains("ORDER");
      if (entry.is_object() && grant) continue;  // a card held keeps its state
      // A new card gets a full set of starting fields first, so those the change leaves out, such
      // as IS_CHECK, still exist.
      if (!entry.is_object())
        entry = key == "CARD_INFO" ? Json{{"INDEX", change.value("INDEX", Json())},
                                          {"LEVEL", 1},
                                          {"EXP", 0},
                                          {"ORDER", 1},
                                          {"IS_CHECK", false}}
                                   : Json::object();
      // Only the fields sent are overwritten: a level-up changes LEVEL and EXP and leaves the
      // stored ORDER alone.
      for (const auto& [field, v] : change.items()) entry[field] = v;
    }
  }
}

}  // namespace backend
