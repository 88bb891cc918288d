#include "app/GameScreens.h"

#include <memory>

#include "delivery/DeliveryScreens.h"
#include "delivery/UIValidClient.h"
#include "frame/FrameScreens.h"
#include "localization/LocalizationScreens.h"
#include "localization/UINotice.h"
#include "localization/UINoticeSlot.h"
#include "platform/ui/Template.h"
#include "server/UIGuestLoginPopup.h"
#include "server/UIRestoreAccount.h"
#include "server/UITitle.h"
#include "story/UISubTitlePopup.h"

namespace app {

namespace {
template <typename T>
void Bind(const char* name) {
  ui::Factory::Register(name, [] { return std::make_unique<T>(); });
}
}  // namespace

void RegisterGameScreens() {
  Tirvex::RegisterFrameScreens();
  RegisterLocalizationScreens();
  RegisterDeliveryScreens();
  Bind<UITitle>("UITitle");
  Bind<UIValidClient>("UIValidClient");
  Bind<UISubTitlePopup>("UISubTitlePopup");
  Bind<UINoticeSlot>("UINoticeSlot");
  Bind<UINotice>("UINotice");
  Bind<UIGuestLoginPopup>("UIGuestLoginPopup");
  Bind<UIRestoreAccount>("UIRestoreAccount");
}

}  // namespace app
