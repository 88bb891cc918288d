#pragma once
// The shop table ("Scripts/SHOP") and the random-box contents ("Scripts/GACHA_REWARD").
//
// A shop row's name is bundle text CODE, its description bundle text CODE * 100 + 1. ACTIVE is
// rewritten at run time by the sale check (a sale row replaces its normal row while its event
// runs).
#include <cstdint>
#include <string>
#include <vector>

#include "content/Enums.h"
#include "content/records/CommonData.h"
#include "frame/JsonBinding.h"

// The sale badge of a row: TYPE SALE with VALUE the discount in percent.
struct SHOP_BONUS {
  enum class kTYPE { NONE = 0, SALE = 1 };
  TX_ENUM_NAMES_IN_CLASS(kTYPE, NONE, SALE)

  kTYPE TYPE = kTYPE::NONE;
  int32_t VALUE = 0;
};
TX_RECORD(SHOP_BONUS, TYPE, VALUE)

struct SHOP_DATA {
  int32_t CODE = 0;
  std::string SPRITE_NAME;
  kSHOP_TAB TAB = kSHOP_TAB::None;
  // A kPAY_WAY number.
  int32_t PAY_WAY = 0;
  // 1 = listed; 0 = not listed.
  int32_t ACTIVE = 0;
  // Store product numbers; 0 = not a store product.
  int32_t AOS_ID = 0;
  int32_t IOS_ID = 0;
  bool NONCONSUMABLES = false;
  kSHOP_TYPE TYPE = kSHOP_TYPE::Etc;
  int32_t SORT_ORDER = 0;
  // Ruby price of rows paid in rubies.
  int32_t PRICE = 0;
  // Lifetime purchase limit; 0 = none.
  int32_t MAX_PURCHASE = 0;
  // 1 = shown as a package banner.
  int32_t PACKAGE = 0;
  SHOP_BONUS BONUS;
  // Days of a daily-reward subscription; 0 = none.
  int32_t UNTIL_DAYS = 0;
  std::vector<Tirvex::ITEM_DATA> DAILY_REWARD;
  std::vector<Tirvex::ITEM_DATA> ITEM;
};
TX_RECORD(SHOP_DATA, CODE, SPRITE_NAME, TAB, PAY_WAY, ACTIVE, AOS_ID, IOS_ID, NONCONSUMABLES, TYPE,
          SORT_ORDER, PRICE, MAX_PURCHASE, PACKAGE, BONUS, UNTIL_DAYS, DAILY_REWARD, ITEM)

// One possible content of a random box, drawn by weight.
struct GachaRewardTableData {
  int32_t GACHA_ITEM_CODE = 0;
  int32_t PROB = 0;
  int32_t ITEM_CODE = 0;
  int32_t QTY = 0;
};
TX_RECORD(GachaRewardTableData, GACHA_ITEM_CODE, PROB, ITEM_CODE, QTY)
