// Sharing's and the free rubies' part of the tour: the lobby character's share button opens
// the share popup on the worn outfit; the free-charging popup opens the offerwall, where an
// offer is completed (the sandbox offerwall credits the backend), and closing it claims the
// rubies.
#include "app/DemoDriver.h"
#include "frame/Engine.h"
#include "frame/GameManager.h"
#include "lobby/LobbyFeatures.h"
#include "lobby/UILobbyCharacter.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/Offerwall.h"
#include "platform/sandbox/SandboxOfferwall.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "server/DataManager.h"
#include "store/UIFreeChargingPopup.h"
#include "store/UIFreeChargingSlot.h"

namespace app {

namespace {
// The cast gives null when the registered offerwall is not the sandbox one, so each stop tests the
// result before using it. With another offerwall the stops below find nothing to show or tap.
platform::SandboxOfferwall* Sandbox() {
  return dynamic_cast<platform::SandboxOfferwall*>(&platform::OfferwallService());
}
}  // namespace

// The stops build on one another: each expects the screen the previous one left behind. The
// free-charging popup has to stay open under the offerwall, because the last stop looks for it
// again once the offerwall is dismissed.
std::vector<DemoDriver::TourStop> DemoDriver::ShareTourStops() {
  using Tirvex::GameManager;
  // Press and release are queued as a pair and in this order; a press alone would leave the key
  // held down.
  auto back = [this] {
    m_Host.GetInput().QueueKey(platform::Key::Back, true);
    m_Host.GetInput().QueueKey(platform::Key::Back, false);
  };
  std::vector<TourStop> stops;
  stops.push_back({"the lobby character's share button",
                   [this] {
                     auto* character = GameManager::Instance().GetObject<UILobbyCharacter>();
                     return character && TapNode(character->GetNode()->Find("Share"));
                   },
                   [] { return TopIf("UISharePopup"); }, "tour-share", back});
  stops.push_back({"the free-charging popup",
                   [] { return lobby::LobbyFeatures::Open(lobby::kFEATURE::FreeCharging); },
                   [] { return TopIf("UIFreeChargingPopup"); },
                   "tour-free-charging",
                   {}});
  stops.push_back({"the offerwall's slot",
                   [this] {
                     // The emptiness test comes before front(), which is undefined on an empty
                     // list. While the popup has no slots the action returns false.
                     auto* popup = GameManager::Instance().GetObject<UIFreeChargingPopup>();
                     return popup && !popup->m_ListOfFreeChargingSlot.empty() &&
                            TapNode(popup->m_ListOfFreeChargingSlot.front()->GetNode());
                   },
                   [] {
                     return Sandbox() && Sandbox()->IsShowing() ? std::string("SandboxOfferwall")
                                                                : std::string();
                   },
                   "tour-offerwall",
                   {}});
  stops.push_back({"an offer",
                   [this] {
                     if (!Sandbox() || !Sandbox()->IsShowing()) return false;
                     // The offerwall's sheet is looked up from the scene's root, not through
                     // GameManager as the game's own popups are.
                     ui::Node* sheet =
                         Tirvex::Scene().Root().Find("SandboxOfferwall/SandboxOfferwall");
                     return sheet && TapNode(sheet->Find("Frame/Offers/Offer0/Button"));
                   },
                   [] {
                     // Offer0 was tapped, and the first entry of Offers() is what gets checked, so
                     // both must stand for the same offer. Until that offer's id counts as
                     // completed the answer is an empty string.
                     auto* sandbox = Sandbox();
                     return sandbox && !sandbox->Offers().empty() &&
                                    sandbox->IsCompleted(sandbox->Offers().front().id)
                                ? std::string("SandboxOfferwall")
                                : std::string();
                   },
                   "tour-offer-completed",
                   [] {
                     // Dismissing the offerwall here leads to the claim the next stop looks for,
                     // which is why that stop has no tap of its own.
                     if (Sandbox()) Sandbox()->Dismiss();
                   }});
  stops.push_back({"the offerwall's rubies", [] { return true; },
                   [] {
                     // The evidence is the count in the game data, not something on the screen: at
                     // 0 the stop yields an empty string, from 1 on it yields the popup's name if
                     // that popup is on top.
                     return DataManager::Instance().m_GameData.OFFERWALL.OFFERWALL_COMPLETE_COUNT >
                                    0
                                ? TopIf("UIFreeChargingPopup")
                                : std::string();
                   },
                   "tour-offerwall-claimed", back});
  return stops;
}

}  // namespace app
