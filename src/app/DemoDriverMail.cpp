// The unattended runs' answers to the attendance and the event popup, and the tour's stops of
// the mailbox (the welcome mail claimed reward by reward), the attendance and the events.
#include "app/DemoDriver.h"
#include "frame/GameManager.h"
#include "lobby/LobbyFeatures.h"
#include "lobby/UILobby.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Node.h"
#include "server/DataManager.h"
#include "store/UIAttendancePopup.h"
#include "store/UIEventPopup.h"
#include "store/UIMail.h"
#include "store/UIMailPopup.h"
#include "store/UIMailSelect.h"
#include "store/UIMailSlot.h"
#include "story/UIHallwayReward.h"

namespace app {

namespace {

using Tirvex::GameManager;

ui::Node* LobbyPart(const std::string& path) {
  UILobby* lobby = GameManager::Instance().GetObject<UILobby>();
  return lobby ? lobby->GetNode()->Find(path) : nullptr;
}

// A screen can be registered yet inactive; this returns it only while it is active, else null.
template <typename T>
T* Showing() {
  T* screen = GameManager::Instance().GetObject<T>();
  return screen && screen->IsActive() ? screen : nullptr;
}

bool Shown(ui::Node* node) {
  if (!node || !node->ActiveInHierarchy()) return false;
  auto* collider = node->GetComponent<ui::Collider>();
  return !collider || collider->enabled;
}

}  // namespace

// True means the frame is used, by waiting or by the tap; false means no popup is up. The name is
// forgotten both when the popup is absent and just before the tap, so the next appearance has to
// settle afresh.
bool DemoDriver::StepAttendance() {
  auto* popup = Showing<UIAttendancePopup>();
  if (!popup) {
    Forget("attendance");
    return false;
  }
  if (!Settled("attendance", kSETTLE)) return true;
  Forget("attendance");
  if (std::string path = Shot("08-attendance"); !path.empty() && m_Options.tour)
    Print("tour: UIAttendancePopup " + path);
  Print("attendance: claim");
  TapNode(popup->GetNode()->Find("Frame/Claim"));
  Wait(kSETTLE);
  return true;
}

// Same order as for the attendance: settle, forget, picture, tap. The picture has to come before
// the tap that closes the popup.
bool DemoDriver::StepEventPopup() {
  auto* popup = Showing<UIEventPopup>();
  if (!popup) {
    Forget("events");
    return false;
  }
  if (!Settled("events", kSETTLE)) return true;
  Forget("events");
  if (std::string path = Shot("09-event-popup"); !path.empty() && m_Options.tour)
    Print("tour: UIEventPopup " + path);
  Print("events: close");
  TapNode(popup->GetNode()->Find("Frame/Close"));
  Wait(kSETTLE);
  return true;
}

// The first seven stops form one chain: mailbox, mail, claim, gift choice, draws, then back
// through the claimed mail to the mailbox and out of it. Stops with an empty last field leave
// their screen open for the next, so a stop added in between must leave the same screen on top.
void DemoDriver::AddMailStops(std::vector<TourStop>& stops, const std::string& button) {
  auto pressBack = [this] {
    m_Host.GetInput().QueueKey(platform::Key::Back, true);
    m_Host.GetInput().QueueKey(platform::Key::Back, false);
  };
  auto top = [](std::string name) {
    return [name] { return TopScreen() == name ? name : std::string(); };
  };
  auto part = [](auto* screen, const char* path) {
    return screen ? screen->GetNode()->Find(path) : nullptr;
  };
  // The mailbox, its newest mail (the welcome mail of a new player), the gift choice, the
  // draws, and the claimed mail.
  stops.push_back(
      {"the Mail button",
       [this, button] { return Shown(LobbyPart(button)) && TapNode(LobbyPart(button)); },
       [] {
         // The screen object alone proves nothing here: its popup root must exist and be active as
         // well.
         auto* mail = GameManager::Instance().GetObject<UIMail>();
         return mail && mail->m_RootOfPopup && mail->m_RootOfPopup->ActiveInHierarchy()
                    ? std::string("UIMail")
                    : std::string();
       },
       "tour-mailbox",
       {}});
  stops.push_back({"a mail",
                   [this] {
                     auto* mail = GameManager::Instance().GetObject<UIMail>();
                     // An empty mailbox skips the stop, which also keeps the m_List[0] below
                     // valid.
                     if (!mail || mail->m_List.empty()) return false;
                     // The welcome mail when it is there (it holds every kind of reward).
                     UIMailSlot* slot = mail->m_List[0];
                     // The scan has no break, so the last match wins: with unclaimed gift boxes at
                     // 1 and 4, mail 4 is tapped; with none, mail 0 stays.
                     for (UIMailSlot* s : mail->m_List)
                       for (const auto& r : s->m_MailData.REWARD)
                         if (r.ITEM_CODE == UIMailPopup::kGIFT_SELECT_BOX &&
                             s->m_MailData.OBTAIN_DT == 0)
                           slot = s;
                     return TapNode(slot->GetNode());
                   },
                   top("UIMailPopup"),
                   "tour-mail",
                   {}});
  stops.push_back({"the claim button",
                   [this, part] {
                     return TapNode(
                         part(GameManager::Instance().GetObject<UIMailPopup>(), "Frame/Confirm"));
                   },
                   [] {
                     // The gift choice, or (a mail without one) the claimed mail.
                     if (TopScreen() == "UIMailSelect") return std::string("UIMailSelect");
                     // With no gift to choose, a nonzero OBTAIN_DT is the proof of the claim;
                     // StepTour asks only once no server call is pending.
                     auto* popup = GameManager::Instance().GetObject<UIMailPopup>();
                     return popup && popup->m_MailData.OBTAIN_DT != 0 ? std::string("UIMailPopup")
                                                                      : std::string();
                   },
                   "tour-gift-choice",
                   {}});
  stops.push_back({"choosing a gift",
                   [this, part] {
                     // Without the choice screen the stop is skipped. Char3 is tapped here and
                     // Frame/Select only in the last step, so the picture shows the choice before
                     // it is confirmed.
                     auto* select = GameManager::Instance().GetObject<UIMailSelect>();
                     if (!select) return false;
                     TapNode(part(select, "Frame/Char3"));
                     return true;
                   },
                   top("UIMailSelect"), "tour-gift-chosen",
                   [this, part] {
                     TapNode(
                         part(GameManager::Instance().GetObject<UIMailSelect>(), "Frame/Select"));
                   }});
  // Taps nothing and is skipped unless the reward screen is already up. The last step confirms up
  // to 16 times in one go, looking the screen up anew each time, so rounds after it has gone do
  // nothing.
  stops.push_back({"the draws of the gift box",
                   [] { return Showing<UIHallwayReward>() != nullptr; }, top("UIHallwayReward"),
                   "tour-mail-draws",
                   [] {
                     // Through every drawn item to the end of the list.
                     for (int i = 0; i < 16; ++i)
                       if (auto* reward = GameManager::Instance().GetObject<UIHallwayReward>())
                         reward->OnBtnConfirm();
                   }});
  stops.push_back({"the claimed mail", [] { return true; }, top("UIMailPopup"), "tour-mail-claimed",
                   pressBack});
  stops.push_back({"the mailbox after the claim", [] { return true; }, top("UIMail"),
                   "tour-mailbox-after", pressBack});
  // The attendance of a new day, and the event popup that follows it.
  stops.push_back(
      {"the attendance popup",
       [] {
         // Open is asked only when a new attendance is due; if either says no, the stop is skipped
         // and not counted as dead.
         return DataManager::Instance().IsNewAttendance() &&
                lobby::LobbyFeatures::Open(lobby::kFEATURE::Attendance);
       },
       top("UIAttendancePopup"), "tour-attendance",
       [this, part] {
         TapNode(part(GameManager::Instance().GetObject<UIAttendancePopup>(), "Frame/Claim"));
       }});
  stops.push_back({"the event popup",
                   [] {
                     // An event popup already registered is taken as it is; only otherwise is one
                     // opened.
                     return GameManager::Instance().HasKey<UIEventPopup>() ||
                            lobby::LobbyFeatures::Open(lobby::kFEATURE::EventPopup);
                   },
                   top("UIEventPopup"), "tour-event",
                   [] {
                     // Escapes event after event until m_CurrentData is empty. The loop has no
                     // other limit and keeps one pointer, so it relies on OnEscapeEvent clearing
                     // the field in the end and leaving the popup object alive meanwhile.
                     auto* popup = GameManager::Instance().GetObject<UIEventPopup>();
                     while (popup && popup->m_CurrentData) popup->OnEscapeEvent();
                   }});
}

}  // namespace app
