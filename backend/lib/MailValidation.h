#pragma once
// The mailbox operations of "onUpdateUserData": opening a mail, claiming what it holds, and
// removing mails (one the player is done with, or the ones whose window has ended). A claim
// may only grant what the mail holds once its boxes are opened: its items as they stand (an
// owned costume exchanged for its price in rubies), one character's gift for the gift
// selection box, and at most QTY draws from the draw table for a random box. The server does
// not trust the client's draws: it checks that the items granted can be made of that many
// draws. Each check throws Refusal when the change must not be applied.
#include "ChangeValidator.h"

namespace backend {

// A change of "MAIL" alone: an opening ("<id>/OPEN_DT"), or removals ("<id>": null).
bool IsMailOpen(const Json& packet);
bool IsMailRemoval(const Json& packet);
void CheckMailChange(const Json& packet, const ChangeContext& context);
// The claim: its log entry ObtainMail, "MAIL" {"<id>/OBTAIN_DT": time}, and what it grants in
// "ITEM_LIST" and, for cards the player does not own yet, "CARD".
void CheckObtainMail(const Json& packet, const ChangeContext& context);

// Applies a change's "MAIL" part: "<id>/OPEN_DT" and "<id>/OBTAIN_DT" set that field of the
// stored mail, "<id>": null removes it.
void ApplyMailChange(const Json& mail, Json& record);

// Whether a mail's window has ended at the player's time now (EDDT set and passed).
bool MailHasEnded(const Json& mail, int64_t localNowMs);

}  // namespace backend
