#pragma once
// "Scripts/EVENT_REWARD.json": the rewards of events by INDEX (the completed puzzle's is
// Constants::kEVENT_PUZZLE), read when they are given.
#include <cstdint>

#include "frame/JsonBinding.h"

struct EVENT_REWARD_DATA {
  int32_t INDEX = 0;
  int32_t ITEM_CODE = 0;
  int32_t QTY = 0;
};
TX_RECORD(EVENT_REWARD_DATA, INDEX, ITEM_CODE, QTY)
