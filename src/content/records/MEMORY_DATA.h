#pragma once
// The memory table ("Scripts/MEMORY.json"): which memory stories each character has.
#include <cstdint>

#include "frame/JsonBinding.h"

namespace Tirvex {

// Non-zero ENABLE_1 / ENABLE_2 = the first / second memory story of the character is there.
struct MEMORY_DATA {
  int32_t CHAR_CODE = 0;
  int32_t ENABLE_1 = 0;
  int32_t ENABLE_2 = 0;
};
TX_RECORD(MEMORY_DATA, CHAR_CODE, ENABLE_1, ENABLE_2)

}  // namespace Tirvex
