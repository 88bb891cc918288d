#include "dm/DMScreens.h"

#include "dm/DMManager.h"
#include "dm/UIDMChatRoom.h"
#include "dm/UIDMList.h"
#include "story/UIAsset.h"

namespace dm {

void RegisterDMTemplateClasses() {
  UIDMList::RegisterTemplateClasses();
  UIDMChatRoom::RegisterTemplateClasses();
  // The currency bar's shop buttons hold a running chat while the shop is open.
  Tirvex::UIAsset::SetBeforeShopHook([] {
    if (DMManager::Exists() && DMManager::Instance().ChatRoom())
      DMManager::Instance().Notify(DMManager::kNOTIFY::PauseDM);
  });
}

}  // namespace dm
