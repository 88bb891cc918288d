// The start of the game on the headless host with the backend in the process: validation, the
// title, the guest sign-in and the automatic one on the next start, a refused sign-in, the
// presence report, the restore identifier check, notices and their pictures, the start-up
// advertisement, and the unattended demo from an empty data folder.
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

#include "TitleSession.h"
#include "app/DemoDriver.h"
#include "app/GameApplication.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "frame/UIToast.h"
#include "lobby/UITitle.h"
#include "localization/RestartHook.h"
#include "platform/Achievements.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/backend/InProcessBackendPlatform.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sandbox/SandboxAds.h"
#include "platform/sandbox/SandboxBackendPlatform.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "server/ActiveUserTracker.h"
#include "server/DataManager.h"
#include "server/FirebaseManager.h"
#include "server/NoticeCache.h"
#include "server/UIGuestLoginPopup.h"
#include "server/UINotice.h"
#include "server/UINoticeSlot.h"
#include "server/UIRestoreAccount.h"
#include "services/AchievementManager.h"
#include "services/AppLovinManager.h"

namespace {

using namespace title_test;

class TitleFlow : public TitleFixture {};

TEST_F(TitleFlow, TheGuestPopupsFigureStandsClearOfItsMessage) {
  Session s;
  ASSERT_TRUE(s.ReachSignIn());
  s.Tap(Title()->GetNode()->Find("Buttons/Guest"));
  ASSERT_TRUE(s.StepUntil([] { return Showing<UIGuestLoginPopup>() != nullptr; }, 10));
  ui::Node* popup = Showing<UIGuestLoginPopup>()->GetNode();
  ui::Node* figure = popup->Find("Frame/Character");
  ui::Node* message = popup->Find("Frame/Message");
  ASSERT_TRUE(figure && message);
  ASSERT_TRUE(figure->ActiveSelf()) << "the sample content has the character";
  // Positions name a node's centre and y grows upwards, so half the height is taken off for the
  // bottom edge and added for the top. Both nodes hang under Frame, which lets their numbers be
  // compared directly. A figure at y 300, 400 high and scaled by 0.5, ends at 200; a message at
  // 90, 200 high, reaches 190, and the two are clear.
  const float figureBottom = figure->position.y - figure->size.y * figure->scale.y / 2;
  const float messageTop = message->position.y + message->size.y / 2;
  EXPECT_GE(figureBottom, messageTop - 0.5f);
  // A lower bound on the drawn height, since a figure shrunk to nothing could satisfy the check
  // above as well.
  EXPECT_GT(figure->size.y * figure->scale.y, 200) << "and is still seen";
}

// The first session lives in its own block, so it is gone before the second one starts from the
// data it stored. The user id is kept outside the block to tell the same player from a fresh
// guest.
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
  // Latched inside the wait, because buttons that appeared for a moment could be gone again when
  // the wait ends.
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
  // ReachSignIn has already brought the buttons up once. Without clearing the recorded steps, the
  // wait below could be met by that first showing and not by the one after the refusal.
  s.steps.clear();
  s.Tap(Title()->GetNode()->Find("Buttons/Google"));
  ASSERT_TRUE(s.StepUntil([&] { return s.Saw("sign-in buttons"); }, 30));
  s.Settle();
  EXPECT_TRUE(Title()->IsChoosingSignIn());
  EXPECT_FALSE(s.Saw("signed in"));
  // A refusal must leave this flag off, because the next start would otherwise try to sign in by
  // itself with no account behind it.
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
  // The clock lambda holds now by reference, so assigning now later moves the tracker's time
  // without another SetClock. It starts one millisecond short of the limit, where ACTIVE_DT must
  // stay as it was.
  int64_t now = active + ActiveUserTracker::kREPORT_AFTER_MS - 1;
  tracker.SetClock([&] { return now; });
  s.Settle(150);
  EXPECT_EQ(data.m_GameData.ACTIVE_DT, active);
  now = active + ActiveUserTracker::kREPORT_AFTER_MS;
  EXPECT_TRUE(s.StepUntil([&] { return data.m_GameData.ACTIVE_DT == now; }, 20));
  // The tracker is a singleton and the lambda refers to a local variable, so the clock has to be
  // taken back before this test returns.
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
  // m_Count is static and may already include toasts from earlier steps, so the checks compare it
  // with a value taken just before the call.
  int toasts = Tirvex::UIToast::m_Count;
  // The empty string fails IsValied too, yet it must stay silent, unlike the two entries below
  // that raise a toast.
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

// The picture is the game's own logo, served by a local server that counts requests. Two starts
// with the same address must leave that count at one.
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
  // Binding comes before the configuration is written, because the port is chosen here and has to
  // go into the picture's address.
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
  // The server is stopped before the join, since listen_after_bind keeps its thread busy until
  // then; joining first would wait for good.
  server.stop();
  thread.join();
}

