#pragma once
// The costume table ("Scripts/COSTUME"): clothes and accessories with their price.
#include <cstdint>

#include "content/records/CommonData.h"
#include "frame/JsonBinding.h"

struct CostumeTableData {
  int32_t ITEM_CODE = 0;
  // An accessory rather than clothes.
  bool ACCESSORY = false;
  // The currency's item code and the price; empty (code 0 or quantity 0) = not for sale.
  ItemQtyData PAY;
};
TX_RECORD(CostumeTableData, ITEM_CODE, ACCESSORY, PAY)
