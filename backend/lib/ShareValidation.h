#pragma once
// The first-share rewards of "onUpdateUserData": rubies the first time a picture is shared on
// a network (Twitter and Instagram keep separate records). A change names one picture: an
// illustration by its ending index ("SHARED_ILLU" / "SHARED_INSTAGRAM_ILLU" = {"<index>":
// <time>}), an outfit by its costume code ("SHARED_CLOTHES" / "SHARED_INSTAGRAM_CLOTHES") or
// the finished puzzle ("SHARED_PUZZLE" / "SHARED_INSTAGRAM_PUZZLE" = <time>), and raises the
// rubies by the value-table amount (31, 30, 44). The server pays once per picture and network,
// and only for an illustration the player reached, an outfit the player owns, or a puzzle whose
// every piece is held.
#include "ChangeValidator.h"

namespace backend {

// Whether the change carries one of the share keys.
bool IsShareReward(const Json& packet);
// Throws Refusal when the change must not be applied.
void CheckShareReward(const Json& packet, const ChangeContext& context);

}  // namespace backend
