#pragma once
// The chat operations of "onUpdateUserData": starting a chain over after an ending chat
// (DMStory), moving a chain on (DMFinish), a reply's affection (DMSelect), opening a chat
// early (DMPurchase) and the finished chat tutorial. The server re-derives from its own
// tables and the stored record everything the client computed: the chain order and group,
// the affection (never above the cap, once per option), the price, the rewards.
#include <string>

#include "ChangeValidator.h"

namespace backend {

// Whether the packet is a chat operation: its log names one, or it carries "DM".
bool IsDMChange(const Json& packet, const std::string& logName);
// Checks a chat operation and says which it is; throws Refusal when it must not be applied.
Operation CheckDMChange(const Json& packet, const ChangeContext& context,
                        const std::string& logName);
// Merges a change's "DM" part into the record: entries by key, a null SELECT empties the
// character's replies.
void ApplyDMChange(const Json& dm, Json& record);

}  // namespace backend
