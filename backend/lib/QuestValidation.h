#pragma once
// The hallway operations of "onUpdateUserData": starting a quest, exchanging its place (for
// rubies or an advertisement), shortening it (for rubies or an advertisement) and collecting
// its reward. The server re-derives from its own tables, its clock and the stored quest
// everything the client computed: the place is one of the quest table's, the end time follows
// the quest duration, a shortening costs its price and moves the end by its value, an
// advertisement waits for the lock of the one before, and the reward collected is one of the
// stored place's (doubled only while a quest event runs) once the quest has ended. Each check
// throws Refusal when the change must not be applied.
#include "ChangeValidator.h"

namespace backend {

// --- which quest operation a change without a log entry is
bool IsQuestStart(const Json& packet);          // "QUEST" with its end time, no counter
bool IsQuestChangeByAd(const Json& packet);     // "QUEST" with a place and the counter
bool IsQuestReductionByAd(const Json& packet);  // "QUEST" with its end time and the counter

// --- the checks
void CheckStartQuest(const Json& packet, const ChangeContext& context, ValidatedChange& out);
void CheckChangeQuestPlace(const Json& packet, const ChangeContext& context, ValidatedChange& out);
void CheckReductionQuestByRuby(const Json& packet, const ChangeContext& context,
                               ValidatedChange& out);
void CheckReductionQuestByAd(const Json& packet, const ChangeContext& context,
                             ValidatedChange& out);
void CheckEndQuest(const Json& packet, const ChangeContext& context, ValidatedChange& out);

// Merges a change's "QUEST" part into the record field by field, times as numbers.
void ApplyQuestChange(const Json& quest, Json& record);

}  // namespace backend
