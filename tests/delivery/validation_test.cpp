// The validation chain on the headless host against a local HTTP content server: the download
// question, the downloads one at a time with progress, the reset and the loads from the cache,
// the hand-over to the title; a second start; a new content version; and the faults (a start
// killed mid-download, wrong bytes, a server that stops answering, an outdated build).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "DeliveryTestSupport.h"
#include "app/GameApplication.h"
#include "content/Constants.h"
#include "delivery/BundleManager.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "lobby/UITitle.h"
#include "localization/TextManager.h"
#include "platform/Md5.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/bundles/BundleManifest.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sandbox/RecordingDevice.h"
#include "platform/sandbox/SandboxBackendPlatform.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "server/UIValidClient.h"

namespace {

namespace fs = std::filesystem;
using Tirvex::BundleManager;
using Tirvex::GameManager;
using namespace delivery_test;

platform::HeadlessOptions Small() {
  platform::HeadlessOptions o;
  o.screen = {180, 320};
  return o;
}

// One run of the game on the headless host.
struct Session {
  // The host is declared first so that it is destroyed last: the game goes while its host still
  // exists. The constructor body starts the game once both are built.
  platform::HeadlessHost host{Small()};
  app::GameApplication game;
  Session() { host.Start(game); }

  // Steps (giving the HTTP workers a moment) until `done` holds; false after `seconds`.
  template <typename F>
  bool StepUntil(F done, double seconds = 60) {
    // The limit is real time, not frames, because the downloads run on other threads and do not
    // speed up with the stepping. The condition is called before each step, so callers also use it
    // to sample the screen.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      host.Step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // One last look, since the final step may have made the condition true just as the time ran
    // out.
    return done();
  }
};

// Looked up afresh on each call and null while no popup exists, so callers hold no pointer across
// a change of screen.
UIPopup* Popup() {
  return GameManager::Instance().GetObject<UIPopup>();
}
bool PopupShowing() {
  return Popup() && Popup()->GetNode()->ActiveSelf();
}
// Gives an empty string while no popup is showing, so a wait for a certain text simply goes on.
std::string PopupText() {
  return PopupShowing() ? Popup()->m_LabelTitle->Text() : std::string();
}
// False until the title screen exists, which makes it usable as a wait condition from the first
// frame.
bool Validated() {
  auto* title = GameManager::Instance().GetObject<UITitle>();
  return title && title->IsValidated();
}
std::string Local(int code) {
  return TextManager::Instance().GetLocalText(code);
}

// Builds version 1 of a small content, serves it from a local server and points the game's
// settings, backend and device at test objects. A test then runs the game by creating a Session,
// and simulates a restart by ending it and creating another on the same data directory.
class ValidClient : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs apart. The kill test also relies on this form to find
    // the folder its child leaves behind.
    work_ = fs::temp_directory_path() /
            ("ombrelune-valid-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(work_);
    data_ = work_ / "data";
    out_ = work_ / "server";
    UseDataDir(data_);
    WriteSource(work_ / "src1", 1);
    v1_ = BuildContent(work_ / "src1", out_, 1);
    ASSERT_TRUE(v1_.ok);
    server_ = std::make_unique<ContentServer>(out_);
    platform::Settings::Instance().Set("content.baseUrl", server_->BaseUrl());
    // Shortens the wait for a silent server to 2 seconds; TearDown sets it to 15.
    platform::Settings::Instance().Set("http.stallSeconds", 2);
    platform::SetBackend(&backend_);
    platform::Device::SetInstance(&device_);
  }
  // The backend and device are members of this fixture, so the global pointers to them are
  // withdrawn before they are destroyed.
  void TearDown() override {
    server_.reset();
    platform::SetBackend(nullptr);
    platform::Device::SetInstance(nullptr);
    platform::Settings::Instance().Set("content.baseUrl", "");
    platform::Settings::Instance().Set("http.stallSeconds", 15);
    fs::remove_all(work_);
  }
  // Dropping the preferences instance along with the change of directory makes the next start read
  // what is stored there, as a new process would, instead of what is still in memory.
  static void UseDataDir(const fs::path& dir) {
    platform::Resources::Instance().SetDataDir(dir);
    platform::Preferences::ResetInstanceForTest();
  }
  // Bundle requests in the server's log (the manifest and the content bundles).
  std::vector<std::string> BundleRequests() {
    std::vector<std::string> out;
    // A start that asks only for BundleData.json therefore counts as one without bundle requests.
    for (auto& path : server_->Log())
      if (path.find("BundleData.json") == std::string::npos) out.push_back(path);
    return out;
  }
  // The size text the question must show for the bundles in `names`.
  std::string SizeText(const content::BuildResult& build, const std::set<std::string>& names) {
    // The sum is shown in units of 1048576 bytes with two decimals, so 1572864 bytes give "1.50".
    // The result must match the popup text exactly.
    double bytes = 0;
    for (auto& [name, size] : build.sizes)
      if (names.count(name)) bytes += static_cast<double>(size);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", bytes / 1048576.0);
    return Ombrelune_Format(Local(600021), text);
  }
  // Replaces the first {0} only, and returns the text unchanged when it has none.
  static std::string Ombrelune_Format(std::string format, const std::string& value) {
    auto at = format.find("{0}");
    if (at != std::string::npos) format.replace(at, 3, value);
    return format;
  }
  // Every bundle of `build` cached under version `version`, each file with the listed hash.
  void ExpectCacheHolds(const content::BuildResult& build, int version) {
    // A cached bundle lies at root / name / hash.bundle. The hash is computed again from the bytes
    // on disk, so a file with the right name but wrong content fails. A failed ASSERT here leaves
    // this helper only; the calling test goes on.
    fs::path root = BundleManager::CacheRootOf(version);
    for (const auto& bundle : build.manifest.Bundles()) {
      fs::path file = root / bundle.name / (bundle.hash + ".bundle");
      ASSERT_TRUE(fs::is_regular_file(file)) << file;
      auto bytes = platform::ReadFile(file);
      ASSERT_TRUE(bytes);
      EXPECT_EQ(platform::Md5Hex(bytes->data(), bytes->size()), bundle.hash) << bundle.name;
      // Exactly one file may remain in the bundle's folder, so a partial download or a file of an
      // older hash is caught too.
      size_t files = 0;
      for (auto& e : fs::directory_iterator(root / bundle.name)) files += e.is_regular_file();
      EXPECT_EQ(files, 1u) << "leftovers beside " << file;
    }
  }
  std::set<std::string> AllNames() const {
    auto names = v1_.manifest.Names();
    return {names.begin(), names.end()};
  }