TEST_F(TitleFlow, DemoPlaysTheStartOfTheGameFromAnEmptyDataFolder) {
  app::DemoOptions options;
  options.screenshotDir = (work_ / "shots").string();
  options.stallFrames = 3600;
  Session s(options);
  ASSERT_NE(s.game.Demo(), nullptr);
  // The result is left unchecked here: a run that outlasts the wait is still Running, so the
  // assertion below fails and prints the transcript.
  s.StepUntil([&] { return s.game.Demo()->GetResult() != app::DemoDriver::Result::Running; }, 600);
  const std::string& log = s.game.Demo()->Transcript();
  ASSERT_EQ(s.game.Demo()->GetResult(), app::DemoDriver::Result::Done) << log;
  // Each search starts at the beginning of the log, so this proves that the steps happened, not
  // their order.
  for (const char* expected :
       {"popup: confirm", "title: play as a guest", "guest popup: continue as a guest",
        "step: notices", "title: touch to start", "story: playing", "line ", "tutorial: next",
        "tutorial: the control it points at", "done: the lobby shows"})
    EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
  for (const char* shot :
       {"01-title.png", "02-guest-popup.png", "05-story-first-line.png", "08-lobby.png"})
    EXPECT_TRUE(fs::exists(work_ / "shots" / shot)) << shot;
}

}  // namespace

