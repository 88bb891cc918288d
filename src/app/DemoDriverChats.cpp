// The chats in the unattended runs: --play-dm opens the chat list with the lobby's DM button and
// hands every frame to the chat player; the tour does the same at its DM stop, up to the end of
// the first chat, picturing each chat screen on the way.
#include <memory>

#include "app/DMPlayer.h"
#include "app/DemoDriver.h"
#include "dm/UIDMAffection.h"
#include "dm/UIDMChatRoom.h"
#include "frame/GameManager.h"
#include "lobby/UILobby.h"
#include "platform/ui/Node.h"

namespace app {

using Tirvex::GameManager;

bool DemoDriver::OpenChats(int charCode) {
  auto& gm = GameManager::Instance();
  auto* lobby = gm.GetObject<UILobby>();
  ui::Node* button = lobby ? lobby->GetNode()->Find("Features/DM") : nullptr;
  if (!button || !button->ActiveInHierarchy()) {
    if (!m_Touring) Finish(Result::Stalled, "the lobby shows no DM button");
    return false;
  }
  m_DMPlayer = std::make_unique<DMPlayer>(
      charCode,
      [this](const std::string& text) {
        Print(text);
        Progress();
      },
      [this](ui::Node* node) { return TapNode(node); },
      [this](const std::string& name) {
        const std::string path = Shot(name);
        if (path.empty() || !m_Touring) return;
        // The affection gauge stands over the chat room without being a layer of its own.
        const bool affection = GameManager::Instance().HasKey<UIDMAffection>();
        ++m_TourSeen;
        Print("tour: " + (affection ? std::string("UIDMAffection") : TopScreen()) + " " + path);
      });
  m_DMPlayer->Start();
  Print("lobby: the DM button");
  if (!TapNode(button)) {
    m_DMPlayer.reset();
    return false;
  }
  Wait(kSETTLE);
  return true;
}

bool DemoDriver::StepChats() {
  if (!m_DMPlayer) return false;
  // The tour's stop ends with the first chat left, back at the list.
  if (m_Touring && m_DMPlayer->ChatsLeft() > 0 && !GameManager::Instance().HasKey<UIDMChatRoom>()) {
    m_DMPlayer.reset();
    return false;
  }
  bool tapped = false;
  const DMPlayer::State state = m_DMPlayer->Step(tapped);
  if (tapped) Wait(kSETTLE);
  if (m_Touring) {
    if (state == DMPlayer::State::Failed) Print("tour: the chats stop: " + m_DMPlayer->Why());
    if (state != DMPlayer::State::Running) m_DMPlayer.reset();
    return true;
  }
  if (state == DMPlayer::State::Done) PrintRecordAndFinish();
  if (state == DMPlayer::State::Failed) Finish(Result::Stalled, m_DMPlayer->Why());
  return true;
}

}  // namespace app