  fs::path work_, data_, out_;
  content::BuildResult v1_;
  std::unique_ptr<ContentServer> server_;
  // Tests change the version numbers in here before they create a Session, which reads them as it
  // starts.
  ConfigBackend backend_;
  platform::RecordingDevice device_;
};

TEST_F(ValidClient, FreshStartAsksDownloadsOneAtATimeLoadsFromTheCacheAndHandsOver) {
  {
    Session s;
    ASSERT_TRUE(s.StepUntil(PopupShowing));
    EXPECT_EQ(PopupText(), SizeText(v1_, AllNames()));
    // Saved beside the work folder, not in it, so that the picture outlives TearDown.
    s.host.SaveScreenshot((work_.parent_path() / "ombrelune-valid-question.png").string());
    EXPECT_FALSE(Validated());

    ASSERT_TRUE(s.host.TapText(Local(600001)));
    auto* screen = GameManager::Instance().GetObject<UIValidClient>();
    ASSERT_NE(screen, nullptr);
    // Downloads: the bar only grows, until it is full as loading starts.
    std::vector<float> fills;
    bool shot = false;
    ASSERT_TRUE(s.StepUntil([&] {
      // Fetched again on each step because the screen is removed at the hand-over; a missing
      // screen ends the wait like the Loading state does.
      auto* v = GameManager::Instance().GetObject<UIValidClient>();
      if (!v || v->m_State == UIValidClient::kSTATE::Loading) return true;
      float fill = v->m_SpriteProgress->fillAmount;
      // Keeps changes only, so the list stays short however many frames a download takes.
      if (fills.empty() || fills.back() != fill) fills.push_back(fill);
      if (!shot && fill > 0.3f) {
        s.host.SaveScreenshot((work_.parent_path() / "ombrelune-valid-progress.png").string());
        EXPECT_NE(v->m_LabelDescription->Text().find("Downloading "), std::string::npos);
        shot = true;
      }
      return false;
    }));
    for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
    // Sampling stops at the Loading state, so the full bar must have been seen in a frame before
    // it.
    EXPECT_FLOAT_EQ(fills.back(), 1.f);
    EXPECT_TRUE(shot);
    // After the downloads the manager was reset and everything loads from the cache.
    ASSERT_TRUE(s.StepUntil(Validated));
    EXPECT_FALSE(GameManager::Instance().HasKey<UIValidClient>());
    EXPECT_EQ(BundleManager::Instance().LoadedCount(), v1_.manifest.Bundles().size());
    EXPECT_TRUE(BundleManager::Instance().HasBundle(kBUNDLE_NAME::DLC));
    // The server never had two requests open at once, which is how the one-at-a-time rule is
    // checked.
    EXPECT_EQ(server_->MaxInFlight(), 1);
    // The manifest once, then every bundle once, in manifest order.
    std::vector<std::string> expected = {"AOS/1/manifest"};
    // Compared as an ordered list, so a repeated, missing or reordered request fails.
    for (auto& name : v1_.manifest.Names()) expected.push_back("AOS/1/" + name);
    EXPECT_EQ(BundleRequests(), expected);
    EXPECT_EQ(DataManager::Instance().GetConfigData().BUNDLE_VERSION, 1);
    ExpectCacheHolds(v1_, 1);
    EXPECT_EQ(BundleManager::Instance().GetCachingBundleInfo(1, "manifest"),
              server_->BaseUrl() + "AOS/1/manifest");
  }
  // A second start: no question, no download.
  server_->ClearLog();
  UseDataDir(data_);
  Session s;
  bool asked = false;
  // Loading: the bar follows the bundles loaded, from empty at 0 of N, never shrinking.
  std::vector<std::pair<int, float>> loads;
  ASSERT_TRUE(s.StepUntil([&] {
    // Once set it stays set, so a popup that shows for a single step is still noticed.
    asked = asked || PopupShowing();
    auto* v = GameManager::Instance().GetObject<UIValidClient>();
    if (v && v->m_State == UIValidClient::kSTATE::Loading)
      loads.push_back({v->m_CurProgressIndex, v->m_SpriteProgress->fillAmount});
    return Validated();
  }));
  EXPECT_FALSE(asked);
  // Without samples the two loops below would pass without checking anything.
  ASSERT_FALSE(loads.empty());
  for (size_t i = 1; i < loads.size(); ++i) EXPECT_GE(loads[i].second, loads[i - 1].second);
  for (const auto& [count, fill] : loads) {
    // With nothing loaded yet the bar may not still be full from an earlier phase.
    if (count == 0) {
      EXPECT_LT(fill, 1.f);
    }
  }
  // The streamed text is evaluated only on failure, when the list does have a first entry.
  EXPECT_TRUE(BundleRequests().empty()) << BundleRequests().front();
  EXPECT_EQ(BundleManager::Instance().LoadedCount(), v1_.manifest.Bundles().size());
}

