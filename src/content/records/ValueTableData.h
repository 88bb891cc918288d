#pragma once
// The value table ("Scripts/VALUE"): the tunable numbers of every feature, keyed by the
// Constants::kIVALUE_ keys.
#include <cstdint>

#include "frame/JsonBinding.h"

struct ValueTableData {
  int32_t INDEX = 0;
  int32_t VALUE = 0;
};
TX_RECORD(ValueTableData, INDEX, VALUE)
