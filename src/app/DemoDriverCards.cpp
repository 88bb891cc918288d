// The tour's stops at the collection screens: the card list (with its tutorial on a first
// visit), a card, its full picture, its first story played to its end, and the diary with a
// character's page, an illustration (or the toast of a locked one) and the puzzle.
#include "app/DemoDriver.h"
#include "frame/GameManager.h"
#include "frame/UIToast.h"
#include "lobby/UICardInfo.h"
#include "lobby/UICardList.h"
#include "lobby/UICardSlot.h"
#include "lobby/UICardStorySlot.h"
#include "lobby/UICardTutorial.h"
#include "lobby/UIDiary.h"
#include "lobby/UIDiaryIllust.h"
#include "lobby/UIDiaryPuzzle.h"
#include "lobby/UILobby.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/ui/Node.h"
#include "story/StoryManager.h"

namespace app {

namespace {

using Tirvex::GameManager;

// Pages of the card tutorial the tour reads at most.
constexpr int kTUTORIAL_PAGES = 4;

// Looked up by type each time a stop runs, so no stop keeps a pointer to a screen that may have
// closed since. Null has to be handled by the caller.
template <typename T>
T* Screen() {
  return GameManager::Instance().GetObject<T>();
}

// Passes a missing screen on as a null node, which TapNode answers with false, so a stop whose
// screen is closed is skipped.
ui::Node* Part(Tirvex::TxObject* screen, const char* path) {
  return screen ? screen->GetNode()->Find(path) : nullptr;
}

// The diary's first reached illustration (character, kind); {0, Ending} when none is.
std::pair<int32_t, Tirvex::kEPISODE_TYPE> FirstReached() {
  // Tries every illustration kind of character 1 before moving to character 2, and so on. The
  // answer is not stored: the page stop and the illustration stop each ask again, and agree as
  // long as nothing new is reached between them.
  for (int32_t code = 1; code <= UIDiary::kTAB_COUNT; ++code)
    for (auto type : UIDiary::kILLUST_TYPES)
      if (UIDiary::IsReached(code, type)) return {code, type};
  // Real codes start at 1, so 0 can only mean none; the kind still gives IllustPart a picture to
  // tap.
  return {0, Tirvex::kEPISODE_TYPE::Ending};
}

const char* IllustPart(Tirvex::kEPISODE_TYPE type) {
  switch (type) {
    case Tirvex::kEPISODE_TYPE::Patrol:
      return "Profile/Patrol";
    case Tirvex::kEPISODE_TYPE::NightWatch:
      return "Profile/NightWatch";
    default:
      return "Profile/Ending";
  }
}

}  // namespace

// Turns a check of the top screen into the form TourStop::opened expects, where an empty string
// means nothing opened.
std::string DemoDriver::TopIf(const char* name) {
  return TopScreen() == name ? std::string(name) : std::string();
}

// Order matters: each stop starts from the screen the one before it left open, and `back` is set
// only where the next stop needs another screen.
std::vector<DemoDriver::TourStop> DemoDriver::CardTourStops(const std::string& path) {
  // Holds only `this`, and the stops copy it, so it stays valid after this function returns.
  auto backKey = [this] {
    m_Host.GetInput().QueueKey(platform::Key::Back, true);
    m_Host.GetInput().QueueKey(platform::Key::Back, false);
  };
  std::vector<TourStop> stops;
  stops.push_back({"the Card button",
                   [this, path] {
                     UILobby* lobby = Screen<UILobby>();
                     return lobby && TapNode(lobby->GetNode()->Find(path));
                   },
                   [] {
                     const std::string t = TopScreen();
                     // Either screen counts, since the tutorial comes up only on a first visit.
                     return t == "UICardTutorial" || t == "UICardList" ? t : std::string();
                   },
                   "tour-card-tutorial",
                   {}});
  // The stops are laid out before the number of pages is known. Once the tutorial has closed, tap
  // returns false and the rest are skipped: with two pages, stops 3 and 4 do nothing. Any top
  // screen is accepted, because the last tap may leave the tutorial for the list.
  for (int page = 1; page <= kTUTORIAL_PAGES; ++page)
    stops.push_back({"the card tutorial's page " + std::to_string(page),
                     [this] {
                       auto* tutorial = Screen<UICardTutorial>();
                       if (!tutorial) return false;
                       return TapNode(
                           Part(tutorial, tutorial->HasEventButton() ? "Event" : "Screen"));
                     },
                     [] { return TopScreen(); },
                     "tour-card-tutorial-" + std::to_string(page),
                     {}});
  // Taps nothing: the condition only checks that the list is there, so that it is judged and
  // pictured.
  stops.push_back({"the card list",
                   [] { return GameManager::Instance().HasKey<UICardList>(); },
                   [] { return TopIf("UICardList"); },
                   "tour-card-list",
                   {}});
  stops.push_back({"a card",
                   [this] {
                     auto* list = Screen<UICardList>();
                     // front() on an empty list is undefined, so a list without cards skips the
                     // stop.
                     if (!list || list->ShownSlots().empty()) return false;
                     return TapNode(list->ShownSlots().front()->GetNode()->Find("Button"));
                   },
                   [] { return TopIf("UICardInfo"); },
                   "tour-card",
                   {}});
  // Judged by a toast, not by a new screen.
  stops.push_back(
      {"the card's level-up button",
       [this] { return TapNode(Part(Screen<UICardInfo>(), "ExpUp")); },
       [] { return Tirvex::UIToast::m_Count > 0 ? std::string("UIToast") : std::string(); },
       "tour-card-level-up",
       {}});
  stops.push_back({"the card's picture",
                   [this] { return TapNode(Part(Screen<UICardInfo>(), "Picture")); },
                   [] { return TopIf("UICardIllust"); }, "tour-card-illust", backKey});
  // A missing or locked first story skips the stop. Here `back` doesn't go back: it sets
  // m_TourStory, so that the steps below the tour play the story out before the next stop.
  stops.push_back(
      {"the card's first story",
       [this] {
         auto* info = Screen<UICardInfo>();
         if (!info || info->StorySlots().empty() || info->StorySlots().front()->IsLocked())
           return false;
         return TapNode(info->StorySlots().front()->GetNode()->Find("Button"));
       },
       [] {
         return StoryManager::Instance().IsPlay() ? std::string("StoryManager") : std::string();
       },
       "tour-card-story", [this] { m_TourStory = StoryManager::Instance().IsPlay(); }});
  stops.push_back({"the card after its story",
                   [] { return GameManager::Instance().IsActive<UICardInfo>(); },
                   [] { return TopIf("UICardInfo"); }, "tour-card-after-story",
                   [this, backKey] {
                     backKey();                    // the card
                     // Delayed so that the card takes the first key press and the list the second.
                     m_Host.Invoke(0.5, backKey);  // the list
                   }});
  return stops;
}

std::vector<DemoDriver::TourStop> DemoDriver::DiaryTourStops() {
  auto backKey = [this] {
    m_Host.GetInput().QueueKey(platform::Key::Back, true);
    m_Host.GetInput().QueueKey(platform::Key::Back, false);
  };
  std::vector<TourStop> stops;
  stops.push_back({"the diary button",
                   [this] {
                     UILobby* lobby = Screen<UILobby>();
                     return lobby && TapNode(lobby->GetNode()->Find("Strip/Map/Diary"));
                   },
                   [] { return TopIf("UIDiary"); },
                   "tour-diary",
                   {}});
  stops.push_back({"a character's page",
                   [this] {
                     const int32_t code = FirstReached().first;
                     // Code 3 gives "Tabs/3"; with nothing reached, 0 falls back to "Tabs/2". The
                     // temporary string lives until TapNode returns, so the c_str() pointer is
                     // good for the whole call.
                     return TapNode(Part(Screen<UIDiary>(),
                                         ("Tabs/" + std::to_string(code ? code : 2)).c_str()));
                   },
                   [] { return TopIf("UIDiary"); },
                   "tour-diary-page",
                   {}});
  stops.push_back(
      {"a diary illustration",
       [this] { return TapNode(Part(Screen<UIDiary>(), IllustPart(FirstReached().second))); },
       [] {
         if (GameManager::Instance().HasKey<UIDiaryIllust>()) return std::string("UIDiaryIllust");
         return Tirvex::UIToast::m_Count > 0 ? std::string("UIToast") : std::string();
       },
       "tour-diary-illust",
       [backKey] {
         // After a toast the diary is still on top, and a back key would go to it instead, while
         // the puzzle stop needs it open.
         if (GameManager::Instance().HasKey<UIDiaryIllust>()) backKey();
       }});
  stops.push_back(
      {"the diary's puzzle", [this] { return TapNode(Part(Screen<UIDiary>(), "PuzzleButton")); },
       [] {
         auto* diary = Screen<UIDiary>();
         // The puzzle is recognised by the diary's shown code of -1, so the name returned is a
         // label, not the top screen's class.
         return diary && diary->ShownCode() == -1 ? std::string("UIDiaryPuzzle") : std::string();
       },
       "tour-puzzle", backKey});
  return stops;
}

}  // namespace app
