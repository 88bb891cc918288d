#pragma once
// Coupons: the used ones kept in the player record, and a checked coupon as the coupon screen
// holds it while the player decides.
#include <cstdint>
#include <string>
#include <vector>

#include "content/records/CommonData.h"
#include "frame/JsonBinding.h"

struct USED_COUPON_DATA {
  int64_t DT = 0;
  std::string CODE;
  int32_t TYPE = 0;
};
TX_RECORD(USED_COUPON_DATA, DT, CODE, TYPE)

// TYPE 0 = no type; coupons of one non-zero type can be used once between them.
struct COUPON_DATA {
  int64_t STDT = 0;
  int64_t EDDT = 0;
  int32_t TYPE = 0;
  std::string UUID;
  // Filled from the coupon's item map, never by field names.
  std::vector<Tirvex::ITEM_DATA> REWARD;
};
TX_RECORD(COUPON_DATA, STDT, EDDT, TYPE, UUID, REWARD)
