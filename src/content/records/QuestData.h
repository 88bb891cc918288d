#pragma once
// The hallway quest table ("Scripts/QUEST"): one row per possible reward of a place.
#include <cstdint>

#include "content/records/CommonData.h"
#include "frame/JsonBinding.h"

struct QuestData {
  // The place id (also the text code of its name).
  int32_t INDEX = 0;
  // Selection weight of this reward among the place's rows.
  int32_t PROB = 0;
  ItemQtyData REWARD;
};
TX_RECORD(QuestData, INDEX, PROB, REWARD)
