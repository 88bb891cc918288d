#pragma once
// Small records shared by many tables and by the server payloads: an item with a quantity (in
// its three spellings), a main/sub group, and a tutorial arrow.
#include <cstdint>

#include "frame/JsonBinding.h"

namespace Tirvex {

// An item code with a quantity, as the server sends and receives it.
struct ITEM_DATA {
  int32_t ITEM_CODE = 0;
  int32_t QTY = 0;
  bool operator==(const ITEM_DATA&) const = default;
};
TX_RECORD(ITEM_DATA, ITEM_CODE, QTY)

}  // namespace Tirvex

// An item code with a quantity, as the client's tables write it (prices, rewards).
struct ItemQtyData {
  int32_t ITEM_CODE = 0;
  int32_t QTY = 0;
};
TX_RECORD(ItemQtyData, ITEM_CODE, QTY)

// A code (item, card or level, by table) with a quantity.
struct QtyData {
  int32_t INDEX = 0;
  int32_t QTY = 0;
};
TX_RECORD(QtyData, INDEX, QTY)

// What a story belongs to: MAIN (a character or card code) and SUB (a group or position).
struct GroupData {
  int32_t MAIN = 0;
  int32_t SUB = 0;
};
TX_RECORD(GroupData, MAIN, SUB)

// The pointing arrow of a tutorial page.
struct ArrowData {
  enum class kDIRECTION { None = 0, Left = 1, Right = 2 };
  TX_ENUM_NAMES_IN_CLASS(kDIRECTION, None, Left, Right)

  kDIRECTION TYPE = kDIRECTION::None;
  int32_t POS_X = 0;
  int32_t POS_Y = 0;
};
TX_RECORD(ArrowData, TYPE, POS_X, POS_Y)
