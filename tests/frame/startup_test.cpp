// The start-up order on the headless host: consent, the logo, the resident screens, the
// dependency check and validation; then a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/GameApplication.h"
#include "app/Initialization.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/UILogo.h"
#include "frame/UIPopup.h"
#include "frame/UITouchEffect.h"
#include "lobby/UITitle.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using Tirvex::GameManager;

std::vector<std::string> Types(const platform::Json& dump) {
  std::vector<std::string> out;
  for (auto& e : dump) out.push_back(e["type"].get<std::string>());
  return out;
}

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = std::filesystem::temp_directory_path() /
            ("ombrelune-startup-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(data_);
    platform::Resources::Instance().SetDataDir(data_);
  }
  void TearDown() override {
    platform::Settings::Instance().Set("sandbox.backendAvailable", true);
    std::filesystem::remove_all(data_);
  }
  // Steps until `done` holds; false on a stall. Content is built and downloaded on worker
  // threads, so the limit is wall-clock time, not frames.
  template <typename F>
  bool StepUntil(platform::HeadlessHost& host, F done, double seconds = 90) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      host.Step(1);
    }
    return done();
  }
  std::filesystem::path data_;
};

// A small offscreen surface keeps the many frames cheap; the UI space is the same.
platform::HeadlessOptions Small() {
  platform::HeadlessOptions o;
  o.screen = {180, 320};
  return o;
}

const std::vector<std::string> kResident = {"UINetworkProgress", "UIPopup", "UISubTitlePopup",
                                            "UITitle"};

// Validation asks before it downloads the content; the player agrees.
bool TitleValidated() {
  auto& gm = GameManager::Instance();
  if (auto* popup = gm.GetObject<UIPopup>(); popup && popup->IsActive()) popup->OnBtnConfirm();
  auto* title = gm.GetObject<UITitle>();
  return title && title->IsValidated();
}

TEST_F(Startup, FirstStartRunsConsentLogoResidentScreensAndValidation) {
  platform::HeadlessHost host(Small());
  app::GameApplication game;
  host.Start(game);
  auto& gm = GameManager::Instance();
  // Consent runs about ten frames in, then the logo plays.
  host.Step(12);
  EXPECT_TRUE(gm.HasKey<UILogo>());
  EXPECT_TRUE(StepUntil(host, [&] { return !gm.HasKey<UILogo>(); }));
  // The logo's end opened the resident screens in order; validation follows the check.
  EXPECT_EQ(Types(app::GameApplication::DumpScreens()), kResident);
  EXPECT_TRUE(StepUntil(host, TitleValidated));
  EXPECT_EQ(Types(app::GameApplication::DumpScreens()), kResident);
  EXPECT_TRUE(Tirvex::Initialization::Find()->m_IsInit);

  // A tap shows a touch effect from its pool, which goes back once its sparkle ends.
  size_t idle = Tirvex::PoolManager::Instance().IdleCount<UITouchEffect>();
  host.TapUi({0, 0});
  host.Step(1);
  EXPECT_EQ(Tirvex::PoolManager::Instance().IdleCount<UITouchEffect>(), idle - (idle ? 1 : 0));
  host.Step(90);
  EXPECT_GE(Tirvex::PoolManager::Instance().IdleCount<UITouchEffect>(), 1u);

  // A restart tears everything down and comes back without the logo.
  auto* oldTitle = gm.GetObject<UITitle>();
  Tirvex::Initialization::Find()->RestartGame();
  bool logoSeen = false;
  host.Step(1);  // torn down and opened again on the next frame
  EXPECT_NE(gm.GetObject<UITitle>(), oldTitle);
  EXPECT_FALSE(TitleValidated());
  EXPECT_TRUE(StepUntil(host, [&] {
    logoSeen = logoSeen || gm.HasKey<UILogo>();
    return TitleValidated();
  }));
  EXPECT_FALSE(logoSeen);
  EXPECT_EQ(Types(app::GameApplication::DumpScreens()), kResident);
}

TEST_F(Startup, FailedDependencyCheckStillReachesValidation) {
  platform::Settings::Instance().Set("sandbox.backendAvailable", false);
  platform::HeadlessHost host(Small());
  app::GameApplication game;
  host.Start(game);
  EXPECT_TRUE(StepUntil(host, TitleValidated));
}

}  // namespace
