// The tour of the lobby: from the lobby, every screen its buttons lead to, tapped as a player
// taps, pictured, and closed again. A shown button that opens nothing fails the tour.
#include <algorithm>
#include <iterator>

#include "app/DemoDriver.h"
#include "dm/UIDMList.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "frame/UIToast.h"
#include "lobby/UILobby.h"
#include "lobby/UIMemoryPopup.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Node.h"
#include "server/NetworkManager.h"
#include "server/UICustomBanner.h"
#include "story/StoryManager.h"
#include "story/UIAsset.h"
#include "story/UIConfig.h"
#include "story/UIDistractor.h"
#include "story/UIDistractorSlot.h"
#include "story/UIEndingSelector.h"
#include "story/UIMonologue.h"
#include "story/UIReaderSettings.h"

namespace app {

namespace {

using Tirvex::GameManager;
using kSCENE = UILobby::kSCENE_TYPE;

// Frames a tapped button is given to open its screen.
constexpr uint64_t kOPEN_FRAMES = 50;
// The map character whose popup the tour opens (no visit is due then), and the one it visits.
constexpr const char* kMEMORY_CHARACTER = "102";
constexpr const char* kVISIT_CHARACTER = "101";
// The chat character whose list the tour opens (the first visit reads the DM tutorial first).
constexpr int kTOUR_CHATS = 1;

UILobby* Lobby() {
  return GameManager::Instance().GetObject<UILobby>();
}

ui::Node* LobbyPart(const std::string& path) {
  UILobby* lobby = Lobby();
  return lobby ? lobby->GetNode()->Find(path) : nullptr;
}

bool Shown(ui::Node* node) {
  if (!node || !node->ActiveInHierarchy()) return false;
  auto* collider = node->GetComponent<ui::Collider>();
  return !collider || collider->enabled;
}

}  // namespace

std::string DemoDriver::TopScreen() {
  auto& gm = GameManager::Instance();
  Tirvex::TxLayer* top = gm.GetTopLayer();
  for (const auto& [type, object] : gm.Registry())
    if (object == top) return type;
  return {};
}

void DemoDriver::BeginTour() {
  Print("tour: from the lobby");
  m_Touring = true;
  m_TourStops = TourStops();
  m_TourStop = 0;
  m_TourTapped = false;
}

std::vector<DemoDriver::TourStop> DemoDriver::TourStops() {
  auto tapPart = [this](std::string path) {
    return [this, path] { return TapNode(LobbyPart(path)); };
  };
  auto scene = [](kSCENE want, std::string name) {
    return [want, name] {
      UILobby* lobby = Lobby();
      return lobby && lobby->SceneType() == want && TopScreen() == "UILobby" ? name : std::string();
    };
  };
  auto top = [](std::string name) {
    return [name] { return TopScreen() == name ? name : std::string(); };
  };
  auto memoryPart = [this](std::string path) {
    return [this, path] {
      auto* popup = GameManager::Instance().GetObject<UIMemoryPopup>();
      return popup && TapNode(popup->GetNode()->Find(path));
    };
  };
  std::vector<TourStop> stops = {
      {"the lobby", [] { return true; }, scene(kSCENE::Lobby, "UILobby"), "tour-lobby", {}},
      {"the map button", tapPart("Bottom/Right"), scene(kSCENE::Map, "UIMap"), "tour-map", {}},
      {"a character on the map",
       tapPart(std::string("Strip/Map/Slots/") + kMEMORY_CHARACTER),
       top("UIMemoryPopup"),
       "tour-memory-popup",
       {}},
      {"a locked memory", memoryPart("Frame/Memory2"),
       [] { return Tirvex::UIToast::m_Count > 0 ? std::string("UIToast") : std::string(); },
       "tour-memory-locked", [memoryPart] { memoryPart("Frame/Close")(); }},
      {"the way back from the map",
       tapPart("Bottom/Left"),
       scene(kSCENE::Lobby, "UILobby"),
       "tour-lobby-from-map",
       {}},
      {"the wardrobe button", tapPart("Bottom/Left"), scene(kSCENE::Wardrobe, "UILobbyCharacter"),
       "tour-wardrobe", [tapPart] { tapPart("Bottom/Right")(); }},
      {"the back key",
       [this] {
         m_Host.GetInput().QueueKey(platform::Key::Back, true);
         m_Host.GetInput().QueueKey(platform::Key::Back, false);
         return true;
       },
       top("UIPopup"), "tour-quit-question",
       [this] {
         if (auto* popup = GameManager::Instance().GetObject<UIPopup>())
           TapNode(popup->GetNode()->Find("Frame/Cancel"));
       }},
  };
  // The diary's stops, on the map before the way back from it.
  const auto mapBack = std::find_if(stops.begin(), stops.end(), [](const TourStop& stop) {
    return stop.what == "the way back from the map";
  });
  auto diary = DiaryTourStops();
  stops.insert(mapBack, std::make_move_iterator(diary.begin()),
               std::make_move_iterator(diary.end()));
  // The settings screen from the currency bar: both pages, then closed.
  auto configPart = [this](std::string path) {
    return [this, path] {
      auto* config = GameManager::Instance().GetObject<UIConfig>();
      return config && TapNode(config->GetNode()->Find(path));
    };
  };
  stops.push_back({"the settings button",
                   [this] {
                     auto* bar = GameManager::Instance().GetObject<Tirvex::UIAsset>();
                     return bar && TapNode(bar->GetNode()->Find("Bar/Setting"));
                   },
                   top("UIConfig"), "tour-settings", {}});
  stops.push_back({"the reading settings", configPart("Frame/Default/Buttons/Reading"),
                   top("UIReaderSettings"), "tour-settings-reading", [this] {
                     if (auto* reading = GameManager::Instance().GetObject<UIReaderSettings>())
                       TapNode(reading->GetNode()->Find("Frame/Close"));
                   }});
  stops.push_back({"the settings' privacy page", configPart("Frame/TabPrivacy"), top("UIConfig"),
                   "tour-settings-privacy", [configPart] { configPart("Frame/Close")(); }});
  // The promotion banner beside the episode button, once its pictures are in.
  stops.push_back(
      {"the promotion banner",
       [] {
         auto* banner = GameManager::Instance().GetObject<UICustomBanner>();
         return banner && banner->IsActive() && banner->Shown();
       },
       [] { return TopScreen() == "UILobby" ? std::string("UICustomBanner") : std::string(); },
       "tour-promotion-banner",
       {}});
  for (auto& stop : StoreTourStops()) stops.push_back(std::move(stop));
  for (auto& stop : ShareTourStops()) stops.push_back(std::move(stop));
  // The feature buttons of later screens, each while its screen is registered.
  if (ui::Node* features = LobbyPart("Features"))
    for (auto& child : features->Children())
      if (child->GetComponent<ui::Button>()) {
        const std::string path = "Features/" + child->Name();
        if (child->Name() == "Card") {
          for (auto& stop : CardTourStops(path)) stops.push_back(std::move(stop));
          continue;
        }
        if (child->Name() == "Mail") {
          AddMailStops(stops, path);
          continue;
        }
        if (child->Name() == "Quest") {
          AddHallwayStops(stops, path);
          continue;
        }
        if (child->Name() == "DM") {
          // The chat player takes the frames from the list to the end of the first chat,
          // picturing the chat screens; the stop then looks at the list it leaves.
          stops.push_back(
              {"the DM button",
               [this, path] { return Shown(LobbyPart(path)) && OpenChats(kTOUR_CHATS); },
               [] {
                 return GameManager::Instance().HasKey<UIDMList>() ? std::string("UIDMList")
                                                                   : std::string();
               },
               "tour-DM",
               [this] {
                 m_Host.GetInput().QueueKey(platform::Key::Back, true);
                 m_Host.GetInput().QueueKey(platform::Key::Back, false);
               }});
          continue;
        }
        stops.push_back({"the " + child->Name() + " button",
                         [tapPart, path] { return Shown(LobbyPart(path)) && tapPart(path)(); },
                         [] {
                           const std::string t = TopScreen();
                           return t != "UILobby" ? t : std::string();
                         },
                         "tour-" + child->Name(),
                         [this] {
                           m_Host.GetInput().QueueKey(platform::Key::Back, true);
                           m_Host.GetInput().QueueKey(platform::Key::Back, false);
                         }});
      }
  // Last, the episode button: the next story, the ending selector or (for a visit) the map.
  stops.push_back({"the episode button",
                   tapPart("Strip/Lobby/Episode"),
                   [] {
                     auto& gm = GameManager::Instance();
                     if (StoryManager::Instance().IsPlay()) return std::string("StoryManager");
                     if (gm.IsActive<UIEndingSelector>()) return std::string("UIEndingSelector");
                     UILobby* lobby = Lobby();
                     return lobby && lobby->SceneType() == kSCENE::Map && gm.IsActive<UIMonologue>()
                                ? std::string("UIMonologue")
                                : std::string();
                   },
                   "tour-episode",
                   {}});
  stops.push_back({"a character to visit",
                   [tapPart] {
                     UILobby* lobby = Lobby();
                     return lobby && lobby->SceneType() == kSCENE::Map &&
                            !StoryManager::Instance().IsPlay() &&
                            tapPart(std::string("Strip/Map/Slots/") + kVISIT_CHARACTER)();
                   },
                   top("UIDistractor"),
                   "tour-visit",
                   {}});
  stops.push_back({"choosing someone else",
                   [this] {
                     auto* menu = GameManager::Instance().GetObject<UIDistractor>();
                     if (!menu || !menu->IsActive() || menu->m_ListSlot.size() < 2) return false;
                     return TapNode(menu->m_ListSlot[1]->GetNode());
                   },
                   [] {
                     return GameManager::Instance().IsActive<UIMonologue>() &&
                                    !GameManager::Instance().IsActive<UIDistractor>()
                                ? std::string("UIMonologue")
                                : std::string();
                   },
                   "tour-someone-else",
                   {}});
  for (auto& stop : LanguageTourStops()) stops.push_back(std::move(stop));
  return stops;
}

bool DemoDriver::StepTour() {
  // While the chat player runs, the steps below it (the popup first) act.
  if (!m_Touring || m_DMPlayer) return false;
  // A story a stop started plays through the steps below, up to its end and the way back.
  if (m_TourStory) {
    if (StoryManager::Instance().IsPlay() || m_StoryStarted) return false;
    m_TourStory = false;
  }
  if (m_TourStop >= m_TourStops.size()) {
    m_Touring = false;
    if (!m_DeadButtons.empty()) {
      std::string list;
      for (const auto& b : m_DeadButtons) list += (list.empty() ? "" : ", ") + b;
      Finish(Result::Failed, "buttons that open nothing: " + list);
    } else {
      Finish(Result::Done, "the tour saw " + std::to_string(m_TourSeen) + " screens");
    }
    return true;
  }
  TourStop& stop = m_TourStops[m_TourStop];
  if (!m_TourTapped) {
    if (!stop.tap()) {
      ++m_TourStop;  // not shown: nothing to try
      return true;
    }
    m_TourTapped = true;
    Wait(kOPEN_FRAMES);
    return true;
  }
  // A stop whose button asks the server is judged once the answer is in.
  if (NetworkManager::Exists() && NetworkManager::Instance().PendingCallCount() > 0) {
    Wait(1);
    return true;
  }
  // Meanwhile the other steps answer what comes (a restart's download question, say).
  if (stop.ready && !stop.ready() && ++m_TourReadyWait < kREADY_FRAMES) return false;
  m_TourReadyWait = 0;
  m_TourTapped = false;
  ++m_TourStop;
  const std::string opened = stop.opened();
  if (opened.empty()) {
    Print("tour: nothing opens for " + stop.what + " (top screen: " + TopScreen() + ")");
    m_DeadButtons.push_back(stop.what);
  } else {
    ++m_TourSeen;
    const std::string path = Shot(stop.picture);
    Print("tour: " + opened + " " + path);
  }
  if (stop.back) stop.back();
  Wait(kOPEN_FRAMES);
  return true;
}

}  // namespace app