TEST_F(ValidClient, NewContentVersionClearsTheOldCacheBeforeDownloading) {
  {
    Session s;
    ASSERT_TRUE(s.StepUntil(PopupShowing));
    ASSERT_TRUE(s.host.TapText(Local(600001)));
    ASSERT_TRUE(s.StepUntil(Validated));
  }
  ASSERT_TRUE(fs::exists(data_ / "1"));
  WriteSource(work_ / "src2", 2);
  auto v2 = BuildContent(work_ / "src2", out_, 2);
  ASSERT_TRUE(v2.ok);
  // Raised after the first run has ended, so the next start finds version 1 on disk and 2 at the
  // backend.
  backend_.bundleVersion = 2;
  // -1 means not asked yet, 1 that the old cache was still there at the first request for the new
  // list, 0 that it was gone. It is atomic because the hook can run on another thread than the
  // test.
  std::atomic<int> oldCacheAtList{-1};
  server_->onRequest = [&](const std::string& path) {
    if (path == "AOS/2/BundleData.json" && oldCacheAtList < 0) {
      oldCacheAtList = fs::exists(data_ / "1") ? 1 : 0;
    }
  };
  UseDataDir(data_);
  Session s;
  ASSERT_TRUE(s.StepUntil(PopupShowing));
  EXPECT_EQ(oldCacheAtList, 0);
  // The stored version moves to 2 only once the new content is complete; the check after
  // validation sees the change.
  EXPECT_EQ(DataManager::Instance().GetConfigData().BUNDLE_VERSION, 1);  // not yet
  ASSERT_TRUE(s.host.TapText(Local(600001)));
  ASSERT_TRUE(s.StepUntil(Validated));
  // The hook holds references to locals of this test, so it is removed before they go out of
  // scope.
  server_->onRequest = nullptr;
  EXPECT_EQ(DataManager::Instance().GetConfigData().BUNDLE_VERSION, 2);
  ExpectCacheHolds(v2, 2);
  EXPECT_FALSE(fs::exists(data_ / "1"));
}

