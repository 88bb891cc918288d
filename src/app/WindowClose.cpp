#include "app/WindowClose.h"

#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "platform/Host.h"
#include "story/StoryManager.h"

namespace app {

bool WindowClose::OnCloseRequested() {
  if (!StoryManager::Exists() || !StoryManager::Instance().IsPlay()) return false;
  if (m_bQuitAfterStory) return true;  // confirmed: the story is being left
  auto& gm = Tirvex::GameManager::Instance();
  // A question already on screen is answered first.
  if (gm.IsActive<UIPopup>()) return true;
  StoryManager::Instance().AskGiveUp([this] { m_bQuitAfterStory = true; });
  return true;
}

void WindowClose::OnFrame(platform::Host& host) {
  if (!m_bQuitAfterStory || host.QuitRequested()) return;
  if (StoryManager::Exists() && StoryManager::Instance().IsPlay()) return;
  host.Quit(0);
}

}  // namespace app
