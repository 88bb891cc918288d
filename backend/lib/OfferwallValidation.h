#pragma once
// The offerwall rewards of "onUpdateUserData" (logs ObtainOfferwalTapjoy and
// ObtainOfferwalPomble): rubies the offerwall's server credited to this player beforehand
// (backend/OfferwallCredit.h), never more than the credits not yet claimed, and a completion
// counter that only rises (the client raises it before sending, and keeps it raised when a
// claim fails). The claimed rubies are taken off the credits, oldest first.
#include "ChangeValidator.h"

namespace backend {

void CheckRewardOfferwall(const Json& packet, const ChangeContext& context, ValidatedChange& out);

}  // namespace backend
