/*
 * Drives a chat chain by looking at which screen is open each frame and making at most one tap on
 * it. Start hooks the chat lines for printing; after that the caller calls Step repeatedly until
 * it returns Done or Failed. Step handles overlays first, then the open room through StepChatRoom,
 * then the list through StartNextChat. Little is remembered between frames: chiefly whether the
 * ending chat has been reached, which the room step sets and Step reads once the room is gone.
 */
#include "app/DMPlayer.h"

#include "content/TableManager.h"
#include "dm/DMManager.h"
#include "dm/UIDMAffection.h"
#include "dm/UIDMCharacterSlot.h"
#include "dm/UIDMChatRoom.h"
#include "dm/UIDMList.h"
#include "dm/UIDMRevertTimePopup.h"
#include "dm/UIDMSelectSlot.h"
#include "dm/UIDMSlot.h"
#include "dm/UIDMTutorial.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "platform/ui/Node.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"

using Tirvex::GameManager;

namespace app {

namespace {

// A line with a name code shows that name; without one, centred lines count as narration ("-") and
// the rest as the player's own.
std::string Speaker(const DMStoryData& line) {
  if (line.SCRIPT.NAME_CODE != 0) return Tirvex::FrameTexts::Get(line.SCRIPT.NAME_CODE, true);
  if (line.SCRIPT.TYPE == DMScriptData::kTYPE::Center) return "-";
  return "me";
}

}  // namespace

DMPlayer::DMPlayer(int charCode, Printer print, Tapper tap, Shooter shot)
    : m_CharCode(charCode),
      m_Print(std::move(print)),
      m_Tap(std::move(tap)),
      m_Shot(std::move(shot)) {}

// The listener captures `this`, so it must be removed before the object goes away. The Exists
// check covers a manager that is already gone.
DMPlayer::~DMPlayer() {
  if (DMManager::Exists()) DMManager::Instance().SetLineListener({});
}

void DMPlayer::Start() {
  DMManager::Instance().SetLineListener([this](const DMStoryData& line, const std::string& text) {
    if (line.ILLUST.TYPE == DMIllustData::kTYPE::Ending) {
      m_Print("line " + std::to_string(line.INDEX) + " [ending picture] " + line.ILLUST.IMAGE_NAME);
      return;
    }
    if (line.SCRIPT.TYPE == DMScriptData::kTYPE::Button && text.empty()) return;  // typing
    // A line with an image name prints the picture's name in place of its text.
    m_Print("line " + std::to_string(line.INDEX) + " [" + Speaker(line) + "] " +
            (line.ILLUST.IMAGE_NAME.empty() ? text : "(picture " + line.ILLUST.IMAGE_NAME + ")"));
  });
}

// Lets Step set the reason and return the state in one statement; Why() then gives the reason to
// the caller.
DMPlayer::State DMPlayer::Fail(const std::string& why) {
  m_Why = why;
  return State::Failed;
}

DMPlayer::State DMPlayer::Step(bool& tapped) {
  tapped = false;
  auto& gm = GameManager::Instance();
  // Nothing is tapped while a server call is pending, as its answer may still change what the
  // screens show.
  if (NetworkManager::Instance().PendingCallCount() > 0) return State::Running;
  // The gauge is only pictured, with no tap reported; the run waits here until it is gone. The
  // repeated Shot calls are harmless because a name is kept once.
  if (gm.HasKey<UIDMAffection>()) {
    m_Shot("dm-03-affection-" + std::to_string(DMManager::Instance().GetStorySeq().INDEX));
    return State::Running;
  }
  if (auto* tutorial = gm.GetObject<UIDMTutorial>()) {
    ui::Node* event = tutorial->GetNode()->Find("Event");
    m_Shot("dm-00-tutorial-" + std::to_string(tutorial->Page() + 1));
    m_Print("tutorial: page " + std::to_string(tutorial->Page() + 1) + " of " +
            std::to_string(tutorial->PageCount()));
    // Page() counts from 0, hence the + 1 in the printed number. The tap goes to the Event node
    // when it is visible, otherwise to the whole screen.
    tapped =
        m_Tap(event && event->ActiveInHierarchy() ? event : tutorial->GetNode()->Find("Screen"));
    return State::Running;
  }
  // Follows from the Revert tap in StartNextChat, which has already compared the rubies with the
  // price.
  if (auto* popup = gm.GetObject<UIDMRevertTimePopup>()) {
    m_Shot("dm-05-open-early");
    m_Print("open early: purchase");
    tapped = m_Tap(popup->GetNode()->Find("Frame/Purchase"));
    return State::Running;
  }
  if (gm.HasKey<UIDMChatRoom>()) {
    StepChatRoom(tapped);
    return State::Running;
  }
  // Tested after the chat room branch: the flag is set before the exit tap, so the run must not
  // end until the room has really closed.
  if (m_EndingPlayed) {
    m_Print("chain of character " + std::to_string(m_CharCode) + ": ending chat " +
            std::to_string(m_Playing) + " played");
    return State::Done;
  }
  if (!gm.HasKey<UIDMList>()) return Fail("the chat list closed");
  // StartNextChat returns false only after setting m_Why, so this failure has its reason. If it
  // returns true but the tap did not land, the run goes on and the next Step tries again.
  if (!StartNextChat(tapped) && !tapped) return State::Failed;
  return State::Running;
}

// Tries a reply first, then Send, then the exit. When none applies, the chat is still playing and
// the frame passes without a tap.
bool DMPlayer::StepChatRoom(bool& tapped) {
  auto* room = GameManager::Instance().GetObject<UIDMChatRoom>();
  auto& engine = DMManager::Instance();
  if (room->IsChoicesOpen() && !room->SelectSlots().empty()) {
    m_Shot("dm-02-choice-" + std::to_string(engine.GetStorySeq().INDEX));
    UIDMSelectSlot* first = room->SelectSlots().front();
    m_Print("reply: " + first->Label());
    tapped = m_Tap(first->GetNode()->Find("Button"));
    return true;
  }
  if (room->IsSendEnabled()) {
    tapped = m_Tap(room->GetNode()->Find("Bottom/Send"));
    return true;
  }
  // All three must hold before leaving: the chat's task has ended, the exit is highlighted and no
  // popup is active that could take the tap.
  if (!engine.IsTaskAlive() && room->IsExitHighlighted() &&
      !GameManager::Instance().IsActive<UIPopup>()) {
    const std::string index = std::to_string(engine.GetStorySeq().INDEX);
    m_Shot((room->IsEndingShown() ? "dm-04-ending-" : "dm-04-end-") + index);
    m_Print("chat " + index + ": left");
    // Only an ending chat whose group belongs to this character finishes the run; the tutorial
    // chat or another character's ending does not.
    if (engine.GetStorySeq().TYPE == DMStorySeqData::kTYPE::Ending &&
        engine.GetStorySeq().GROUP.MAIN == m_CharCode)
      m_EndingPlayed = true;
    tapped = m_Tap(room->GetNode()->Find("Top/Exit"));
    if (tapped) ++m_ChatsLeft;
    return true;
  }
  return false;
}

// Returns true when there was something to tap, with `tapped` telling whether it worked, and false
// with m_Why set when the chain cannot go on.
bool DMPlayer::StartNextChat(bool& tapped) {
  auto* list = GameManager::Instance().GetObject<UIDMList>();
  // Switching character takes a step of its own; the chats are looked at on a later call, once the
  // list shows the right one.
  if (list->ShownCharacter() != m_CharCode) {
    for (UIDMCharacterSlot* slot : list->CharacterSlots())
      if (slot->CharCode() == m_CharCode) {
        m_Print("chat list: character " + std::to_string(m_CharCode));
        tapped = m_Tap(slot->GetNode()->Find("Button"));
        return true;
      }
    m_Why = "there is no chat character " + std::to_string(m_CharCode);
    return false;
  }
  m_Shot("dm-01-list-" + std::to_string(m_CharCode));
  const auto& data = DataManager::Instance();
  const int32_t order = data.GetUserDMOrder(m_CharCode);
  for (UIDMSlot* slot : list->Slots()) {
    const DMStorySeqData& seq = slot->Data();
    // Only the slot at the player's place in the chain counts, and only when it is shown and
    // unlocked.
    if (seq.ORDER != order || !slot->GetNode()->ActiveSelf() || slot->IsLocked()) continue;
    if (slot->IsRevertShown()) {
      // Holding exactly the price is enough: with a price of 30, 30 rubies go on and 29 fail.
      if (data.Ruby() < seq.PAY) {
        m_Why = "chat " + std::to_string(seq.INDEX) + " is closed until " + slot->TimeText() +
                " and opening it early costs " + std::to_string(seq.PAY) +
                " rubies; the player holds " + std::to_string(data.Ruby());
        return false;
      }
      m_Print("chat " + std::to_string(seq.INDEX) + ": closed now, open it early for " +
              std::to_string(seq.PAY) + " rubies");
      // m_Playing is not set here, since this tap only opens the chat; a later call finds the slot
      // without its Revert state and starts it.
      tapped = m_Tap(slot->GetNode()->Find("Revert"));
      return true;
    }
    m_Playing = seq.INDEX;
    m_Print("chat " + std::to_string(seq.INDEX) + ": " + slot->Title());
    tapped = m_Tap(slot->GetNode()->Find("Button"));
    return true;
  }
  // Reached when no slot passed the filter above, for instance because the next chat is locked.
  m_Why = "character " + std::to_string(m_CharCode) + " has no open chat at place " +
          std::to_string(order) + " of the chain";
  return false;
}

}  // namespace app