TEST_F(ValidClient, WrongBytesAreRejectedShownAsAnErrorAndConfirmRetries) {
  std::string victim = v1_.manifest.Names()[2];
  server_->Corrupt(victim);
  Session s;
  ASSERT_TRUE(s.StepUntil(PopupShowing));
  ASSERT_TRUE(s.host.TapText(Local(600001)));
  ASSERT_TRUE(s.StepUntil([] { return PopupText() == Local(600223); }));
  // The rejected bundle must not leave even its folder in the cache.
  EXPECT_FALSE(fs::exists(BundleManager::CacheRootOf(1) / victim));
  EXPECT_FALSE(Validated());
  // The background does not dismiss it; the server is mended and confirming retries.
  s.host.PressKey(platform::Key::Back);
  s.host.Step(2);
  EXPECT_EQ(PopupText(), Local(600223));
  server_->Corrupt("");
  // A higher count afterwards shows that the retry goes back to the backend's configuration and
  // does not just repeat the failed download.
  int callsBefore = backend_.configCalls;
  ASSERT_TRUE(s.host.TapText(Local(600001)));
  // The retry asks again for what is still missing, then completes.
  ASSERT_TRUE(s.StepUntil([] { return PopupText().find("MB") != std::string::npos; }));
  EXPECT_GT(backend_.configCalls, callsBefore);
  // The bundles still missing are confirmed a second time, as on a fresh start.
  ASSERT_TRUE(s.host.TapText(Local(600001)));
  ASSERT_TRUE(s.StepUntil(Validated));
  ExpectCacheHolds(v1_, 1);
}

TEST_F(ValidClient, ServerThatStopsAnsweringEndsInTheErrorPopupAfterTheTimeOut) {
  std::string victim = v1_.manifest.Names()[1];
  server_->StallHalfway(victim);
  Session s;
  ASSERT_TRUE(s.StepUntil(PopupShowing));
  ASSERT_TRUE(s.host.TapText(Local(600001)));
  // Measured from the tap, so the time includes what was downloaded before the stall; the lower
  // bound of 1.5 leaves some slack under the limit.
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(s.StepUntil([] { return PopupText() == Local(600223); }, 30));
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(waited, 1.5);  // the 2 s stall limit, not an instant failure
  EXPECT_FALSE(Validated());
  EXPECT_FALSE(fs::exists(BundleManager::CacheRootOf(1) / victim));
  // Lets the held response go before TearDown stops the server.
  server_->ReleaseStall();
}

// A build is refused when the essential version is above its own, unless the review version equals
// its own. An essential version equal to the build is accepted. The first two rows need a version
// code below 200.
TEST_F(ValidClient, OutdatedBuildIsRefusedWithTheStorePopupUnlessItIsTheReviewBuild) {
  struct Case {
    int essential, review;
    bool refused;
  };
  constexpr int kThisBuild = Constants::kVERSION_CODE;
  for (Case c : {Case{200, 0, true}, Case{200, kThisBuild, false}, Case{kThisBuild, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.essential) + "/" + std::to_string(c.review));
    backend_.essentialVersion = c.essential;
    backend_.reviewVersion = c.review;
    // The three cases share one fixture, so the opened addresses and the server log are emptied
    // for each.
    device_.openedAddresses.clear();
    server_->ClearLog();
    UseDataDir(data_);
    Session s;
    ASSERT_TRUE(s.StepUntil(PopupShowing));
    if (!c.refused) {
      EXPECT_NE(PopupText().find("MB"), std::string::npos);
      // The question is left unanswered, so this case downloads no bundles and the next one is
      // asked again.
      continue;
    }
    EXPECT_EQ(PopupText(), Local(600246));
    ASSERT_TRUE(s.host.TapText(Local(600001)));
    s.host.Step(5);
    // The whole list is compared, so one tap must open the store address exactly once.
    EXPECT_EQ(device_.openedAddresses, std::vector<std::string>{backend_.storeUrl});
    // No way forward: the refusal stays and nothing was fetched.
    EXPECT_EQ(PopupText(), Local(600246));
    s.host.Step(60);
    // Uses the full log, not BundleRequests: a refused build may not even ask for BundleData.json.
    EXPECT_TRUE(server_->Log().empty());
    EXPECT_FALSE(Validated());
  }
}

