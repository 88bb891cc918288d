// The frame tick, focus handling, the main-thread queue, back-key dispatch, the registry and
// pools, on the headless host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frame/Engine.h"
#include "frame/EventManager.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "platform/Resources.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Template.h"

namespace {

using Tirvex::GameManager;

// Checks the frame singletons (game manager, event queue, pools) on a headless host whose frames
// run when a test calls Step. The fixture writes small JSON templates to a temporary resource
// directory, registers a factory for each behaviour, then attaches and starts the host before
// initialising the game manager. Focus changes made on the host reach the game manager through the
// application object handed to Start. Because the managers outlive a single test, teardown empties
// the scene, detaches the host and restores the resource directories.
class Idle : public platform::Application {
 public:
  void OnFocus(bool focused) override { GameManager::Instance().OnApplicationFocus(focused); }
};

// A layer whose depth comes from its template and that records its back-key calls.
class ProbeLayer : public Tirvex::TxLayer {
 public:
  void Initialization() override {
    TxLayer::Initialization();
    // Opts the layer in to back-key dispatch; set after the base call so that the base cannot
    // overwrite it.
    EscapeEvent = true;
  }
  void OnEscapeEvent() override { ++escapes; }
  int escapes = 0;
};
// Separate types because the registry finds layers by type, so each can be registered once.
class ProbeA : public ProbeLayer {};
class ProbeB : public ProbeLayer {};
class ProbeC : public ProbeLayer {};
class Slot : public Tirvex::TxObject {};

class FrameCore : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id plus test name keeps parallel runs from sharing a directory.
    dir_ = std::filesystem::temp_directory_path() /
           ("ombrelune-frame-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "Prefabs/Test");
    saved_ = platform::Resources::Instance().ResourceDirs();
    platform::Resources::Instance().SetResourceDirs({dir_});
    // A and B tie at depth 10 so that registration order must decide between them; C lies below at
    // 5.
    WriteLayer("ProbeA", 10);
    WriteLayer("ProbeB", 10);
    WriteLayer("ProbeC", 5);
    WriteFile("Prefabs/Test/Slot.json", R"({"name": "Slot", "behaviour": "Slot"})");
    // The registered names must match the "screen" or "behaviour" values in the templates.
    ui::Factory::Register("ProbeA", [] { return std::make_unique<ProbeA>(); });
    ui::Factory::Register("ProbeB", [] { return std::make_unique<ProbeB>(); });
    ui::Factory::Register("ProbeC", [] { return std::make_unique<ProbeC>(); });
    ui::Factory::Register("Slot", [] { return std::make_unique<Slot>(); });
    Tirvex::SetHost(&host_);
    host_.Start(app_);
    GameManager::Instance().Initialization();
  }
  void TearDown() override {
    // Objects are destroyed and flushed while the host is still set, since their teardown may use
    // it.
    host_.Scene().Root().DestroyChildren();
    host_.Scene().FlushDestroyed();
    Tirvex::SetHost(nullptr);
    platform::Resources::Instance().SetResourceDirs(saved_);
    std::filesystem::remove_all(dir_);
  }
  void WriteFile(const std::string& rel, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // template is loaded.
    std::ofstream(dir_ / rel) << text;
  }
  void WriteLayer(const std::string& name, int depth) {
    WriteFile("Prefabs/Test/" + name + ".json",
              "{\"screen\": \"" + name + "\", \"root\": {\"name\": \"" + name +
                  "\", \"panel\": {\"depth\": " + std::to_string(depth) + "}}}");
  }

  std::filesystem::path dir_;
  std::vector<std::filesystem::path> saved_;
  platform::HeadlessHost host_;
  Idle app_;
};

TEST_F(FrameCore, EventQueueRunsOneCallbackEverySecondFrame) {
  auto& events = Tirvex::EventManager::Instance();
  std::vector<uint64_t> ranAt;
  for (int i = 0; i < 3; ++i) events.AddEvent([&] { ranAt.push_back(host_.Time().frameCount); });
  uint64_t start = host_.Time().frameCount;
  // The seventh step shows that nothing more runs once the queue is empty.
  host_.Step(7);
  EXPECT_EQ(ranAt, (std::vector<uint64_t>{start + 2, start + 4, start + 6}));

  // Filled from a worker thread: still runs on the main thread, on its second update.
  ranAt.clear();
  // Joining before the next step guarantees that the event is queued and that no other thread
  // touches ranAt.
  std::thread([&] { events.AddEvent([&] { ranAt.push_back(host_.Time().frameCount); }); }).join();
  uint64_t queuedAt = host_.Time().frameCount;
  host_.Step(1);
  EXPECT_TRUE(ranAt.empty());
  host_.Step(1);
  EXPECT_EQ(ranAt, (std::vector<uint64_t>{queuedAt + 2}));
}

