#pragma once
// The daily and advertisement rewards of "onUpdateUserData": the attendance reward (once per
// calendar day of the player's clock, the amount from the value table: the first attendance
// and the later ones, each with or without the advertisement) and the rewarded-advertisement
// rewards of the hint (one hint, then a pause) and of the shop (rubies, a daily count and a
// pause). Each check throws Refusal when the change must not be applied.
#include "ChangeValidator.h"

namespace backend {

void CheckAttendance(const Json& packet, const ChangeContext& context);
void CheckAdReward(const Json& packet, const ChangeContext& context);

}  // namespace backend
