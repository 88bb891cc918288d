/*
 * Hands the opening functions of sharing, free charging and the offerwall to the places that have
 * the buttons. Three go into the LobbyFeatures table and two into static hooks on the ending and
 * diary screens; DisconnectSharing empties the same five.
 */
#include "lobby/SharingScreens.h"

#include "lobby/LobbyFeatures.h"
#include "lobby/UIDiaryIllust.h"
#include "lobby/UISharePopup.h"
#include "platform/ui/Template.h"
#include "server/NetworkManager.h"
#include "store/UIFreeChargingPopup.h"
#include "story/UIFinishedEnding.h"

namespace lobby {

void RegisterSharingTemplateClasses() {
  ui::Factory::Bind<UISharePopup>("UISharePopup");
}

void ConnectSharing() {
  LobbyFeatures::Set(kFEATURE::Share, &UISharePopup::OpenClothes);
  LobbyFeatures::Set(kFEATURE::FreeCharging, &UIFreeChargingPopup::Open);
  LobbyFeatures::Set(kFEATURE::Offerwall, [] { NetworkManager::Instance().ShowTapjoy(); });
  UIFinishedEnding::SetShareOpener([](int32_t charIndex) {
    // The ending screen passes just a character, so the episode type is fixed here.
    UISharePopup::OpenIllust(charIndex, static_cast<int32_t>(Tirvex::kEPISODE_TYPE::Ending));
  });
  UIDiaryIllust::SetShareHook([](const UIDiaryIllust::ShareRequest& request) {
    // OpenPuzzle takes no arguments, so the request's code and type matter only for an
    // illustration.
    if (request.mode == UIDiaryIllust::kMODE::Puzzle)
      UISharePopup::OpenPuzzle();
    else
      UISharePopup::OpenIllust(request.code, static_cast<int32_t>(request.type));
  });
}

void DisconnectSharing() {
  LobbyFeatures::Set(kFEATURE::Share, {});
  LobbyFeatures::Set(kFEATURE::FreeCharging, {});
  LobbyFeatures::Set(kFEATURE::Offerwall, {});
  UIFinishedEnding::SetShareOpener({});
  UIDiaryIllust::SetShareHook({});
}

}  // namespace lobby