// Run by KilledMidDownloadResumes in a child process, which it kills mid-download.
TEST_F(ValidClient, DISABLED_ChildDownloadsUntilKilled) {
  // Holds the parent's whole base address. Without both variables the test skips, so running the
  // disabled tests by hand does no harm.
  const char* port = std::getenv("OMBRELUNE_TEST_CONTENT_URL");
  const char* data = std::getenv("OMBRELUNE_TEST_DATA_DIR");
  if (!port || !data) GTEST_SKIP();
  // SetUp gave this process its own server and folder; from here it uses the parent's server and
  // data directory instead.
  server_.reset();
  platform::Settings::Instance().Set("content.baseUrl", std::string(port));
  UseDataDir(data);
  Session s;
  ASSERT_TRUE(s.StepUntil(PopupShowing));
  ASSERT_TRUE(s.host.TapText(Local(600001)));
  // The condition never holds: the call just keeps the game running until the parent kills the
  // process, or for 60 seconds.
  s.StepUntil([] { return false; }, 60);
}

TEST_F(ValidClient, KilledMidDownloadResumesOnTheNextStartAndEndsWithACorrectCache) {
  auto names = v1_.manifest.Names();
  // The fourth bundle stalls, so with downloads in manifest order the first three are complete by
  // then.
  std::string victim = names[3];
  std::atomic<bool> stalled{false};
  server_->onStalled = [&] { stalled = true; };
  server_->StallHalfway(victim);

  // Everything the child needs is made before the fork: it only calls execve.
  std::vector<std::string> env = {"OMBRELUNE_TEST_CONTENT_URL=" + server_->BaseUrl(),
                                  "OMBRELUNE_TEST_DATA_DIR=" + data_.string()};
  // The inherited variables follow the two new ones, so a lookup that takes the first match finds
  // the new values.
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  // These pointers lead into the strings of env, which must not change or grow from here on.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = "ombrelune_tests", arg1 = "--gtest_also_run_disabled_tests",
              arg2 = "--gtest_filter=ValidClient.DISABLED_ChildDownloadsUntilKilled";
  char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execve("/proc/self/exe", argv, envp.data());
    ::_exit(127);
  }
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The wait is bounded, and the result is asserted only after the child has been killed and its
  // folder removed, so a failure leaves neither behind.
  while (!stalled && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
  // Waiting for the child to be gone makes sure it no longer writes to the data directory when
  // this process starts on it.
  int status = 0;
  ::waitpid(child, &status, 0);
  // A killed child never runs its TearDown. Its folder is found by process id, which execve keeps,
  // and the hyphen after the number stops 12 from matching 123.
  for (auto& e : fs::directory_iterator(work_.parent_path())) {
    if (e.path().filename().string().rfind("ombrelune-valid-" + std::to_string(child) + "-", 0) ==
        0) {
      fs::remove_all(e.path());
    }
  }
  ASSERT_TRUE(stalled) << "the child never reached the stalled bundle";
  server_->ReleaseStall();
  // The killed start left the first bundles cached and the stored version unchanged.
  EXPECT_TRUE(fs::exists(BundleManager::CacheRootOf(1) / names[0]));
  server_->ClearLog();

  UseDataDir(data_);
  // Clears the configuration held in memory, so this start depends on what the killed one left on
  // disk.
  DataManager::Instance().GetConfigData() = CONFIG_DATA{};
  Session s;
  ASSERT_TRUE(s.StepUntil(PopupShowing));
  // Only what is missing is asked for and fetched again.
  std::set<std::string> missing(names.begin() + 3, names.end());
  EXPECT_EQ(PopupText(), SizeText(v1_, missing));
  ASSERT_TRUE(s.host.TapText(Local(600001)));
  ASSERT_TRUE(s.StepUntil(Validated));
  // The manifest is answered from the cache: its hash did not change.
  auto requests = BundleRequests();
  // As sets, order and repeats do not matter here. The manifest is not among the wanted paths, so
  // fetching it again would fail the comparison.
  std::set<std::string> got(requests.begin(), requests.end());
  std::set<std::string> want;
  for (auto& name : missing) want.insert("AOS/1/" + name);
  EXPECT_EQ(got, want);
  ExpectCacheHolds(v1_, 1);
  EXPECT_EQ(DataManager::Instance().GetConfigData().BUNDLE_VERSION, 1);
}

}  // namespace
