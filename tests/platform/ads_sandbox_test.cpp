// The sandbox advertisement network and the advertisement manager over it, on the headless
// host's stepped clock: every outcome the settings can choose, the removal of advertisements,
// the banner's visibility, and the busy indicator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/ConnectionListeners.h"
#include "frame/Engine.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sandbox/SandboxAds.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "services/AppLovinManager.h"

namespace {

using kSTATE = AppLovinManager::kSTATE;

// Adds nothing of its own, so stepping the host advances just the advertisements and the scene.
class Idle : public platform::Application {};

// Runs the process-wide manager over a sandbox owned by the fixture. Tests set options_ first and
// then call Start, since the sandbox is built from the options at that point.
class SandboxAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tirvex::SetHost(&host_);
    host_.Start(app_);
    // At 60 frames a second, loading takes 30 frames and the countdown 180; the exact step counts
    // in the tests rest on these two values.
    options_.loadSeconds = 0.5f;
    options_.countdownSeconds = 3;
    busyId_ = AppLovinManager::OnConnect().Add([this](bool working) { busy_.push_back(working); });
  }
  void TearDown() override {
    // The listener captures this and sits in a process-wide list, so it is removed before the
    // fixture goes away.
    AppLovinManager::OnConnect().Remove(busyId_);
    // The manager holds only a plain pointer to the sandbox, so it is disposed of before the
    // sandbox is deleted.
    if (AppLovinManager::Exists()) AppLovinManager::Instance().DisposeObject();
    ads_.reset();
    host_.Scene().Root().DestroyChildren();
    host_.Scene().FlushDestroyed();
    Tirvex::SetHost(nullptr);
  }
  // A manager over a sandbox with the options set so far, started.
  AppLovinManager& Start() {
    // A second call destroys the previous sandbox, so a test that starts again must dispose of the
    // manager first.
    ads_ = std::make_unique<platform::SandboxAds>(options_);
    auto& manager = AppLovinManager::Instance();
    manager.SetService(ads_.get());
    manager.Initialization();
    host_.Step(Frames(1.0));  // the first loads finish
    return manager;
  }
  // Adding a half rounds to the nearest frame instead of cutting off: 0.5 seconds gives 30.5 and
  // so 30 frames, 3 seconds gives 180.
  static int Frames(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }
  ui::Node* Overlay() { return host_.Scene().Root().FindDeep("SandboxAdvertisement"); }
  ui::Node* Banner() { return host_.Scene().Root().FindDeep("SandboxBanner"); }

  platform::HeadlessHost host_;
  Idle app_;
  platform::SandboxAdsOptions options_;
  std::unique_ptr<platform::SandboxAds> ads_;
  std::vector<bool> busy_;
  Tirvex::ConnectListeners::Id busyId_ = 0;
};

TEST_F(SandboxAdsTest, RewardedOutcomesReachTheCallerOnceWithTheOverlayGone) {
  struct Case {
    const char* outcome;
    kSTATE expected;
  } cases[] = {{"watched", kSTATE::Rewarded},
               {"closed", kSTATE::Cancel},
               {"notFilled", kSTATE::NotLoaded},
               {"displayFailed", kSTATE::NotLoaded}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcome);
    options_.rewarded = c.outcome;
    auto& manager = Start();
    // Forgets changes from starting up and from earlier passes, so the list holds those of this
    // request alone.
    busy_.clear();
    std::vector<kSTATE> results;
    manager.ShowRewardedVideo([&](kSTATE s) { results.push_back(s); });
    ASSERT_FALSE(busy_.empty());
    EXPECT_TRUE(busy_.front());  // a failed display may already have ended it
    // Five seconds cover the three-second countdown with room to spare, so a second, unwanted
    // callback would also show up.
    host_.Step(Frames(5));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], c.expected);
    // The busy indicator goes on once and off once for every outcome, including those where no
    // advertisement appears.
    EXPECT_EQ(busy_, (std::vector<bool>{true, false}));
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(ads_->IsFullScreenShowing());
    manager.DisposeObject();
  }
}

