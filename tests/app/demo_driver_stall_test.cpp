// The unattended driver's stall limit: frames without progress count while nothing is in
// flight; a wait for a download or a server call counts in real time, and on the headless host
// each of its frames waits for a worker's answer instead of spinning.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

#include "app/DemoDriver.h"
#include "frame/Engine.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;
using Result = app::DemoDriver::Result;

class DemoDriverStall : public ::testing::Test {
 protected:
  DemoDriverStall() { Tirvex::SetHost(&host); }
  ~DemoDriverStall() override {
    host.Scene().Root().DestroyChildren();
    host.Scene().FlushDestroyed();
    Tirvex::SetHost(nullptr);
  }

  platform::HeadlessHost host;
};

TEST_F(DemoDriverStall, FramesWaitingForWorkInFlightDoNotCountTheIdleOnesDo) {
  std::atomic<bool> inFlight{true};
  app::DemoOptions options;
  options.stallFrames = 60;  // a second of real time while work is in flight
  options.workInFlight = [&] { return inFlight.load(); };
  app::DemoDriver driver(host, options);
  // A transfer reporting its progress: every frame finds a worker's post waiting.
  for (int frame = 0; frame < 600; ++frame) {
    host.Post([] {});
    driver.OnFrame();
    host.RunPosted();
  }
  EXPECT_EQ(driver.GetResult(), Result::Running) << driver.Why();
  inFlight = false;
  int frames = 0;
  while (driver.GetResult() == Result::Running && frames < 600) {
    driver.OnFrame();
    ++frames;
  }
  EXPECT_EQ(driver.GetResult(), Result::Stalled);
  EXPECT_EQ(frames, 60);
  EXPECT_NE(driver.Why().find("no progress for 60 frames"), std::string::npos) << driver.Why();
}

TEST_F(DemoDriverStall, AWaitWithoutAnAnswerStallsAfterTheLimitInRealTime) {
  app::DemoOptions options;
  options.stallFrames = 12;  // 0.2 s of real time
  options.workInFlight = [] { return true; };
  app::DemoDriver driver(host, options);
  const auto start = Clock::now();
  int frames = 0;
  while (driver.GetResult() == Result::Running && frames < 6000) {
    driver.OnFrame();
    ++frames;
  }
  ASSERT_EQ(driver.GetResult(), Result::Stalled);
  EXPECT_NE(driver.Why().find("no answer from a download or a server call"), std::string::npos)
      << driver.Why();
  // Each waiting frame waited (for a post that never came) rather than spinning through the
  // limit in a few milliseconds.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_GT(frames, 1);
  EXPECT_LT(frames, 6000);
}

TEST_F(DemoDriverStall, TheWaitEndsWhenAWorkerPosts) {
  std::latch release(1);
  std::thread worker([&] {
    release.wait();
    host.Post([] {});
  });
  EXPECT_FALSE(host.WaitForPost(0.01)) << "nothing was posted yet";
  const auto start = Clock::now();
  release.count_down();
  EXPECT_TRUE(host.WaitForPost(60));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(30)) << "woken by the post, not the timeout";
  worker.join();
  EXPECT_TRUE(host.WaitForPost(0)) << "what was posted is still waiting for the frame";
  host.RunPosted();
  EXPECT_FALSE(host.WaitForPost(0));
}

}  // namespace
