#pragma once
// The lobby on the headless host with the sample content and the reference backend: a guest
// signs in once, the stored record is set to the state a test needs, and a second start (the
// same device, signing in again by itself) touches to start and stands in the lobby.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "../backend/BackendTestSupport.h"
#include "../title/TitleSession.h"
#include "frame/LocalDataKeys.h"
#include "frame/PreferenceManager.h"
#include "lobby/UILobby.h"
#include "platform/Json.h"
#include "server/FirebaseManager.h"
#include "store/UIEventPopup.h"

namespace lobby_test {

using platform::Json;
using title_test::Session;
using title_test::Showing;

class LobbyFixture : public title_test::TitleFixture {
 protected:
  // The lobby for a record with `fields` set; with `tutorialDone` the lobby tutorial is taken
  // as read.
  std::unique_ptr<Session> EnterLobby(const Json& fields, bool tutorialDone = true) {
    UseDevice("device-" + std::to_string(++devices_));
    {
      Session first;
      if (!first.ReachSignIn()) return Fail("no sign-in");
      first.SignInAsGuest();
      uid_ = FirebaseManager::Instance().UserId();
    }
    if (uid_.empty()) return Fail("no guest");
    {
      // The day's attendance is taken, unless the test says otherwise.
      Json patched = fields;
      if (!patched.contains("ATTENDANCE_DT"))
        patched["ATTENDANCE_DT"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count();
      backend_test::Store store(DatabasePath());
      store.Patch(uid_, patched);
    }
    return StartAgain(tutorialDone);
  }

  // The same device started again: it signs in by itself, touches to start and stands in the
  // lobby, the running events looked through.
  std::unique_ptr<Session> StartAgain(bool tutorialDone = true) {
    Restart();
    auto s = std::make_unique<Session>();
    if (!s->StepUntil([] {
          auto* title = title_test::Title();
          return Showing<UINotice>() || (title && title->IsActive() && title->IsReady());
        }))
      return Fail("no second sign-in");
    if (Showing<UINotice>()) s->CloseNotices();
    if (!s->StepUntil([] { return title_test::Title() && title_test::Title()->IsReady(); }, 30))
      return Fail("no start prompt");
    if (tutorialDone)
      Tirvex::PreferenceManager::Instance().SaveInt(Tirvex::kLOCAL_DATA::Tutorial, 1);
    // The start-up advertisement of the process's first start closes itself first.
    if (!s->StepUntil([] { return !UITitle::IsShowingAppOpenAd(); }, 30))
      return Fail("the advertisement stays");
    s->Settle();
    const platform::Vec2 start = s->host.Scene().UiToPixel({0, -300});
    s->host.GetInput().QueuePointer({0, platform::PointerPhase::Began, start});
    s->host.GetInput().QueuePointer({0, platform::PointerPhase::Ended, start});
    if (!s->StepUntil([] { return Showing<UILobby>() != nullptr; }, 30)) return Fail("no lobby");
    s->Settle(60);
    // The running events show once as the lobby opens: looked through, they leave it.
    for (int i = 0; i < 16 && Showing<UIEventPopup>(); ++i) {
      Showing<UIEventPopup>()->OnEscapeEvent();
      s->Settle(5);
    }
    return s;
  }

  static std::unique_ptr<Session> Fail(const char* why) {
    ADD_FAILURE() << "the lobby was not reached: " << why;
    return nullptr;
  }
  UILobby* Lobby() const { return Tirvex::GameManager::Instance().GetObject<UILobby>(); }
  ui::Node* Part(const char* path) const {
    return Lobby() ? Lobby()->GetNode()->Find(path) : nullptr;
  }
  Json Stored() {
    backend_test::Store store(DatabasePath());
    return store.Record(uid_);
  }

  std::string uid_;
  int devices_ = 0;
};

}  // namespace lobby_test
