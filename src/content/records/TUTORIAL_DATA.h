#pragma once
// One page of the lobby tutorial ("Scripts/TUTORIAL.json"): its text, an arrow, and the control
// it points the player to.
#include <cstdint>

#include "frame/JsonBinding.h"

// DIRECTION: the arrow's direction (0 = no arrow; 2 points up, 4 sideways, any other down) at
// (POS_X, POS_Y). SCRIPT: bundle text code. (TARGET_POS_X, TARGET_POS_Y): the interface
// position of the control the page lifts above the tutorial; (0, 0) = none.
struct TUTORIAL_DATA {
  int32_t DIRECTION = 0;
  float POS_X = 0;
  float POS_Y = 0;
  int32_t SCRIPT = 0;
  float TARGET_POS_X = 0;
  float TARGET_POS_Y = 0;
};
TX_RECORD(TUTORIAL_DATA, DIRECTION, POS_X, POS_Y, SCRIPT, TARGET_POS_X, TARGET_POS_Y)