namespace {

using namespace title_test;

// Calls the resolver directly on a configuration text, with no session. A relative path that
// exists under a resource folder becomes a file address; the other forms tried here come back
// unchanged.
TEST_F(TitleFlow, BuiltInNoticePicturesAreFilesOfThisInstallation) {
  fs::path dir = work_ / "resources";
  fs::create_directories(dir / "Texture");
  std::ofstream(dir / "Texture" / "English.png") << "png";
  std::ofstream(dir / "Texture" / "A b.png") << "png";
  // The climbing and absolute entries both lead to a file that exists, so they show that the form
  // of the path is judged and not just whether something is there.
  platform::Json config = {
      {"NOTICE",
       {{"English",
         {{"found", {{"IMAGE_PATH", "Texture/English.png"}}},
          {"escaped", {{"IMAGE_PATH", "Texture/A b.png"}}},
          {"missing", {{"IMAGE_PATH", "Texture/Korean.png"}}},
          {"climbing", {{"IMAGE_PATH", "../resources/Texture/English.png"}}},
          {"absolute", {{"IMAGE_PATH", (dir / "Texture/English.png").string()}}},
          {"address", {{"IMAGE_PATH", "http://127.0.0.1:1/English.png"}}}}}}},
      {"CUSTOM_BANNER", {{"English", {{"banner_1", {{"IMAGE_PATH", "Texture/English.png"}}}}}}},
      {"DT", 5}};
  // The first root is never created, which makes the resolver go on to the second before it finds
  // a picture.
  platform::Json out =
      platform::Json::parse(platform::InProcessBackendPlatform::ResolveBuiltinPictures(
          config.dump(), {work_ / "elsewhere", dir}));
  auto image = [&](const char* list, const char* key) {
    return out[list]["English"][key]["IMAGE_PATH"].get<std::string>();
  };
  const std::string file = "file://" + (dir / "Texture").lexically_normal().string();
  EXPECT_EQ(image("NOTICE", "found"), file + "/English.png");
  EXPECT_EQ(image("NOTICE", "escaped"), file + "/A%20b.png");
  EXPECT_EQ(image("CUSTOM_BANNER", "banner_1"), file + "/English.png");
  // Anything else stays as the operator wrote it.
  for (const char* key : {"missing", "climbing", "absolute", "address"})
    EXPECT_EQ(image("NOTICE", key), config["NOTICE"]["English"][key]["IMAGE_PATH"]) << key;
  EXPECT_EQ(out["DT"], 5);
  EXPECT_EQ(NoticeCache::FileName(image("NOTICE", "found")), "English");
}

// Three starts in one session, told apart by the static flag that records whether the
// advertisement was shown: the first sign-in, a restart with the flag set, and a restart with it
// cleared.
TEST_F(TitleFlow, StartUpAdvertisementAndNoticesNeverOverlapAndTheAdShowsOncePerProcess) {
  platform::SandboxAdsOptions options;
  options.countdownSeconds = 1;
  platform::SandboxAds ads(options);
  platform::SetAdService(&ads);
  UITitle::m_IsAlreadyShowAppOpenAd = false;
  auto notice = [] { return Showing<UINotice>(); };
  {
    Session s;
    ASSERT_TRUE(s.ReachSignIn());
    s.SignInAsGuest();
    // The built-in configuration's notice, with its picture from this installation.
    ASSERT_NE(notice(), nullptr);
    ASSERT_FALSE(notice()->m_ListSlot.empty());
    EXPECT_EQ(notice()->m_ListSlot[0]->m_Data.IMAGE_PATH.rfind("file://", 0), 0u);
    EXPECT_TRUE(s.StepUntil([&] { return notice()->m_ListSlot[0]->HasPicture(); }, 30));

    // The advertisements start with the sign-in: the interstitial is ready while the notices
    // show, and waits.
    s.Settle(120);
    // Shows that an advertisement is really available; without this the two expectations below
    // would also hold when nothing had loaded.
    ASSERT_TRUE(AppLovinManager::Instance().IsReadyInterstitialAd());
    EXPECT_FALSE(ads.IsFullScreenShowing()) << "no advertisement over the notices";
    EXPECT_FALSE(s.Saw("start-up advertisement"));

    s.Tap(notice()->GetNode()->Find("Frame/Close"));
    ASSERT_TRUE(s.StepUntil([&] { return ads.IsFullScreenShowing(); }, 10));
    EXPECT_TRUE(UITitle::IsShowingAppOpenAd());
    EXPECT_EQ(notice(), nullptr);
    EXPECT_TRUE(Title()->IsReady());
    ASSERT_TRUE(s.StepUntil([&] { return !ads.IsFullScreenShowing(); }, 20));
    EXPECT_FALSE(UITitle::IsShowingAppOpenAd());
    EXPECT_TRUE(UITitle::m_IsAlreadyShowAppOpenAd);

    // A restart signs in again and shows the notices, but no second advertisement.
    s.steps.clear();
    // Restarts the game inside the same session, so the static flag stays true and the
    // advertisement has to be held back although the service still runs.
    Tirvex::RestartHook::Request();
    ASSERT_TRUE(s.StepUntil([&] {
      s.ConfirmPopup();
      return notice() != nullptr;
    }));
    s.Settle(120);
    s.Tap(notice()->GetNode()->Find("Frame/Close"));
    ASSERT_TRUE(s.StepUntil([] { return Title() && Title()->IsReady(); }, 10));
    s.Settle(120);
    EXPECT_FALSE(ads.IsFullScreenShowing());
    EXPECT_FALSE(s.Saw("start-up advertisement"));

    // A restart before any advertisement was shown: the advertisements run already, so it
    // shows at validation, and the notices wait until it closes.
    UITitle::m_IsAlreadyShowAppOpenAd = false;
    ads.Options().countdownSeconds = 10;  // longer than the sign-in
    s.steps.clear();
    Tirvex::RestartHook::Request();
    bool overlapped = false;
    ASSERT_TRUE(s.StepUntil([&] {
      s.ConfirmPopup();
      // Evaluated before the notices end the wait, so the very check that first sees them also
      // looks for an advertisement still on the screen.
      overlapped = overlapped || (ads.IsFullScreenShowing() && notice());
      return notice() != nullptr;
    }));
    EXPECT_TRUE(s.Saw("start-up advertisement"));
    EXPECT_TRUE(s.Saw("signed in"));
    EXPECT_FALSE(overlapped);
    s.CloseNotices();
    ASSERT_TRUE(s.StepUntil([] { return Title() && Title()->IsReady(); }, 10));
    s.Settle(120);
    EXPECT_FALSE(ads.IsFullScreenShowing());
  }
  // Taken back after the session has ended and before ads is destroyed, so no dangling pointer
  // stays registered.
  platform::SetAdService(nullptr);
}

TEST_F(TitleFlow, StartOfTheGameInitializesTheAchievementsOfTheDevicesService) {
  // Static state left by earlier tests in this process is reset, the flag here and the map below,
  // so that what is found later comes from this start.
  UITitle::m_IsInit = false;
  auto& achievements = AchievementManager::Instance().m_DicOfAchievementID;
  achievements.clear();
  {
    Session s;
    ASSERT_NE(platform::Achievements::Instance(), nullptr) << "installed at start-up";
    ASSERT_TRUE(s.ReachSignIn());
    s.SignInAsGuest();
    if (Showing<UINotice>()) s.CloseNotices();
    // An advertisement may still lie over a title that is ready, so the wait covers its end as
    // well before the tap.
    ASSERT_TRUE(s.StepUntil(
        [] { return Title() && Title()->IsReady() && !UITitle::IsShowingAppOpenAd(); }, 30));
    EXPECT_TRUE(achievements.empty()) << "not before the game starts";
    s.Tap(Title()->GetNode()->Find("TouchArea"));
    ASSERT_TRUE(s.StepUntil([] { return Title() == nullptr; }, 30));
    const std::vector<std::string> ids = AchievementManager::LoadAchievementIds();
    const std::vector<std::string> names = AchievementManager::AchievementNames();
    // Ids and names are paired by position, so a shorter id list would let the loop read past its
    // end.
    ASSERT_EQ(ids.size(), names.size());
    // Compared before the loop, because operator[] adds an empty record for a name that is absent
    // and would change the size.
    EXPECT_EQ(achievements.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(achievements[names[i]].ACHIEVEMENT_ID, ids[i]) << names[i];
  }
  // Has to stand outside the block, since the service goes away when the session is destroyed.
  EXPECT_EQ(platform::Achievements::Instance(), nullptr) << "the game's service goes with it";
  achievements.clear();
}

}  // namespace
