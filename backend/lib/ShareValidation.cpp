/*
 * Decides whether a change that claims a share reward may be applied. IsShareReward recognizes
 * such a change by its keys; CheckShareReward then finds the one picture it names, checks the
 * time, the earlier rewards and the player's right to the picture, and last the ruby total.
 * Invalid refuses claims that are wrong in themselves, NotNow those the player's record does not
 * support yet or any more. Nothing here writes to the record.
 */
#include "ShareValidation.h"

#include <array>

#include "PlayerRecord.h"
#include "ValidationSupport.h"

namespace backend {
namespace {

constexpr int kRuby = 5001;

enum class kPICTURE { Illustration, Clothes, Puzzle };

struct ShareKey {
  const char* key;
  kPICTURE picture;
  int rewardValue;  // the value-table row of the reward
};

// The two networks have separate keys, and so separate records, but share the reward row of their
// kind of picture.
constexpr std::array<ShareKey, 6> kShareKeys = {{
    {"SHARED_ILLU", kPICTURE::Illustration, 31},
    {"SHARED_INSTAGRAM_ILLU", kPICTURE::Illustration, 31},
    {"SHARED_CLOTHES", kPICTURE::Clothes, 30},
    {"SHARED_INSTAGRAM_CLOTHES", kPICTURE::Clothes, 30},
    {"SHARED_PUZZLE", kPICTURE::Puzzle, 44},
    {"SHARED_INSTAGRAM_PUZZLE", kPICTURE::Puzzle, 44},
}};

// Accepts a time up to kClockToleranceMs before or after the player's local time, both ends
// included.
void CheckShareTime(const Json& value, const ChangeContext& c) {
  auto t = AsInt64(value);
  if (!t || *t < c.localNowMs - ChangeValidator::kClockToleranceMs ||
      *t > c.localNowMs + ChangeValidator::kClockToleranceMs)
    Invalid("the share time is not the player's current time");
}

// An illustration the diary can show: a character's patrol, night watch or ending that the
// player has reached.
void CheckIllustration(int index, const ChangeContext& c) {
  const StoryRow* row = Tables(c).Row(index);
  if (!row || !IsCharacterCode(row->charCode) ||
      (row->type != kPatrol && row->type != kNightWatch && row->type != kEnding))
    Invalid("story " + std::to_string(index) + " has no illustration to share");
  if (!PlayerRecord::ListContains(c.record, "ENDING_LIST", index))
    NotNow("illustration " + std::to_string(index) + " is not reached yet");
}

void CheckClothes(int code, const ChangeContext& c) {
  if (!Tables(c).IsCostume(code)) Invalid("item " + std::to_string(code) + " is no costume");
  if (PlayerRecord::ItemCount(c.record, "ITEM_LIST", code) < 1)
    NotNow("costume " + std::to_string(code) + " is not owned");
}

void CheckPuzzle(const ChangeContext& c) {
  const auto pieces = Tables(c).PuzzlePieces();
  // Without this test an empty piece list would pass the loop below and count as a complete
  // puzzle.
  if (pieces.empty()) NotNow("there is no puzzle to share");
  for (int piece : pieces)
    if (PlayerRecord::ItemCount(c.record, "ITEM_LIST", piece) < 1)
      NotNow("the puzzle is not complete");
}

}  // namespace

// One share key is enough to answer true; whether the other keys fit is left to CheckShareReward.
bool IsShareReward(const Json& p) {
  for (const ShareKey& k : kShareKeys)
    if (p.contains(k.key)) return true;
  return false;
}

void CheckShareReward(const Json& p, const ChangeContext& c) {
  const ShareKey* share = nullptr;
  for (const auto& [key, value] : p.items()) {
    if (key == "ITEM_LIST") continue;
    const ShareKey* match = nullptr;
    for (const ShareKey& k : kShareKeys)
      if (key == k.key) match = &k;
    if (!match) Invalid("\"" + key + "\" does not belong to a share reward");
    // A second share key is refused even if it names the same picture on the other network, so
    // each change is paid for one record only.
    if (share) Invalid("a share reward names one picture");
    share = match;
  }
  if (!share) Invalid("a share reward names its picture");
  const Json& value = p[share->key];
  if (share->picture == kPICTURE::Puzzle) {
    CheckShareTime(value, c);
    // A puzzle has no code, so its record is a single number, where 0 means not yet rewarded; the
    // other pictures keep a map by code.
    if (PlayerRecord::Int(c.record, share->key) != 0) NotNow("that share was rewarded already");
    CheckPuzzle(c);
  } else {
    if (!value.is_object() || value.size() != 1)
      Invalid(std::string("\"") + share->key + "\" must be {\"<code>\": <time>}");
    auto code = ParseIntKey(value.begin().key());
    if (!code || *code <= 0) Invalid(std::string("\"") + share->key + "\" names no picture");
    CheckShareTime(value.begin().value(), c);
    // The parsed number is written back as text, so the lookup does not depend on how the packet
    // spelled the code.
    if (PlayerRecord::MapHasKey(c.record, share->key, std::to_string(*code)))
      NotNow("that share was rewarded already");
    if (share->picture == kPICTURE::Illustration)
      CheckIllustration(*code, c);
    else
      CheckClothes(*code, c);
  }
  // The reward: exactly the table's rubies, nothing else.
  const int64_t reward = Tables(c).Value(share->rewardValue);
  // ITEM_LIST carries the new total, not the gain: with 120 rubies held and a table value of 50,
  // only 170 passes.
  auto items = p.find("ITEM_LIST");
  if (items == p.end() || !items->is_object() || items->size() != 1 ||
      items->begin().key() != std::to_string(kRuby))
    Invalid("a share reward grants rubies only");
  auto next = AsInt64(items->begin().value());
  if (!next || *next - PlayerRecord::ItemCount(c.record, "ITEM_LIST", kRuby) != reward)
    Invalid("the share reward is not the table's amount");
}

}  // namespace backend
