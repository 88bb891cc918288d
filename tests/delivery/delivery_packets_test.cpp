// The bundle manager's sequence and sizes, the download queue and the HTTP packet queue, on the
// headless host with a local HTTP content server; and video playback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "DeliveryTestSupport.h"
#include "delivery/BasedPacket.h"
#include "delivery/BundleManager.h"
#include "delivery/DownloadBundlePacket.h"
#include "delivery/DownloadFilePacket.h"
#include "delivery/DownloadManager.h"
#include "delivery/PacketManager.h"
#include "frame/Engine.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/bundles/BundleArchive.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Node.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Scene.h"
#include "platform/video/FfmpegVideoPlayer.h"

namespace {

namespace fs = std::filesystem;
using Tirvex::BundleManager;
using Tirvex::DownloadManager;
using Tirvex::PacketManager;
using Result = BundleManager::kRESULT_TYPE;
using namespace delivery_test;

class Idle : public platform::Application {};

// Gives each test its own folder, a started headless host and ways to drive it. The managers are
// singletons that outlive a test, while the host and folder do not.
class Delivery : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() /
            ("ombrelune-delivery-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(work_);
    platform::Resources::Instance().SetDataDir(work_ / "data");
    Tirvex::SetHost(&host_);
    host_.Start(app_);
  }
  void TearDown() override {
    host_.Scene().Root().DestroyChildren();
    host_.Scene().FlushDestroyed();
    Tirvex::SetHost(nullptr);
    fs::remove_all(work_);
  }
  // The limit is wall-clock time, not the host's own. A condition that already holds costs no
  // step, the short sleep lets server and worker threads run, and the last check catches a result
  // that came in with the final step.
  template <typename F>
  bool StepUntil(F done, double seconds = 30) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      host_.Step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }
  // Runs the sequence up to the manifest's verdict.
  std::vector<Result> Examine(const std::string& base, int version) {
    std::vector<Result> results;
    auto& bundles = BundleManager::Instance();
    bundles.Initialization(base + "AOS/" + std::to_string(version), version);
    bundles.ReqBundleDataFromServer("BundleData.json", [&](Result r) { results.push_back(r); });
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this method
    // returns one.
    EXPECT_TRUE(StepUntil([&] { return !results.empty(); }));
    return results;
  }

  fs::path work_;
  platform::HeadlessHost host_;
  Idle app_;
};

TEST_F(Delivery, ManifestVerdictFollowsTheCacheAndDownloadsRunOneAtATime) {
  WriteSource(work_ / "src", 1, 20 * 1024);
  auto built = BuildContent(work_ / "src", work_ / "server", 1);
  ASSERT_TRUE(built.ok);
  ContentServer server(work_ / "server");
  std::string base = server.BaseUrl();
  EXPECT_EQ(BundleManager::Instance().GetURI(), "");

  auto first = Examine(base, 1);
  EXPECT_EQ(first, std::vector<Result>{Result::NeedToAll});
  auto& bundles = BundleManager::Instance();
  EXPECT_EQ(bundles.GetURI(), base + "AOS/1/");
  // Six bundles from WriteSource plus scripts; the manifest itself is not counted.
  EXPECT_EQ(bundles.GetDownloadPacketCount(), 7);
  EXPECT_EQ(bundles.GetCachingBundleInfo(1, "manifest"), base + "AOS/1/manifest");

  // Download only two of them: the next verdict is "part".
  std::vector<Result> results;
  bundles.ReqBundleDataFromServer("BundleData.json", [&](Result r) { results.push_back(r); });
  ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
  ASSERT_EQ(bundles.GetDownloadPacketCount(), 7);
  // Cuts the seven queued downloads to two, so five bundles stay out of the cache for the later
  // verdict. The callback given with the bundle list also receives each download's result, hence
  // the clear before they start.
  bundles.KeepFirstDownloads(2);
  results.clear();
  std::vector<float> progress;
  auto started = host_.Time().time;
  bundles.ReqBundleDownloadFromServer([&](float p) { progress.push_back(p); });
  ASSERT_TRUE(StepUntil([&] { return results.size() == 2; }));
  EXPECT_EQ(results, (std::vector<Result>{Result::ProceedToTheNext, Result::ProceedToTheNext}));
  // Each finished download holds the queue for three half-second waits.
  EXPECT_GE(host_.Time().time - started, 1.5);
  EXPECT_EQ(server.MaxInFlight(), 1);
  EXPECT_FALSE(progress.empty());
  // The last packet holds the queue past its result, so the test lets it drain before disposing of
  // the manager.
  ASSERT_TRUE(StepUntil([] { return DownloadManager::Instance().QueuedCount() == 0; }));

  bundles.DisposeObject();
  EXPECT_EQ(Examine(base, 1), std::vector<Result>{Result::NeedToPart});
  // A manifest the cache held is not held up by the waits that follow a download: its packet
  // is done once its verdict is out.
  host_.Step(2);
  EXPECT_EQ(DownloadManager::Instance().QueuedCount(), 0u);
  EXPECT_EQ(BundleManager::Instance().GetDownloadPacketCount(), 5);
  EXPECT_EQ(BundleManager::Instance().GetLoadPacketCount(), 2);
  // A manifest whose hash did not change came from the cache.
  auto log = server.Log();
  // Three verdicts were asked for, yet the manifest was fetched from the server just once.
  EXPECT_EQ(std::count(log.begin(), log.end(), "AOS/1/manifest"), 1);
}

