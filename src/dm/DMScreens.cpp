#include "dm/DMScreens.h"

#include "dm/UIDMChatRoom.h"
#include "dm/UIDMList.h"

namespace dm {

void RegisterDMTemplateClasses() {
  UIDMList::RegisterTemplateClasses();
  UIDMChatRoom::RegisterTemplateClasses();
}

}  // namespace dm
