/*
 * Decides when an event runs and which shop rows its sales refer to.
 */
#include "content/records/EventData.h"

#include "frame/DateTime.h"

namespace Ombrelune {

int32_t EventShopData::MapIndex(int32_t code) {
  static constexpr int32_t kMap[][2] = {{7031, 7006}, {7041, 7041}, {7013, 7002},
                                        {7043, 7042}, {7014, 7003}, {7045, 7044}};
  // Mapped once, without chaining: 7031 gives 7006, while 7006 has no entry and gives itself.
  for (const auto& [from, to] : kMap)
    if (from == code) return to;
  return code;
}

bool EventData::IsValidTime(int64_t now) const {
  // Only both bounds at 0 mean always on. With STDT 0 and EDDT 5000 the event runs through 5000
  // inclusive.
  if (STDT == 0 && EDDT == 0) return true;
  int64_t start = STDT;
  int64_t end = EDDT;
  if (ACTION.TYPE == EventActionData::kTYPE::Offerwall) {
    // The wall-clock reading of the UTC instant: the instant plus the device's offset then.
    start = Tirvex::DateTime::LocalFromEpoch(start).ReadingMilliseconds();
    end = Tirvex::DateTime::LocalFromEpoch(end).ReadingMilliseconds();
  }
  return start <= now && now <= end;
}

const EventShopData* EventData::TryGetShopData(int32_t code) const {
  for (const EventShopData& shop : SHOP)
    if (shop.SaleIndex() == code) return &shop;
  return nullptr;
}

}  // namespace Ombrelune