TEST_F(Delivery, SizesSkipUnknownNamesAndHasBundleUsesTheLowerCaseName) {
  auto& bundles = BundleManager::Instance();
  bundles.PrepareDownloadsForTest({{"a", 1048576.0}, {"c", 524288.0}}, {"a", "b", "c"});
  // One slot per name, but filled without gaps: b has no size, so c's 524288 moves up to the
  // second slot and the last stays 0.
  EXPECT_EQ(bundles.GetDownloadSizes(), (std::vector<int>{1048576, 524288, 0}));
  // 1048576 + 524288 = 1572864 bytes, and divided by 1048576 that is 1.5.
  EXPECT_DOUBLE_EQ(bundles.GetDownloadSize(), 1.5);
  EXPECT_EQ(bundles.GetDownloadSizeToString(), "1.50");
  // Drops the made-up downloads, which would otherwise stay in the singleton after this test.
  bundles.DisposePacket();

  std::string error;
  auto bundle = platform::BundleArchive::OpenMemory(*platform::BundleArchiveWriter().Finish(error),
                                                    "empty", error);
  bundles.AddLoadedBundle("dlc", bundle);
  EXPECT_TRUE(bundles.HasBundle(kBUNDLE_NAME::DLC));
  EXPECT_FALSE(bundles.HasBundle(kBUNDLE_NAME::Shop));
}

TEST_F(Delivery, ErrorsReportOnceAndLaterResultsReportNothing) {
  ContentServer server(work_);  // nothing to serve
  std::vector<Result> results;
  auto& bundles = BundleManager::Instance();
  bundles.Initialization(server.BaseUrl() + "AOS/9/", 9);
  bundles.ReqBundleDataFromServer("BundleData.json", [&](Result r) { results.push_back(r); });
  ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
  EXPECT_EQ(results, std::vector<Result>{Result::Error});
  // The action is gone once the error is out, so a late result has nobody to call. The next
  // request sets a new one.
  EXPECT_FALSE(bundles.HasResultAction());

  // A bundle list that points outside the cache is refused.
  fs::create_directories(work_ / "AOS/9");
  // The server does find this list, and its hash is 32 hex digits, so the climbing name is the
  // part that stands out. The address set above still applies.
  std::ofstream(work_ / "AOS/9/BundleData.json")
      << R"({"MANIFEST_NAME": "../../etc", "HASH": "00112233445566778899aabbccddeeff"})";
  results.clear();
  bundles.ReqBundleDataFromServer("BundleData.json", [&](Result r) { results.push_back(r); });
  ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
  EXPECT_EQ(results, std::vector<Result>{Result::Error});
}

