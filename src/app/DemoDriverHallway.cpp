// The tour's stops in the hallway: the screen (with the rewards its place can give), the
// place exchange popup, the reward of a quest that has ended (when the record has one), and
// the quest started, which the lobby's quest widget then shows.
#include "app/DemoDriver.h"
#include "frame/GameManager.h"
#include "lobby/UIHallWay.h"
#include "lobby/UIHallwayChange.h"
#include "lobby/UILobby.h"
#include "lobby/UIQuestProgress.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Node.h"
#include "story/UIHallwayReward.h"

namespace app {

namespace {

using Tirvex::GameManager;

// A null screen gives null, so a GetObject result can go straight in; the path is searched below
// the screen's own node.
ui::Node* Part(Tirvex::TxObject* screen, const std::string& path) {
  return screen ? screen->GetNode()->Find(path) : nullptr;
}

// Null, inactive, or with a disabled collider counts as not shown; a node without a collider only
// has to be active.
bool Shown(ui::Node* node) {
  if (!node || !node->ActiveInHierarchy()) return false;
  auto* collider = node->GetComponent<ui::Collider>();
  return !collider || collider->enabled;
}

}  // namespace

// StepTour runs the stops in this order, and each starts on the screen the one before left: an
// empty last field keeps the opened screen up, back closes it. A tap that returns false skips its
// stop, while an empty name from the check after it records a dead button, so a condition that may
// rightly fail belongs in the tap.
void DemoDriver::AddHallwayStops(std::vector<TourStop>& stops, const std::string& button) {
  auto back = [this] {
    m_Host.GetInput().QueueKey(platform::Key::Back, true);
    m_Host.GetInput().QueueKey(platform::Key::Back, false);
  };
  // The hallway is looked up when the stop runs, since it need not exist yet while the list is
  // built.
  auto hallwayPart = [this](std::string path) {
    return [this, path] {
      auto* hallway = GameManager::Instance().GetObject<UIHallWay>();
      return Shown(Part(hallway, path)) && TapNode(Part(hallway, path));
    };
  };
  auto top = [](std::string name) {
    return [name] { return TopScreen() == name ? name : std::string(); };
  };
  stops.push_back({"the Quest button",
                   [this, button] {
                     ui::Node* node = Part(GameManager::Instance().GetObject<UILobby>(), button);
                     return Shown(node) && TapNode(node);
                   },
                   top("UIHallWay"),
                   "tour-hallway",
                   {}});
  stops.push_back({"the place exchange", hallwayPart("Buttons/Change"), top("UIHallwayChange"),
                   "tour-hallway-change", back});
  // A quest that has ended (a record played before) is collected first.
  stops.push_back({"the collection",
                   [hallwayPart] {
                     // The collection and the start share Buttons/Start, so the quest's state
                     // decides what the tap means. Only Done passes here; any other state skips
                     // the stop without counting it as dead.
                     auto* hallway = GameManager::Instance().GetObject<UIHallWay>();
                     return hallway && hallway->Progress() &&
                            hallway->Progress()->State() == UIQuestProgress::kSTATE::Done &&
                            hallwayPart("Buttons/Start")();
                   },
                   top("UIHallwayReward"), "tour-hallway-reward",
                   [this] {
                     if (auto* reward = GameManager::Instance().GetObject<UIHallwayReward>())
                       TapNode(reward->GetNode()->Find("Frame/Confirm"));
                   }});
  stops.push_back({"the quest start", hallwayPart("Buttons/Start"),
                   [] {
                     // Starting a quest opens no new screen, so the state is the proof: the
                     // hallway is named only once it reads Progressing. The back key then leaves
                     // for the lobby, which the next stop needs on top.
                     auto* hallway = GameManager::Instance().GetObject<UIHallWay>();
                     return hallway && hallway->Progress() &&
                                    hallway->Progress()->State() ==
                                        UIQuestProgress::kSTATE::Progressing
                                ? std::string("UIHallWay")
                                : std::string();
                   },
                   "tour-hallway-running", back});
  stops.push_back({"the lobby's quest widget",
                   [] { return true; },
                   [] {
                     // This stop only looks. The empty test has to come before front().
                     auto* lobby = GameManager::Instance().GetObject<UILobby>();
                     ui::Node* widget = Part(lobby, "Features/Quest/ProgressAnchor");
                     return TopScreen() == "UILobby" && widget && !widget->Children().empty() &&
                                    widget->Children().front()->ActiveSelf()
                                ? std::string("UILobby")
                                : std::string();
                   },
                   "tour-lobby-quest",
                   {}});
}

}  // namespace app
