#pragma once
// A cleared story of the player record: the DM endings and the card stories, by story index.
#include <cstdint>

#include "frame/JsonBinding.h"

struct UserStoryData {
  int32_t INDEX = 0;
  // When it was cleared (client clock).
  int64_t DT = 0;
};
TX_RECORD(UserStoryData, INDEX, DT)
