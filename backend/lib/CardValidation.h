#pragma once
// The card and puzzle operations of "onUpdateUserData": a card looked at (CardCheck), one
// level-up step (CardExpUp), the card tutorial with its cards (CompleteCardTutorial), a
// cleared card story (FinishedCard) and duplicate puzzle pieces exchanged for rubies
// (ExchangePuzzle). The server re-derives from its own tables and the stored record what the
// client computed: the materials a step spends and the level and experience it reaches, the
// tutorial's cards (once), the story the card's level and order open and its reward (once),
// the exchange's count and reward. Each check throws Refusal when the change must not be
// applied.
#include <vector>

#include "ChangeValidator.h"

namespace backend {

// --- which card operation a change without a log entry is (by its "CARD" part)
bool IsCardCheck(const Json& packet);       // one card with "IS_CHECK"
bool IsCardExpUp(const Json& packet);       // one card with "LEVEL" and "EXP"
bool IsCardTutorial(const Json& packet);    // "TUTORIAL"
bool IsExchangePuzzle(const Json& packet);  // only "ITEM_LIST": rubies and other items

// --- the checks
void CheckCardCheck(const Json& packet, const ChangeContext& context);
void CheckCardExpUp(const Json& packet, const ChangeContext& context);
void CheckCompleteCardTutorial(const Json& packet, const ChangeContext& context);
void CheckFinishedCard(const Json& packet, const ChangeContext& context);
void CheckExchangePuzzle(const Json& packet, const ChangeContext& context);

// One level-up step as the card screen takes it: for each material of the level's set, in
// order, that the player holds, one unit is spent and one experience point gained, until the
// experience reaches the level's need (then the level rises and the experience is 0).
struct CardStep {
  std::vector<int> spent;
  int level = 0;
  int exp = 0;
};
CardStep WalkCardStep(int level, int exp, int need, const std::vector<int>& materials,
                      const std::vector<int64_t>& held);

// Merges a change's "CARD" part into the record: the tutorial time, the cleared stories, and
// the cards' fields by code. A card granted (an entry with "LEVEL" and "ORDER", as the
// tutorial, mail and restored purchases send) that the record holds already keeps its state.
void ApplyCardChange(const Json& card, Json& record);

}  // namespace backend
