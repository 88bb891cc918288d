/*
 * Fills the UI factory's table of class names, from which templates get their screen objects.
 * Whole groups come first through the registration functions of other modules, then single classes
 * are bound here.
 */
#include "app/GameScreens.h"

#include <memory>

#include "delivery/DeliveryScreens.h"
#include "dm/DMScreens.h"
#include "frame/FrameScreens.h"
#include "lobby/UITitle.h"
#include "localization/LocalizationScreens.h"
#include "platform/ui/Template.h"
#include "server/UICustomBanner.h"
#include "server/UIGuestLoginPopup.h"
#include "server/UINotice.h"
#include "server/UINoticeSlot.h"
#include "server/UIRestoreAccount.h"
#include "server/UIValidClient.h"
#include "story/StoryScreens.h"
#include "story/UIConfig.h"
#include "story/UIReaderSettings.h"
#include "story/UISubTitlePopup.h"

namespace app {

void RegisterGameScreens() {
  Tirvex::RegisterFrameScreens();
  RegisterLocalizationScreens();
  RegisterDeliveryScreens();
  dm::RegisterDMTemplateClasses();
  story::RegisterAssetBarClasses();
  // The string is the name written in the template data, not derived from the C++ type. The
  // compiler cannot compare the two, so renaming a class must leave its string alone unless the
  // templates change too.
  ui::Factory::Bind<UITitle>("UITitle");
  ui::Factory::Bind<UIValidClient>("UIValidClient");
  ui::Factory::Bind<UISubTitlePopup>("UISubTitlePopup");
  ui::Factory::Bind<UINoticeSlot>("UINoticeSlot");
  ui::Factory::Bind<UINotice>("UINotice");
  ui::Factory::Bind<UICustomBanner>("UICustomBanner");
  ui::Factory::Bind<UIGuestLoginPopup>("UIGuestLoginPopup");
  ui::Factory::Bind<UIRestoreAccount>("UIRestoreAccount");
  ui::Factory::Bind<UIConfig>("UIConfig");
  UIReaderSettings::RegisterTemplateClasses();
}

}  // namespace app