TEST_F(Delivery, DownloadQueueTellsTheIndicatorAroundEachRunAndKeepsItForTextPackets) {
  ContentServer server(work_);
  fs::create_directories(work_);
  std::ofstream(work_ / "a.txt") << "alpha";
  std::vector<bool> connected;
  auto& queue = DownloadManager::Instance();
  queue.SetOnConnected([&](bool c) { connected.push_back(c); });
  std::vector<std::string> order;
  // The missing file sits in the middle to show that a failed packet reports its error and the
  // queue goes on to the next.
  for (const char* name : {"a.txt", "missing.txt", "a.txt"}) {
    auto packet = std::make_shared<Tirvex::WWWGetPacket>();
    packet->SetPath(server.BaseUrl() + name);
    packet->AddHeader("X-Test", "1");
    // The name is captured by value because the loop variable is gone by the time the callback
    // runs.
    packet->SetResultCallback([&order, name](const std::string& error, const std::string& text) {
      order.push_back(std::string(name) + ":" + (error.empty() ? text : "error"));
    });
    queue.AddPacket(packet);
  }
  ASSERT_TRUE(StepUntil([&] { return order.size() == 3; }));
  // The indicator's closing false may come after the last result, so one more step is made before
  // comparing.
  host_.Step(1);
  EXPECT_EQ(order, (std::vector<std::string>{"a.txt:alpha", "missing.txt:error", "a.txt:alpha"}));
  EXPECT_EQ(connected, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(server.MaxInFlight(), 1);

  connected.clear();
  auto text = std::make_shared<Tirvex::DownloadTextPacket>();
  text->SetPath(server.BaseUrl() + "a.txt");
  text->SetDoNotHideProgress(true);
  bool done = false;
  text->SetResultCallback([&](const std::string&, const std::string&) { done = true; });
  queue.AddPacket(text);
  // Waiting for the empty queue as well shows that the missing false is the flag's effect and not
  // just early; DisposeObject then sends it.
  ASSERT_TRUE(StepUntil([&] { return done && queue.QueuedCount() == 0; }));
  EXPECT_EQ(connected, std::vector<bool>{true});
  queue.DisposeObject();
  EXPECT_EQ(connected, (std::vector<bool>{true, false}));
}

TEST_F(Delivery, PacketQueueRunsThreeInTurnAndPostsOnlyWithAForm) {
  httplib::Server server;
  std::vector<std::string> seen;
  std::mutex mutex;
  auto record = [&](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex);
    seen.push_back(request.method + " " + request.path + " " + request.get_header_value("X-Key") +
                   " [" + request.body + "]");
    response.set_content("ok:" + request.path, "text/plain");
  };
  server.Get(".*", record);
  server.Post(".*", record);
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::string base = "http://127.0.0.1:" + std::to_string(port);

  std::vector<bool> connected;
  // The event is reached through the class, not this queue object, and the handler refers to a
  // local vector, so it must be removed before the test returns; the id is for that.
  auto id = PacketManager::OnConnect().Add([&](bool c) { connected.push_back(c); });
  std::vector<std::string> results;
  auto& queue = PacketManager::Instance();
  auto get = std::make_shared<Tirvex::TextPacket>();
  get->SetPath(base + "/get");
  auto headersOnly = std::make_shared<Tirvex::TextPacket>();
  headersOnly->SetPath(base + "/headers");
  // A header alone turns this packet into a POST with an empty body.
  headersOnly->AddHeader("X-Key", "k");
  auto bytes = std::make_shared<Tirvex::BytesPacket>();
  bytes->SetPath(base + "/form");
  bytes->AddParameter("a", "1 2");
  for (auto* text : {get.get(), headersOnly.get()}) {
    text->SetResultCallback(
        [&](const std::string& e, const std::string& t) { results.push_back(e.empty() ? t : e); });
  }
  bytes->SetResultCallback([&](const std::string& e, std::optional<std::vector<uint8_t>> b) {
    results.push_back(e.empty() && b ? std::string(b->begin(), b->end()) : e);
  });
  queue.AddPacket(get);
  queue.AddPacket(headersOnly);
  queue.AddPacket(bytes);
  EXPECT_FALSE(get->IsPost());
  EXPECT_TRUE(headersOnly->IsPost());
  ASSERT_TRUE(StepUntil([&] { return results.size() == 3 && queue.m_Queue.empty(); }));
  EXPECT_EQ(results, (std::vector<std::string>{"ok:/get", "ok:/headers", "ok:/form"}));
  EXPECT_EQ(connected, (std::vector<bool>{true, true, true, false}));
  // The two spaces after /get and /form surround an empty X-Key value. By now all three replies
  // are in, so no handler still writes to the list.
  EXPECT_EQ(seen, (std::vector<std::string>{"GET /get  []", "POST /headers k []",
                                            "POST /form  [a=1+2]"}));
  PacketManager::OnConnect().Remove(id);
  queue.DisposeObject();
  // The thread uses the server on this stack frame, so it is stopped and joined before either goes
  // out of scope.
  server.stop();
  thread.join();
}

TEST(Video, PlaysAClipFrameByFrameToItsEndAndAMissingClipIsFinishedAtOnce) {
  fs::path clip =
      fs::temp_directory_path() / ("ombrelune-clip-" + std::to_string(::getpid()) + ".mkv");
  std::string error;
  ASSERT_TRUE(platform::WriteTestClip(clip.string(), 64, 48, 30, 30, true, error)) << error;
  platform::FfmpegVideoPlayer player;
  ASSERT_TRUE(player.Open(clip.string()));
  ASSERT_NE(player.Frame(), nullptr);
  EXPECT_EQ(player.Frame()->Width(), 64);
  EXPECT_EQ(player.Frame()->Height(), 48);
  EXPECT_NEAR(player.Duration(), 1.0, 0.1);
  player.Play();
  EXPECT_FALSE(player.Finished());
  auto first = player.Frame();
  player.Advance(0.5);
  EXPECT_NE(player.Frame(), first);
  int shown = player.FramesShown();
  EXPECT_GE(shown, 2);
  EXPECT_FALSE(player.Finished());
  // The clip has 30 frames at 30 a second, so half a second is left here. 40 steps of 1/30 second
  // are about 1.33 seconds, more than enough, and the cap ends the loop if the player never
  // finishes.
  for (int i = 0; i < 40 && !player.Finished(); ++i) player.Advance(1.0 / 30);
  EXPECT_TRUE(player.Finished());
  EXPECT_GT(player.FramesShown(), shown);
  fs::remove(clip);

  platform::FfmpegVideoPlayer missing;
  EXPECT_FALSE(missing.Open("/nonexistent/Intro.mkv"));
  // Code that waits for the end of a clip can go on at once, without Play having been called.
  EXPECT_TRUE(missing.Finished());
  EXPECT_EQ(missing.Frame(), nullptr);
}

}  // namespace
