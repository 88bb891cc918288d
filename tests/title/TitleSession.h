#pragma once
// One run of the game on the headless host with the reference backend in the process, and the
// fixture the title tests share: a data folder and a backend store of their own per test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/DemoDriver.h"
#include "app/GameApplication.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "lobby/UITitle.h"
#include "platform/Input.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/backend/InProcessBackendPlatform.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sandbox/SandboxBackendPlatform.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "server/UIGuestLoginPopup.h"
#include "server/UINotice.h"

namespace title_test {

namespace fs = std::filesystem;
using Tirvex::GameManager;

inline platform::HeadlessOptions Small() {
  platform::HeadlessOptions o;
  o.screen = {360, 640};
  return o;
}

template <typename T>
T* Showing() {
  if (!GameManager::Exists()) return nullptr;
  T* screen = GameManager::Instance().GetObject<T>();
  return screen && screen->IsActive() ? screen : nullptr;
}

inline UITitle* Title() {
  return GameManager::Exists() ? GameManager::Instance().GetObject<UITitle>() : nullptr;
}

// One run of the game; `demo` makes it the unattended run.
struct Session {
  platform::HeadlessHost host{Small()};
  app::GameApplication game;
  std::vector<std::string> steps;

  explicit Session(std::optional<app::DemoOptions> demo = std::nullopt)
      : game({}, std::move(demo)) {
    if (!game.Demo())
      UITitle::SetStepListener([this](const char* step) { steps.emplace_back(step); });
    host.Start(game);
  }
  ~Session() { UITitle::SetStepListener({}); }

  template <typename F>
  bool StepUntil(F done, double seconds = 120) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      host.Step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  void Settle(int frames = 40) {
    for (int i = 0; i < frames; ++i) host.Step(1);
  }
  void Tap(ui::Node* node) {
    ASSERT_TRUE(node && node->ActiveInHierarchy());
    platform::Vec2 pixel = host.Scene().UiToPixel(node->WorldPosition());
    host.GetInput().QueuePointer({0, platform::PointerPhase::Began, pixel});
    host.GetInput().QueuePointer({0, platform::PointerPhase::Ended, pixel});
    host.Step(1);
  }
  // Agrees to the content download when the question shows.
  void ConfirmPopup() {
    if (auto* popup = Showing<UIPopup>()) {
      Settle();
      Tap(popup->GetNode()->Find("Frame/Confirm"));
      Settle();
    }
  }
  // Steps through validation until the title has moved on to the sign-in buttons, the
  // notices or the start prompt.
  bool ReachSignIn() {
    return StepUntil([this] {
      ConfirmPopup();
      UITitle* title = Title();
      return title && title->IsActive() &&
             (title->IsChoosingSignIn() || title->IsReady() || Showing<UINotice>());
    });
  }
  // Closes the notices once no start-up advertisement covers them.
  void CloseNotices() {
    ASSERT_TRUE(StepUntil([] { return !UITitle::IsShowingAppOpenAd(); }, 30));
    Settle();
    auto* notice = Showing<UINotice>();
    ASSERT_NE(notice, nullptr);
    Tap(notice->GetNode()->Find("Frame/Close"));
  }
  bool Saw(const std::string& step) const {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
  }
  // Plays as a guest from the sign-in buttons up to the notices or the start prompt.
  void SignInAsGuest() {
    ASSERT_TRUE(Title()->IsChoosingSignIn());
    Tap(Title()->GetNode()->Find("Buttons/Guest"));
    ASSERT_TRUE(StepUntil([] { return Showing<UIGuestLoginPopup>() != nullptr; }, 10));
    Settle();
    Tap(Showing<UIGuestLoginPopup>()->GetNode()->Find("Frame/Guest"));
    ASSERT_TRUE(StepUntil([] { return Showing<UINotice>() || Title()->IsReady(); }, 60));
  }
};

class TitleFixture : public ::testing::Test {
 protected:
  void SetUp() override { UseBackend({}); }
  // A new backend over the test's store; `serverConfig` empty: the built-in configuration.
  void UseBackend(const std::string& serverConfig) {
    work_ = fs::temp_directory_path() /
            ("ombrelune-title-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    if (!fs::exists(work_ / "data")) {
      fs::remove_all(work_);
      fs::create_directories(work_ / "data");
    }
    UseDevice("data");
    platform::SetBackend(nullptr);
    backend_.reset();
    platform::InProcessBackendOptions options;
    options.serverConfigPath = serverConfig;
    options.databasePath = DatabasePath();
    backend_ = std::make_unique<platform::InProcessBackendPlatform>(options);
    platform::SetBackend(backend_.get());
  }
  // Another device of the same backend: a data folder (session, preferences) of its own.
  void UseDevice(const std::string& name) {
    fs::create_directories(work_ / name);
    platform::Resources::Instance().SetDataDir(work_ / name);
    platform::Preferences::ResetInstanceForTest();
  }
  std::string DatabasePath() const { return (work_ / "backend.sqlite").string(); }
  void TearDown() override {
    platform::SetBackend(nullptr);
    backend_.reset();
    platform::Settings::Instance().Set("sandbox.identity.google.answer", "success");
    fs::remove_all(work_);
  }
  // A second start reads the preferences the first one wrote.
  static void Restart() { platform::Preferences::ResetInstanceForTest(); }

  fs::path work_;
  std::unique_ptr<platform::InProcessBackendPlatform> backend_;
};

}  // namespace title_test
