#pragma once
// Integer flags and streaks kept in the preferences under the member names ("Tutorial",
// "SuccessDistractor", "FailurDistractor"; the last spelling is the stored key and stays).
#include "frame/EnumName.h"

namespace Tirvex {

enum class kLOCAL_DATA { Tutorial = 0, SuccessDistractor = 1, FailurDistractor = 2 };
TX_ENUM_NAMES(kLOCAL_DATA, Tutorial, SuccessDistractor, FailurDistractor)

}  // namespace Tirvex
