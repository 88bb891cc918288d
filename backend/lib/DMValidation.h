#pragma once
// The chat operations of "onUpdateUserData": starting a chain over after an ending chat
// (DMStory), moving a chain on (DMFinish), a reply's affection (DMSelect), opening a chat
// early (DMPurchase) and the finished chat tutorial. The server re-derives from its own
// tables and the stored record everything the client computed: the chain order and group,
// the affection (never above the cap, once per option), the price, the rewards. Each check
// throws Refusal when the change must not be applied.
#include "ChangeValidator.h"

namespace backend {

// --- which chat operation a change without a log entry is (by its "DM" part)
bool IsDMStory(const Json& packet);     // one character with "SELECT": null
bool IsDMTutorial(const Json& packet);  // "TUTORIAL"
bool IsDMSelect(const Json& packet);    // one character with replies
bool IsDMFinish(const Json& packet);    // one character with its place in the chain

// --- the checks
void CheckDMStory(const Json& packet, const ChangeContext& context);
void CheckDMFinish(const Json& packet, const ChangeContext& context);
void CheckDMSelect(const Json& packet, const ChangeContext& context);
void CheckDMPurchase(const Json& packet, const ChangeContext& context);
void CheckFinishedDMTutorial(const Json& packet, const ChangeContext& context);

// Merges a change's "DM" part into the record: entries by key, a null SELECT empties the
// character's replies.
void ApplyDMChange(const Json& dm, Json& record);

}  // namespace backend
