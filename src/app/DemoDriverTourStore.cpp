// The store's part of the tour: the currency bar's ruby button opens the shop on its ruby tab
// under the running in-app offer; a ruby pack is bought in the sandbox store and its mail
// claimed; the package tab and the probabilities are looked at; in the wardrobe a costume is
// opened and bought (or, short of rubies, the ruby tab offered); the daily pass is bought from
// its in-app offer, its mail claimed, and its reward shown; a chapter is bought and played.
#include "app/DemoDriver.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "lobby/LobbyFeatures.h"
#include "lobby/UICostumePopup.h"
#include "lobby/UIDLC.h"
#include "lobby/UIDLCTab.h"
#include "lobby/UILobby.h"
#include "lobby/UIWardrobe.h"
#include "lobby/UIWardrobeSlot.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/ui/Node.h"
#include "server/DataManager.h"
#include "store/IAPManager.h"
#include "store/UIEventPopup.h"
#include "store/UIMailPopup.h"
#include "store/UIShop.h"
#include "store/UIShopSlot.h"
#include "story/StoryManager.h"
#include "story/UIAsset.h"

namespace app {

namespace {

using Tirvex::GameManager;
using kSCENE = UILobby::kSCENE_TYPE;

// The daily pass of the sample content (its in-app offer's product).
constexpr const char* kDAILY_PASS = "17081";

// A missing screen gives null instead of a crash, so callers can pass GetObject's result straight
// in. Whether the screen is active is not tested here.
ui::Node* Part(Tirvex::TxObject* screen, const std::string& path) {
  return screen ? screen->GetNode()->Find(path) : nullptr;
}
// A shop that exists but is not active counts as no shop. The stops rely on this to tell an open
// shop from one that was merely created.
UIShop* Shop() {
  auto* shop = GameManager::Instance().GetObject<UIShop>();
  return shop && shop->IsActive() ? shop : nullptr;
}
// Looks up a path below the lobby's node; the wardrobe's way in and way out both hang there, under
// Bottom.
ui::Node* LobbyNode(const std::string& path) {
  return Part(GameManager::Instance().GetObject<UILobby>(), path);
}

}  // namespace

// Builds the list only; nothing is tapped until the stops' functions run. The order carries
// meaning, since each stop starts from the screen the one before it left, and some of them act
// only through the follow-up step of the stop before. Moving or removing one therefore means
// checking its neighbours.
std::vector<DemoDriver::TourStop> DemoDriver::StoreTourStops() {
  // Queues the back key's press and then its release, so that the key does not stay down for the
  // next stop.
  auto back = [this] {
    m_Host.GetInput().QueueKey(platform::Key::Back, true);
    m_Host.GetInput().QueueKey(platform::Key::Back, false);
  };
  // Makes a check for one shop tab. The inner function holds its own copies of tab and name,
  // because it runs after this method has returned. It asks for the shop on top as well as the
  // right tab, so a popup lying over the shop gives an empty string.
  auto shopTab = [](kSHOP_TAB tab, std::string name) {
    return [tab, name] {
      UIShop* shop = Shop();
      return shop && shop->m_Tab == tab && TopScreen() == "UIShop" ? name : std::string();
    };
  };
  // Makes a check for one lobby scene. The wardrobe is a scene of the same UILobby, so the top
  // screen's name alone would not tell it from the lobby proper; the scene type decides.
  auto lobbyScene = [](kSCENE want) {
    return [want] {
      auto* lobby = GameManager::Instance().GetObject<UILobby>();
      return lobby && lobby->SceneType() == want && TopScreen() == "UILobby"
                 ? std::string("UILobby")
                 : std::string();
    };
  };
  // Shared by the ruby pack and the daily pass. It sees only that the mail popup is on top, not
  // whether its mail has been claimed.
  auto mailPopup = [] {
    return TopScreen() == "UIMailPopup" ? std::string("UIMailPopup") : std::string();
  };
  // Taps the mail popup's confirm button. It runs as the follow-up of the stop that first sees the
  // mail, so the stop after it shows the claimed state.
  auto tapMailButton = [this] {
    if (auto* popup = GameManager::Instance().GetObject<UIMailPopup>())
      TapNode(popup->GetNode()->Find("Frame/Confirm"));
  };
  std::vector<TourStop> stops;
  // The shop opens with the running in-app offers above it.
  stops.push_back(
      {"the ruby button",
       [this] {
         // The ruby button belongs to the currency bar, a screen of its own, and not to the
         // lobby's node.
         return TapNode(Part(GameManager::Instance().GetObject<Tirvex::UIAsset>(), "Bar/Ruby"));
       },
       [] { return TopScreen() == "UIEventPopup" ? std::string("UIEventPopup") : std::string(); },
       "tour-shop-inapp-offer", back});
  // Nothing is tapped: the back key of the previous stop closes the offer, and the shop beneath it
  // comes to the top. The check fails as long as the offer still covers the shop.
  stops.push_back({"the ruby tab under the offer",
                   [] { return Shop() != nullptr; },
                   shopTab(kSHOP_TAB::Cash, "UIShop"),
                   "tour-shop-rubies",
                   {}});
  // The first slot of the ruby tab is bought, whichever pack that is. An empty list returns false
  // before front() is reached.
  stops.push_back({"a ruby pack",
                   [this] {
                     UIShop* shop = Shop();
                     return shop && !shop->m_ListShopSlot.empty() &&
                            TapNode(shop->m_ListShopSlot.front()->GetNode());
                   },
                   [] { return TopScreen() == "UIPopup" ? std::string("UIPopup") : std::string(); },
                   "tour-shop-confirm",
                   [this] {
                     // Confirming is left to the follow-up step, after the check has seen the
                     // confirmation popup. Confirmed earlier, the popup could be gone before it is
                     // seen.
                     if (auto* popup = GameManager::Instance().GetObject<UIPopup>())
                       TapNode(popup->GetNode()->Find("Frame/Confirm"));
                   }});
  // The store's answer delivers the pack by mail: its popup opens, its rubies are claimed.
  stops.push_back({"the ruby pack's mail", [] { return true; }, mailPopup, "tour-purchase-mail",
                   tapMailButton});
  // The same check as the stop before it; what differs is that the confirm button has been tapped
  // in between. The back key then leaves the mail popup, so that the shop's tabs can be reached.
  stops.push_back(
      {"the ruby pack claimed", [] { return true; }, mailPopup, "tour-purchase-claimed", back});
  // Here the tab is really tapped, and the check wants both the new tab and an uncovered shop.
  stops.push_back({"the package tab",
                   [this] { return Shop() && TapNode(Part(Shop(), "Tabs/Package")); },
                   shopTab(kSHOP_TAB::Packacge, "UIShop"),
                   "tour-shop-packages",
                   {}});
  // The back key closes the probabilities again; the next stop needs the shop's close button.
  stops.push_back(
      {"the probabilities", [this] { return Shop() && TapNode(Part(Shop(), "Chance")); },
       [] { return TopScreen() == "UIViewChance" ? std::string("UIViewChance") : std::string(); },
       "tour-shop-chance", back});
  stops.push_back({"the shop's close button",
                   [this] { return Shop() && TapNode(Part(Shop(), "Close")); },
                   lobbyScene(kSCENE::Lobby),
                   "tour-after-shop",
                   {}});
  // An existing wardrobe is not enough: the stop waits for filled slots, since the next one picks
  // a costume from that list.
  stops.push_back({"the wardrobe with its costumes",
                   [this] { return TapNode(LobbyNode("Bottom/Left")); },
                   [] {
                     auto* wardrobe = GameManager::Instance().GetObject<UIWardrobe>();
                     return wardrobe && !wardrobe->m_ListSlot.empty() ? std::string("UIWardrobe")
                                                                      : std::string();
                   },
                   "tour-wardrobe-costumes",
                   {}});
  stops.push_back({"a costume",
                   [this] {
                     auto* wardrobe = GameManager::Instance().GetObject<UIWardrobe>();
                     if (!wardrobe) return false;
                     // Takes the first costume the player does not own, since an owned one could
                     // not be bought. If the first two slots are owned, the third is tapped; if
                     // all of them are owned, the action returns false.
                     for (UIWardrobeSlot* slot : wardrobe->m_ListSlot)
                       if (!DataManager::Instance().HasItem(slot->m_Data.ITEM_CODE, 1))
                         return TapNode(slot->GetNode());
                     return false;
                   },
                   [] {
                     auto* popup = GameManager::Instance().GetObject<UICostumePopup>();
                     return popup && popup->IsActive() ? std::string("UICostumePopup")
                                                       : std::string();
                   },
                   "tour-costume",
                   [this] {
                     // The button in the costume popup starts the purchase, whose outcome the next
                     // stop looks at.
                     if (auto* popup = GameManager::Instance().GetObject<UICostumePopup>())
                       TapNode(popup->GetNode()->Find("Frame/Button"));
                   }});
  stops.push_back({"buying the costume", [] { return true; },
                   [] {
                     // Short of rubies the shortage popup asks; with them the costume is worn.
                     const std::string top = TopScreen();
                     // Both outcomes are accepted, so whatever screen is on top is reported. An
                     // empty name is replaced by UILobby, because an empty string is what the
                     // other checks return for not there yet.
                     return top.empty() ? std::string("UILobby") : top;
                   },
                   "tour-costume-bought",
                   [this] {
                     // Confirms only when a UIPopup is on top, which is the shortage case. After a
                     // purchase that went through there is nothing to confirm.
                     if (TopScreen() != "UIPopup") return;
                     if (auto* popup = GameManager::Instance().GetObject<UIPopup>())
                       TapNode(popup->GetNode()->Find("Frame/Confirm"));
                   }});
  // The ruby tab opens under the in-app offer while the offer runs.
  stops.push_back({"the ruby tab for a ruby shortage",
                   [] { return Shop() != nullptr; },
                   [] {
                     // Unlike shopTab, this check accepts the offer lying over the shop, but the
                     // tab beneath must still be the ruby tab. In both cases it reports UIShop.
                     UIShop* shop = Shop();
                     const std::string top = TopScreen();
                     return shop && shop->m_Tab == kSHOP_TAB::Cash &&
                                    (top == "UIShop" || top == "UIEventPopup")
                                ? std::string("UIShop")
                                : std::string();
                   },
                   "tour-shortage-ruby-tab",
                   [this, back] {
                     // The back key is sent only while the offer is on top; without the offer it
                     // would go to the shop itself, whose close button the next stop needs.
                     if (TopScreen() == "UIEventPopup") back();
                   }});
  // The shop was reached from the wardrobe this time, so closing it must lead to the Wardrobe
  // scene and not to the Lobby scene as after the first visit.
  stops.push_back({"the shop's close button, back to the wardrobe",
                   [this] { return Shop() && TapNode(Part(Shop(), "Close")); },
                   lobbyScene(kSCENE::Wardrobe),
                   "tour-wardrobe-again",
                   {}});
  stops.push_back({"the way back from the wardrobe",
                   [this] { return TapNode(LobbyNode("Bottom/Right")); },
                   lobbyScene(kSCENE::Lobby),
                   "tour-lobby-from-wardrobe",
                   {}});
  // The daily pass, bought from its in-app offer (the event popup over the package tab).
  stops.push_back({"the daily pass's offer",
                   [] {
                     // The shop is not opened before the store is initialized; until then the
                     // action returns false and has changed nothing.
                     if (!IAPManager::Instance().IsInitialized()) return false;
                     UIShop::Open(UIShop::kNOTIFY::ShowItemTab);
                     return true;
                   },
                   [] {
                     // Another offer may come up in the same popup, so its product must be the
                     // daily pass. m_CurrentData can be null and is tested before its action is
                     // read.
                     auto* popup = GameManager::Instance().GetObject<UIEventPopup>();
                     return popup && TopScreen() == "UIEventPopup" && popup->m_CurrentData &&
                                    popup->m_CurrentData->ACTION.VALUE == kDAILY_PASS
                                ? std::string("UIEventPopup")
                                : std::string();
                   },
                   "tour-daily-pass-offer",
                   [this] {
                     // Buys from the offer itself; the shop underneath is not touched.
                     if (auto* popup = GameManager::Instance().GetObject<UIEventPopup>())
                       TapNode(popup->GetNode()->Find("Frame/Button"));
                   }});
  stops.push_back({"the daily pass's mail", [] { return true; },
                   [] {
                     // Two signs are needed: a pass entered in the game data (PID is no longer 0)
                     // and the mail popup on top. The mail popup alone would not show that the
                     // pass was recorded.
                     return DataManager::Instance().m_GameData.DAILY_REWARD.PID != 0 &&
                                    TopScreen() == "UIMailPopup"
                                ? std::string("UIMailPopup")
                                : std::string();
                   },
                   "tour-daily-pass", tapMailButton});
  stops.push_back(
      {"the pass's mail claimed", [] { return true; }, mailPopup, "tour-daily-pass-claimed", back});
  // The offer was never closed before buying, so it is on top again once the mail popup goes. It
  // needs a back key of its own before the shop's close button can be tapped.
  stops.push_back(
      {"the offer again, under the mail", [] { return true; },
       [] { return TopScreen() == "UIEventPopup" ? std::string("UIEventPopup") : std::string(); },
       "tour-daily-pass-offer-bought", back});
  stops.push_back({"the shop's close button, after the pass",
                   [this] { return Shop() && TapNode(Part(Shop(), "Close")); },
                   lobbyScene(kSCENE::Lobby),
                   "tour-after-daily-pass",
                   {}});
  // Opened through the feature registry and not by a tap, so it depends on DailyReward having been
  // set there at start-up.
  stops.push_back({"the daily reward",
                   [] { return lobby::LobbyFeatures::Open(lobby::kFEATURE::DailyReward); },
                   [] {
                     return TopScreen() == "UIDailyRewardPopup" ? std::string("UIDailyRewardPopup")
                                                                : std::string();
                   },
                   "tour-daily-reward", back});
  stops.push_back({"the chapters", [] { return lobby::LobbyFeatures::Open(lobby::kFEATURE::DLC); },
                   [] { return TopScreen() == "UIDLC" ? std::string("UIDLC") : std::string(); },
                   "tour-chapters", {}});
  stops.push_back({"buying the chapter",
                   [this] {
                     auto* dlc = GameManager::Instance().GetObject<UIDLC>();
                     return dlc && TapNode(dlc->GetNode()->Find("Frame/Payment"));
                   },
                   [] {
                     // The purchase is judged by ownership of the selected chapter, not by a
                     // popup. m_Selected is tested first because a chapter may not be selected
                     // yet.
                     auto* dlc = GameManager::Instance().GetObject<UIDLC>();
                     return dlc && dlc->m_Selected && UIDLC::IsOwned(dlc->m_Selected->m_Data)
                                ? std::string("UIDLC")
                                : std::string();
                   },
                   "tour-chapter-bought",
                   {}});
  // The bought chapter plays through and the game comes back to the lobby.
  stops.push_back(
      {"playing the chapter",
       [this] {
         // The screen must be active as well as present, because a hidden one can still be found
         // through GameManager.
         auto* dlc = GameManager::Instance().GetObject<UIDLC>();
         return dlc && dlc->IsActive() && TapNode(dlc->GetNode()->Find("Frame/Play"));
       },
       [] {
         // The story is the sign here, not a screen. The follow-up step then stores in m_TourStory
         // whether the story is still playing at that moment.
         return StoryManager::Instance().IsPlay() ? std::string("StoryManager") : std::string();
       },
       "tour-chapter-story", [this] { m_TourStory = StoryManager::Instance().IsPlay(); }});
  // No action of its own: the check holds only when the Lobby scene is back and UILobby is on top.
  stops.push_back({"the lobby after the chapter",
                   [] { return true; },
                   lobbyScene(kSCENE::Lobby),
                   "tour-after-chapter",
                   {}});
  // The cleared chapter's illustration, in the diary's viewer.
  stops.push_back({"the chapters again",
                   [] { return lobby::LobbyFeatures::Open(lobby::kFEATURE::DLC); },
                   [] { return TopScreen() == "UIDLC" ? std::string("UIDLC") : std::string(); },
                   "tour-chapter-cleared", {}});
  // The illustration belongs to the chapter just played, so this stop has to come after the story.
  // The back key closes the viewer again.
  stops.push_back({"the chapter's illustration",
                   [this] {
                     auto* dlc = GameManager::Instance().GetObject<UIDLC>();
                     return dlc && dlc->IsActive() && TapNode(dlc->GetNode()->Find("Frame/Illust"));
                   },
                   [] {
                     return TopScreen() == "UIDiaryIllust" ? std::string("UIDiaryIllust")
                                                           : std::string();
                   },
                   "tour-chapter-illust", back});
  // The viewer fades out before the chapters take touches again.
  TourStop chapters{"the chapters after the viewer",
                    [] { return true; },
                    [] { return TopScreen() == "UIDLC" ? std::string("UIDLC") : std::string(); },
                    "tour-chapters-after-illust",
                    {}};
  // Set after construction, since the braces above fill only the first five fields. It repeats the
  // check's condition, so that being ready and being shown mean the same thing for this stop.
  chapters.ready = [] { return TopScreen() == "UIDLC"; };
  stops.push_back(std::move(chapters));
  stops.push_back({"the chapters' close button",
                   [this] {
                     auto* dlc = GameManager::Instance().GetObject<UIDLC>();
                     return dlc && dlc->IsActive() && TapNode(dlc->GetNode()->Find("Close"));
                   },
                   lobbyScene(kSCENE::Lobby), "tour-after-chapters", {}});
  return stops;
}

}  // namespace app
