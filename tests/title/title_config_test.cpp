// The settings screen from the title: what it allows before and after sign-in, sign-out back to
// the sign-in buttons, the account deletion asked twice (a new guest gets a new identifier), the
// music switched off at once and after a restart, and play time across a restart.
#include <gtest/gtest.h>

#include <string>

#include "TitleSession.h"
#include "frame/GameManager.h"
#include "frame/PreferenceManager.h"
#include "frame/UIPopup.h"
#include "lobby/UITitle.h"
#include "platform/Analytics.h"
#include "platform/Settings.h"
#include "platform/sandbox/SandboxAds.h"
#include "platform/sandbox/SandboxAnalytics.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "server/FirebaseManager.h"
#include "services/AppEventManager.h"
#include "story/SoundManager.h"
#include "story/UIConfig.h"

namespace {

using namespace title_test;

// Plays the game in a Session over the fixture's own backend store, taps through the settings
// screen, and reads the outcome from the game's and the sandbox services' singletons. Tests of
// what survives a restart close the first Session in an inner block, call Restart() to drop the
// loaded preferences, then start a second Session over the same data folder. The screen and its
// popups change only as frames are stepped, so taps are followed by settling or waiting.
class TitleConfig : public TitleFixture {};

// Goes by the look: a button counts as enabled when its sprite is "button_accent". One that is not
// found reads as not enabled, and one that is found must carry a Sprite.
bool Enabled(UIConfig* config, const std::string& button) {
  ui::Node* node = config->GetNode()->Find("Frame/Default/Buttons/" + button);
  return node && node->GetComponent<ui::Sprite>()->SpriteName() == "button_accent";
}

// Needs the title's buttons on screen, so call it after ReachSignIn(). It returns null when the
// screen is not up, and callers assert on that; ASSERT macros cannot be used here because the
// function returns a value.
UIConfig* OpenFromTitle(Session& s) {
  s.Tap(Title()->GetNode()->Find("Buttons/Config"));
  EXPECT_TRUE(s.StepUntil([] { return Showing<UIConfig>() != nullptr; }, 10));
  s.Settle(5);
  return Showing<UIConfig>();
}

// Confirms the popup that is up now, then waits for it to go.
void Confirm(Session& s) {
  // The popup may open some frames after the tap that asked for it. A failed assertion leaves only
  // this helper, and the test itself goes on.
  ASSERT_TRUE(s.StepUntil([] { return Showing<UIPopup>() != nullptr; }, 10));
  s.Settle(5);
  s.Tap(Showing<UIPopup>()->GetNode()->Find("Frame/Confirm"));
  s.Settle(5);
}

TEST_F(TitleConfig, BeforeSignInResetAndDeletionDoNothing) {
  Session s;
  ASSERT_TRUE(s.ReachSignIn());
  UIConfig* config = OpenFromTitle(s);
  ASSERT_NE(config, nullptr);
  EXPECT_FALSE(Enabled(config, "Reset"));
  EXPECT_FALSE(Enabled(config, "DropAccount"));
  EXPECT_FALSE(Enabled(config, "SignOut"));
  EXPECT_FALSE(Enabled(config, "RestoreAccount")) << "a guest or a new player restores nothing";
  // The look alone does not show that the button is inert, so it is tapped as well: no question
  // may open and the settings must stay up.
  s.Tap(config->GetNode()->Find("Frame/Default/Buttons/DropAccount"));
  s.Settle(5);
  EXPECT_EQ(Showing<UIPopup>(), nullptr);
  EXPECT_NE(Showing<UIConfig>(), nullptr);
}

TEST_F(TitleConfig, SignOutReturnsToTheSignInButtons) {
  Session s;
  ASSERT_TRUE(s.ReachSignIn());
  s.SignInAsGuest();
  s.Settle();
  // Signing in can end with the notices up, so the screen is opened directly and not through the
  // title's button.
  UIConfig::Open();
  s.Settle(5);
  UIConfig* config = Showing<UIConfig>();
  ASSERT_NE(config, nullptr);
  ASSERT_TRUE(Enabled(config, "SignOut"));
  s.Tap(config->GetNode()->Find("Frame/Default/Buttons/SignOut"));
  Confirm(s);
  ASSERT_TRUE(s.ReachSignIn());
  // ReachSignIn() also succeeds on the notices or the start prompt, so the sign-in buttons are
  // checked for separately.
  EXPECT_TRUE(Title()->IsChoosingSignIn());
  EXPECT_FALSE(DataManager::Instance().GetConfigData().AUTO_LOGIN);
  EXPECT_TRUE(FirebaseManager::Instance().UserId().empty());
}

TEST_F(TitleConfig, DeletionIsAskedTwiceAndTheNextGuestIsANewPlayer) {
  Session s;
  ASSERT_TRUE(s.ReachSignIn());
  s.SignInAsGuest();
  const std::string before = FirebaseManager::Instance().UserId();
  s.Settle();
  // Past the title, as after "Touch to start".
  Tirvex::GameManager::Instance().Pop<UITitle>();
  UIConfig::Open();
  s.Settle(5);
  UIConfig* config = Showing<UIConfig>();
  ASSERT_NE(config, nullptr);
  ASSERT_TRUE(Enabled(config, "DropAccount"));
  s.Tap(config->GetNode()->Find("Frame/Default/Buttons/DropAccount"));
  // The frames Confirm steps after its tap give the first popup time to go before the next call
  // looks for the second question.
  Confirm(s);
  // The second question; confirming it deletes the account.
  Confirm(s);
  ASSERT_TRUE(s.ReachSignIn());
  ASSERT_TRUE(Title()->IsChoosingSignIn());
  s.SignInAsGuest();
  EXPECT_NE(FirebaseManager::Instance().UserId(), before);
  // An empty identifier would also differ from the old one, so the check above is not enough
  // alone.
  EXPECT_FALSE(FirebaseManager::Instance().UserId().empty());
}

TEST_F(TitleConfig, MusicOffAtOnceAndAfterARestart) {
  {
    Session s;
    ASSERT_TRUE(s.ReachSignIn());
    UIConfig* config = OpenFromTitle(s);
    ASSERT_NE(config, nullptr);
    config->OnChangeBGMVolume(0);
    // No frame is stepped after the change, which is what makes it "at once".
    EXPECT_EQ(Tirvex::SoundManager::Instance().GetBGMVolume(), 0);
    s.Tap(config->GetNode()->Find("Frame/Close"));
    s.Settle(5);
  }
  Restart();
  Session s;
  ASSERT_TRUE(s.ReachSignIn());
  EXPECT_EQ(DataManager::Instance().GetConfigData().VOLUME_BGM, 0);
  // The line above shows that the setting was stored, this one that start-up applies it to the
  // sound manager.
  EXPECT_EQ(Tirvex::SoundManager::Instance().GetBGMVolume(), 0);
}

TEST_F(TitleConfig, PlayTimeNeverGoesBackAcrossARestart) {
  double before = 0;
  {
    Session s;
    ASSERT_TRUE(s.ReachSignIn());
    s.Settle(120);
    // Focus is taken away before the reading so that the total stands still. It is compared with
    // itself 120 frames later, hence the exact equality, and then with the next run's total.
    AppEventManager::Instance().OnApplicationFocus(false);
    before = AppEventManager::Instance().GetPlayTime();
    EXPECT_GT(before, 0);
    // In the background nothing counts.
    s.Settle(120);
    EXPECT_EQ(AppEventManager::Instance().GetPlayTime(), before);
    AppEventManager::Instance().OnApplicationFocus(true);
  }
  Restart();
  Session s;
  ASSERT_TRUE(s.ReachSignIn());
  AppEventManager::Instance().OnApplicationFocus(false);
  EXPECT_GE(AppEventManager::Instance().GetPlayTime(), before);
  // The stored text must have kept up too, not only the total in memory. std::stod throws on an
  // empty string, so a value that was never saved also fails the test.
  EXPECT_GE(
      std::stod(Tirvex::PreferenceManager::Instance().LoadString(AppEventManager::kPLAY_TIME_KEY)),
      before);
}

TEST_F(TitleConfig, TheConsentFormsAnswerReachesAdsAttributionAndAnalytics) {
  for (bool allow : {false, true}) {
    SCOPED_TRACE(allow ? "allowed" : "refused");
    // Each answer gets a data folder of its own, so what the refusing pass stored cannot decide
    // the allowing one. Both passes share one backend store.
    UseDevice(allow ? "allowing" : "refusing");
    auto& settings = platform::Settings::Instance();
    settings.Set("consent.formRequired", true);
    settings.Set("consent.formAnswer", allow ? "allow" : "deny");
    {
      Session s;
      ASSERT_TRUE(s.ReachSignIn());
      s.SignInAsGuest();
      // The casts give null when a service is not the sandbox one, which the assertions below
      // catch before its state is read.
      auto* ads = dynamic_cast<platform::SandboxAds*>(&platform::AdService());
      auto* analytics = dynamic_cast<platform::SandboxAnalytics*>(platform::AnalyticsService());
      ASSERT_NE(ads, nullptr);
      ASSERT_NE(analytics, nullptr);
      // The flags run in opposite senses: for a refusal, consent and analytics storage must be
      // false while do-not-sell and limited attribution are true.
      EXPECT_EQ(DataManager::Instance().GetConfigData().IS_PERSONAL_AD, allow);
      EXPECT_EQ(ads->HasConsent(), allow);
      EXPECT_EQ(ads->IsDoNotSell(), !allow);
      EXPECT_EQ(analytics->AnalyticsStorageGranted(), allow);
      EXPECT_EQ(analytics->IsAttributionLimited(), !allow);
      EXPECT_EQ(AppEventManager::Instance().IsConsent(), allow) << "social events follow";
    }
    // TearDown resets only the Google sign-in answer, so the form settings are put back here, once
    // the Session has ended.
    settings.Set("consent.formRequired", false);
    settings.Set("consent.formAnswer", "ask");
  }
}

TEST_F(TitleConfig, ThePlayersRefusalOutlastsTheNextConsentCheck) {
  {
    Session s;
    ASSERT_TRUE(s.ReachSignIn());
    // The run must start with consent given; otherwise the false read after the tap would prove
    // nothing.
    ASSERT_TRUE(DataManager::Instance().GetConfigData().IS_PERSONAL_AD);
    UIConfig* config = OpenFromTitle(s);
    ASSERT_NE(config, nullptr);
    s.Tap(config->GetNode()->Find("Frame/TabPrivacy"));
    s.Tap(config->GetNode()->Find("Frame/Privacy/PersonalAd"));  // off needs no question
    s.Settle(5);
    EXPECT_EQ(Showing<UIPopup>(), nullptr);
    EXPECT_FALSE(DataManager::Instance().GetConfigData().IS_PERSONAL_AD);
    EXPECT_TRUE(DataManager::Instance().GetConfigData().IS_DO_NOT_SELL);
    EXPECT_FALSE(AppEventManager::Instance().IsConsent());
  }
  Restart();
  Session s;
  ASSERT_TRUE(s.ReachSignIn());
  // The consent service allows it; the player said no.
  EXPECT_FALSE(DataManager::Instance().GetConfigData().IS_PERSONAL_AD);
  UIConfig* config = OpenFromTitle(s);
  ASSERT_NE(config, nullptr);
  // The same switch is now turned the other way: a stored refusal outlasts the restart, yet the
  // player can still lift it.
  s.Tap(config->GetNode()->Find("Frame/TabPrivacy"));
  s.Tap(config->GetNode()->Find("Frame/Privacy/PersonalAd"));
  Confirm(s);  // on asks first
  EXPECT_TRUE(DataManager::Instance().GetConfigData().IS_PERSONAL_AD);
  EXPECT_TRUE(AppEventManager::Instance().IsConsent());
}

}  // namespace