TEST_F(FrameCore, FocusLossAddsTheTimeAwayToTheTick) {
  auto& gm = GameManager::Instance();
  // 60 frames of 1/60 s make one second.
  host_.Step(60);
  float before = gm.GetTick();
  EXPECT_NEAR(before, 1.0f, 1e-3);
  std::vector<bool> heard;
  gm.AddApplicationFocusEvent([&](bool f) { heard.push_back(f); });
  host_.SetFocus(false);
  host_.AdvanceRealTime(30);  // frames stop while the game is in the background
  host_.SetFocus(true);
  EXPECT_NEAR(gm.GetTick() - before, 30.0f, 1e-2);
  host_.Step(1);  // the first frame back is an ordinary frame
  // One frame is about 0.0167 s, more than the 0.01 tolerance, so a lost or doubled frame would
  // fail here.
  EXPECT_NEAR(gm.GetTick() - before, 30.0f + 1 / 60.f, 1e-2);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  // A listener removing itself while being called is safe.
  GameManager::ListenerId self = 0;
  // Captured by reference, so the listener reads the id assigned after registration, not the
  // initial 0.
  self = gm.AddApplicationFocusEvent([&](bool) { gm.RemoveApplicationFocusEvent(self); });
  host_.SetFocus(false);
  host_.SetFocus(true);
}

TEST_F(FrameCore, BackKeyGoesToTheDeepestEscapeLayerFirstInRegistryOrder) {
  auto& gm = GameManager::Instance();
  // C is pushed first, so registration order alone would pick it; depth 10 beats 5.
  gm.Push<ProbeC>("Prefabs/Test/ProbeC");
  gm.Push<ProbeA>("Prefabs/Test/ProbeA");
  gm.Push<ProbeB>("Prefabs/Test/ProbeB");  // same depth as A, registered later
  host_.PressKey(platform::Key::Back);
  host_.Step(1);
  EXPECT_EQ(gm.GetObject<ProbeA>()->escapes, 1);
  EXPECT_EQ(gm.GetObject<ProbeB>()->escapes, 0);
  EXPECT_EQ(gm.GetObject<ProbeC>()->escapes, 0);
  EXPECT_TRUE(gm.IsTop<ProbeA>());

  // A hidden layer no longer takes the key, so it passes to B.
  gm.Hide<ProbeA>();
  host_.PressKey(platform::Key::Back);
  host_.Step(1);
  EXPECT_EQ(gm.GetObject<ProbeB>()->escapes, 1);
}

TEST_F(FrameCore, RegistryPushesOncePopsWithDisposeWhileRegisteredAndClearTearsDown) {
  auto& gm = GameManager::Instance();
  int callbacks = 0;
  gm.Push<ProbeA>([&](ProbeA*) { ++callbacks; }, "Prefabs/Test/ProbeA");
  // The type is already registered, so this push is ignored and its callback never runs.
  gm.Push<ProbeA>([&](ProbeA*) { ++callbacks; }, "Prefabs/Test/ProbeA");
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(gm.Registry().size(), 1u);

  // A missing template registers nothing and calls nothing back.
  gm.Push<ProbeB>([&](ProbeB*) { ++callbacks; }, "Prefabs/Test/Missing");
  EXPECT_FALSE(gm.HasKey<ProbeB>());
  EXPECT_EQ(callbacks, 1);

  bool registeredDuringDispose = false;
  gm.Push<ProbeC>("Prefabs/Test/ProbeC", [&] {
    registeredDuringDispose = gm.HasKey<ProbeC>();
    gm.Push<ProbeC>("Prefabs/Test/ProbeC");  // cannot re-open itself from its dispose action
  });
  // Pop runs the dispose action before unregistering, which is why the nested push finds the type
  // taken and does nothing.
  gm.Pop<ProbeC>();
  EXPECT_TRUE(registeredDuringDispose);
  EXPECT_FALSE(gm.HasKey<ProbeC>());

  bool done = false;
  gm.Clear([&] { done = true; });
  EXPECT_TRUE(gm.HasKey<ProbeA>());  // torn down on the next frame
  host_.Step(1);
  EXPECT_TRUE(done);
  EXPECT_TRUE(gm.Registry().empty());
}

TEST_F(FrameCore, PoolGrowsByOneOnlyWhenEmpty) {
  auto& pools = Tirvex::PoolManager::Instance();
  // Without a pool Pop gives null, whereas an existing but empty pool builds a new object.
  EXPECT_EQ(pools.Pop<Slot>(), nullptr);  // no pool yet
  pools.Create<Slot>("Prefabs/Test/Slot", 2);
  pools.Create<Slot>("Prefabs/Test/Slot", 5);  // an existing pool is left unchanged
  EXPECT_EQ(pools.IdleCount<Slot>(), 2u);
  Slot* a = pools.Pop<Slot>();
  Slot* b = pools.Pop<Slot>();
  Slot* c = pools.Pop<Slot>();  // empty: one more is built
  ASSERT_TRUE(a && b && c);
  EXPECT_FALSE(c->GetNode()->ActiveSelf());  // stays inactive until shown
  // The extra object is kept too, so a pool created with 2 now holds 3.
  pools.Push<Slot>({a, b, c});
  EXPECT_EQ(pools.IdleCount<Slot>(), 3u);
  // Clear drops the pool itself, not just its idle objects.
  pools.Clear();
  EXPECT_FALSE(pools.HasType<Slot>());
}

}  // namespace
