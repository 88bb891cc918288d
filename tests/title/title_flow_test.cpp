// The start of the game on the headless host with the backend in the process: validation, the
// title, the guest sign-in and the automatic one on the next start, a refused sign-in, the
// presence report, the restore identifier check, and the unattended demo from an empty data
// folder.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/DemoDriver.h"
#include "app/GameApplication.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "frame/UIToast.h"
#include "localization/UINotice.h"
#include "localization/UINoticeSlot.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/backend/InProcessBackendPlatform.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sandbox/SandboxBackendPlatform.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "server/ActiveUserTracker.h"
#include "server/DataManager.h"
#include "server/FirebaseManager.h"
#include "server/NoticeCache.h"
#include "server/UIGuestLoginPopup.h"
#include "server/UIRestoreAccount.h"
#include "server/UITitle.h"

namespace {

namespace fs = std::filesystem;
using Tirvex::GameManager;

platform::HeadlessOptions Small() {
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

UITitle* Title() {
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
  // Steps through validation (agreeing to the download) until the title has moved on to the
  // sign-in buttons, the notices or the start prompt.
  bool ReachSignIn() {
    return StepUntil([this] {
      if (auto* popup = Showing<UIPopup>()) {
        Settle();
        Tap(popup->GetNode()->Find("Frame/Confirm"));
        Settle();
      }
      UITitle* title = Title();
      return title && title->IsActive() &&
             (title->IsChoosingSignIn() || title->IsReady() || Showing<UINotice>());
    });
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

class TitleFlow : public ::testing::Test {
 protected:
  void SetUp() override { UseBackend({}); }
  void UseBackend(const std::string& serverConfig) {
    work_ = fs::temp_directory_path() /
            ("ombrelune-title-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    if (!fs::exists(work_ / "data")) {
      fs::remove_all(work_);
      fs::create_directories(work_ / "data");
    }
    platform::Resources::Instance().SetDataDir(work_ / "data");
    platform::Preferences::ResetInstanceForTest();
    platform::SetBackend(nullptr);
    backend_.reset();
    platform::InProcessBackendOptions options;
    options.serverConfigPath = serverConfig;
    options.databasePath = (work_ / "backend.sqlite").string();
    backend_ = std::make_unique<platform::InProcessBackendPlatform>(options);
    platform::SetBackend(backend_.get());
  }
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

TEST_F(TitleFlow, FreshStartSignsInAsGuestAndTheNextStartSignsInAutomatically) {
  std::string uid;
  {
    Session s;
    ASSERT_TRUE(s.ReachSignIn());
    EXPECT_TRUE(Title()->IsChoosingSignIn()) << "a fresh data folder offers the sign-in";
    EXPECT_TRUE(s.Saw("sign-in buttons"));
    s.SignInAsGuest();
    uid = FirebaseManager::Instance().UserId();
    EXPECT_FALSE(uid.empty());
    EXPECT_TRUE(DataManager::Instance().GetConfigData().AUTO_LOGIN);
    EXPECT_FALSE(Title()->IsChoosingSignIn());
  }
  Restart();
  Session s;
  bool buttons = false;
  ASSERT_TRUE(s.StepUntil([&] {
    if (auto* popup = Showing<UIPopup>()) {
      s.Settle();
      s.Tap(popup->GetNode()->Find("Frame/Confirm"));
    }
    if (Title() && Title()->IsChoosingSignIn()) buttons = true;
    return Showing<UINotice>() || (Title() && Title()->IsReady());
  }));
  EXPECT_FALSE(buttons);
  EXPECT_FALSE(s.Saw("sign-in buttons"));
  EXPECT_TRUE(s.Saw("signing in automatically"));
  EXPECT_EQ(FirebaseManager::Instance().UserId(), uid) << "the same player, not a new guest";
}

TEST_F(TitleFlow, RefusedSignInShowsTheButtonsAgain) {
  platform::Settings::Instance().Set("sandbox.identity.google.answer", "refuse");
  Session s;
  ASSERT_TRUE(s.ReachSignIn());
  ASSERT_TRUE(Title()->IsChoosingSignIn());
  s.steps.clear();
  s.Tap(Title()->GetNode()->Find("Buttons/Google"));
  ASSERT_TRUE(s.StepUntil([&] { return s.Saw("sign-in buttons"); }, 30));
  s.Settle();
  EXPECT_TRUE(Title()->IsChoosingSignIn());
  EXPECT_FALSE(s.Saw("signed in"));
  EXPECT_FALSE(DataManager::Instance().GetConfigData().AUTO_LOGIN);
}

TEST_F(TitleFlow, SignedInPlayerPresenceAndRestoreIdentifierCheck) {
  Session s;
  ASSERT_TRUE(s.ReachSignIn());
  s.SignInAsGuest();

  // Presence: reported one minute after ACTIVE_DT, not a millisecond earlier.
  DataManager& data = DataManager::Instance();
  ASSERT_TRUE(data.m_ServerData.ACTIVE_USER_TACKING);
  const int64_t active = data.m_GameData.ACTIVE_DT;
  auto& tracker = ActiveUserTracker::Instance();
  int64_t now = active + ActiveUserTracker::kREPORT_AFTER_MS - 1;
  tracker.SetClock([&] { return now; });
  s.Settle(150);
  EXPECT_EQ(data.m_GameData.ACTIVE_DT, active);
  now = active + ActiveUserTracker::kREPORT_AFTER_MS;
  EXPECT_TRUE(s.StepUntil([&] { return data.m_GameData.ACTIVE_DT == now; }, 20));
  tracker.SetClock({});

  // The identifier check of the restore screen.
  struct Case {
    const char* id;
    bool valid;
  } cases[] = {{"abc123XYZ", true}, {"ab c", false}, {"ab-c", false},
               {"", false},         {"é1", false},   {" ", false}};
  for (const auto& c : cases) EXPECT_EQ(UIRestoreAccount::IsValied(c.id), c.valid) << c.id;

  auto& gm = GameManager::Instance();
  gm.Push<UIRestoreAccount>("Prefabs/UI/Config/UIRestoreAccount");
  auto* restore = gm.GetObject<UIRestoreAccount>();
  ASSERT_NE(restore, nullptr);
  int toasts = Tirvex::UIToast::m_Count;
  restore->OnTouchRestore("");
  s.Settle(2);
  EXPECT_EQ(Tirvex::UIToast::m_Count, toasts) << "an empty entry does nothing";
  for (const char* bad : {"ab c", "ab-c"}) {
    toasts = Tirvex::UIToast::m_Count;
    restore->OnTouchRestore(bad);
    s.Settle(2);
    EXPECT_GT(Tirvex::UIToast::m_Count, toasts) << bad;
  }
}

TEST_F(TitleFlow, NoticePictureIsDownloadedOnceThenReadFromTheCache) {
  std::string png;
  for (const auto& root : platform::Resources::Instance().ResourceDirs()) {
    std::ifstream in(fs::path(root) / "Textures/Logo/Logo.png", std::ios::binary);
    if (in) png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_FALSE(png.empty());
  httplib::Server server;
  std::atomic<int> downloads{0};
  server.Get("/n/welcome.png", [&](const httplib::Request&, httplib::Response& response) {
    ++downloads;
    response.set_content(png, "image/png");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/n/welcome.png";
  platform::Json config =
      platform::Json::parse(std::ifstream(platform::Resources::Instance().LocateBuiltin(
          platform::InProcessBackendPlatform::kSERVER_CONFIG_RESOURCE)));
  config["NOTICE"] = {{"English",
                       {{"welcome",
                         {{"AOS_URL", ""},
                          {"IOS_URL", ""},
                          {"STDT", 0},
                          {"EDDT", 0},
                          {"ORDER_BY_ASC", 1},
                          {"PLATFORM", ""},
                          {"IMAGE_PATH", address}}}}}};
  std::ofstream(work_ / "server-config.json") << config.dump();
  UseBackend((work_ / "server-config.json").string());
  auto pictured = [] {
    auto* notice = Showing<UINotice>();
    return notice && !notice->m_ListSlot.empty() && notice->m_ListSlot[0]->HasPicture();
  };
  {
    Session s;
    ASSERT_TRUE(s.ReachSignIn());
    s.SignInAsGuest();
    ASSERT_TRUE(s.StepUntil(pictured, 30));
  }
  EXPECT_EQ(downloads.load(), 1);
  EXPECT_TRUE(fs::exists(NoticeCache::DescriptorPath(address)));
  Restart();
  {
    Session s;
    ASSERT_TRUE(s.StepUntil([&] {
      if (auto* popup = Showing<UIPopup>()) {
        s.Settle();
        s.Tap(popup->GetNode()->Find("Frame/Confirm"));
      }
      return pictured();
    }));
  }
  EXPECT_EQ(downloads.load(), 1) << "the cached picture is used without a download";
  server.stop();
  thread.join();
}

TEST_F(TitleFlow, DemoPlaysTheStartOfTheGameFromAnEmptyDataFolder) {
  app::DemoOptions options;
  options.screenshotDir = (work_ / "shots").string();
  options.stallFrames = 3600;
  Session s(options);
  ASSERT_NE(s.game.Demo(), nullptr);
  s.StepUntil([&] { return s.game.Demo()->GetResult() != app::DemoDriver::Result::Running; }, 600);
  const std::string& log = s.game.Demo()->Transcript();
  ASSERT_EQ(s.game.Demo()->GetResult(), app::DemoDriver::Result::Done) << log;
  for (const char* expected :
       {"popup: confirm", "title: play as a guest", "guest popup: continue as a guest",
        "step: notices", "title: touch to start", "story: playing", "line "})
    EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
  for (const char* shot : {"01-title.png", "02-guest-popup.png", "05-story-first-line.png"})
    EXPECT_TRUE(fs::exists(work_ / "shots" / shot)) << shot;
}

}  // namespace