TEST_F(SandboxAdsTest, CountdownRunsOnTheSteppedClockAndLoadCallbackOnlyWhenReady) {
  auto& manager = Start();  // the rewarded unit has loaded by now
  std::vector<kSTATE> results;
  int loads = 0;
  manager.ShowRewardedVideo([&](kSTATE s) { results.push_back(s); }, [&] { ++loads; });
  // The unit is ready, so the load callback runs inside the call, before any frame is stepped.
  EXPECT_EQ(loads, 1);
  ASSERT_NE(Overlay(), nullptr);
  auto* countdown = Overlay()->Find("Countdown")->GetComponent<ui::Label>();
  EXPECT_EQ(countdown->Text(), "Reward in 3");
  // Stops after 179 of 180 frames. The label still reads 1, because it rounds the remaining time
  // up and never shows 0 while waiting.
  host_.Step(Frames(3) - 1);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(countdown->Text(), "Reward in 1");
  host_.Step(1);
  EXPECT_EQ(results, std::vector<kSTATE>{kSTATE::Rewarded});
  EXPECT_EQ(manager.Impressions(), std::vector<std::string>{"RV_Impression"});

  // Asked again before the next ad has loaded: it loads, then shows, without the load callback.
  manager.ShowRewardedVideo([&](kSTATE s) { results.push_back(s); }, [&] { ++loads; });
  // Thirty frames are just the load time, so the waiting request must show its advertisement as
  // soon as the load ends.
  host_.Step(Frames(0.5));
  EXPECT_TRUE(ads_->IsFullScreenShowing());
  // The viewer closes it early.
  ads_->CloseAd();
  // Closing before the countdown ends gives Cancel instead of the reward.
  EXPECT_EQ(results.back(), kSTATE::Cancel);
  EXPECT_EQ(loads, 1);
}

TEST_F(SandboxAdsTest, InterstitialClosesForEveryOutcome) {
  for (const char* outcome : {"shown", "closed", "notFilled", "displayFailed"}) {
    SCOPED_TRACE(outcome);
    options_.interstitial = outcome;
    auto& manager = Start();
    int closes = 0;
    manager.ShowInterstitial([&] { ++closes; });
    host_.Step(Frames(5));
    // Exactly one close callback arrives even when nothing was filled or shown, so callers may
    // continue their flow from it.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Overlay(), nullptr);
    manager.DisposeObject();
  }
}

TEST_F(SandboxAdsTest, WithoutAdvertisementsEverythingAnswersAtOnceAndNoBannerShows) {
  auto& manager = Start();
  // Switched on after the first loads, so advertisements that are ready must be held back as well.
  manager.SetAdsIgnore(true);
  std::vector<kSTATE> results;
  int closes = 0;
  manager.ShowRewardedVideo([&](kSTATE s) { results.push_back(s); });
  manager.ShowInterstitial([&] { ++closes; });
  // The reward is granted without an advertisement, and no frame has been stepped, so both answers
  // come within the calls.
  EXPECT_EQ(results, std::vector<kSTATE>{kSTATE::Rewarded});
  EXPECT_EQ(closes, 1);
  manager.ShowBanner();
  host_.Step(Frames(1));
  EXPECT_FALSE(ads_->IsBannerShowing());
  EXPECT_FALSE(ads_->IsFullScreenShowing());
  EXPECT_TRUE(busy_.empty());
}

TEST_F(SandboxAdsTest, BannerHiddenBeforeTheServiceStartsStaysHiddenUntilShown) {
  // Sets things up by hand instead of through Start, because HideBanner has to be called before
  // Initialization.
  ads_ = std::make_unique<platform::SandboxAds>(options_);
  auto& manager = AppLovinManager::Instance();
  manager.SetService(ads_.get());
  manager.HideBanner();  // not initialised yet: nothing happens
  EXPECT_FALSE(manager.m_IsShowBanner);
  manager.Initialization();
  host_.Step(Frames(1));
  // Starting the service must not bring the banner up by itself; it waits for ShowBanner.
  EXPECT_FALSE(ads_->IsBannerShowing());
  manager.ShowBanner();
  host_.Step(1);
  EXPECT_TRUE(ads_->IsBannerShowing());
  ASSERT_NE(Banner(), nullptr);
  EXPECT_TRUE(Banner()->ActiveInHierarchy());
  // The strip sits at the bottom edge of the screen.
  EXPECT_FLOAT_EQ(Banner()->position.y, -host_.Scene().UiSize().y / 2 + 50);
  manager.HideBanner();
  // Hiding switches the node off but leaves it in the tree, so it can still be found here.
  EXPECT_FALSE(Banner()->ActiveInHierarchy());
}

TEST_F(SandboxAdsTest, ServiceThatCannotStartReportsNotLoaded) {
  // The sandbox refuses to start, so both requests are answered at once. Unlike with
  // advertisements removed, the rewarded one gives NotLoaded, and the busy indicator never comes
  // on.
  options_.initialize = false;
  auto& manager = Start();
  std::vector<kSTATE> results;
  int closes = 0;
  manager.ShowRewardedVideo([&](kSTATE s) { results.push_back(s); });
  manager.ShowInterstitial([&] { ++closes; });
  EXPECT_EQ(results, std::vector<kSTATE>{kSTATE::NotLoaded});
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(busy_.empty());
}

}  // namespace
