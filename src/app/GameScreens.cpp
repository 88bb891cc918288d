#include "app/GameScreens.h"

#include <memory>

#include "delivery/DeliveryScreens.h"
#include "delivery/UIValidClient.h"
#include "dm/DMScreens.h"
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

void RegisterGameScreens() {
  Tirvex::RegisterFrameScreens();
  RegisterLocalizationScreens();
  RegisterDeliveryScreens();
  dm::RegisterDMTemplateClasses();
  ui::Factory::Bind<UITitle>("UITitle");
  ui::Factory::Bind<UIValidClient>("UIValidClient");
  ui::Factory::Bind<UISubTitlePopup>("UISubTitlePopup");
  ui::Factory::Bind<UINoticeSlot>("UINoticeSlot");
  ui::Factory::Bind<UINotice>("UINotice");
  ui::Factory::Bind<UIGuestLoginPopup>("UIGuestLoginPopup");
  ui::Factory::Bind<UIRestoreAccount>("UIRestoreAccount");
}

}  // namespace app
