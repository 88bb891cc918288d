#include "store/StoreScreens.h"

#include "frame/PoolManager.h"
#include "platform/ui/Template.h"
#include "store/UIAttendancePopup.h"
#include "store/UIEventPopup.h"
#include "store/UIItemSlot.h"
#include "store/UIMail.h"
#include "store/UIMailPopup.h"
#include "store/UIMailSelect.h"
#include "store/UIMailSlot.h"

namespace store {

namespace {
// Cells made up front (the pools grow when more are needed).
constexpr int kMAIL_SLOT_POOL = 6;
constexpr int kITEM_SLOT_POOL = 5;
}  // namespace

void RegisterStoreTemplateClasses() {
  ui::Factory::Bind<UIMail>("UIMail");
  ui::Factory::Bind<UIMailSlot>("UIMailSlot");
  ui::Factory::Bind<UIMailPopup>("UIMailPopup");
  ui::Factory::Bind<UIMailSelect>("UIMailSelect");
  ui::Factory::Bind<UIItemSlot>("UIItemSlot");
  ui::Factory::Bind<UIAttendancePopup>("UIAttendancePopup");
  ui::Factory::Bind<UIEventPopup>("UIEventPopup");
}

void CreateStorePools() {
  auto& pools = Tirvex::PoolManager::Instance();
  if (!pools.HasType<UIMailSlot>()) pools.Create<UIMailSlot>(UIMailSlot::kPREFAB, kMAIL_SLOT_POOL);
  if (!pools.HasType<UIItemSlot>()) pools.Create<UIItemSlot>(UIItemSlot::kPREFAB, kITEM_SLOT_POOL);
}

}  // namespace store
