// Accounts at the title against the backend in the process: a failed record fetch turns the
// automatic sign-in off for the next start, and a restore with the operator's grant brings the
// source's record into this account once.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "TitleSession.h"
#include "backend/Backend.h"
#include "frame/FrameTexts.h"
#include "frame/UINetworkProgress.h"
#include "frame/UIPopup.h"
#include "frame/UIToast.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "server/DataManager.h"
#include "server/FirebaseManager.h"
#include "server/NetworkManager.h"
#include "server/UIRestoreAccount.h"

namespace {

using namespace title_test;

// Another backend platform in front of the test's own: the record fetch reaches the backend
// without its dictionary, which the backend refuses, while `refuseFetch` is set.
class RefusingFetch : public platform::BackendPlatform {
 public:
  // Keeps only a reference, so the wrapped backend must outlive this object.
  explicit RefusingFetch(platform::BackendPlatform& inner) : inner_(inner) {}
  // Atomic, so the test can set the switch and read the count whichever thread CallFunction() runs
  // on.
  std::atomic<bool> refuseFetch{true};
  std::atomic<int> refused{0};

  void CheckAndFixDependencies(std::function<void(bool)> done) override {
    inner_.CheckAndFixDependencies(std::move(done));
  }
  void CallFunction(const std::string& name, const std::string& data,
                    std::function<void(const platform::CallResult&)> done) override {
    // Just this call has its payload replaced; it still goes through, so the refusal is the
    // backend's own answer and reaches `done` the usual way.
    if (name == "onGetAllV2" && refuseFetch) {
      ++refused;
      inner_.CallFunction(name, "null", std::move(done));
      return;
    }
    inner_.CallFunction(name, data, std::move(done));
  }
  void SignIn(platform::SignInProvider provider, const std::string& credential,
              std::function<void(const platform::SignInResult&)> done) override {
    inner_.SignIn(provider, credential, std::move(done));
  }
  void ReloadUser(std::function<void(const platform::SignInResult&)> done) override {
    inner_.ReloadUser(std::move(done));
  }
  void SignOut() override { inner_.SignOut(); }
  std::string UserId() const override { return inner_.UserId(); }
  void SetAnalyticsConsent(bool granted) override { inner_.SetAnalyticsConsent(granted); }
  void LogEvent(const std::string& name,
                const std::map<std::string, std::string>& params) override {
    inner_.LogEvent(name, params);
  }
  void Subscribe(const std::string& topic) override { inner_.Subscribe(topic); }
  void Unsubscribe(const std::string& topic) override { inner_.Unsubscribe(topic); }
  std::string MessagingToken() const override { return inner_.MessagingToken(); }

 private:
  platform::BackendPlatform& inner_;
};

// The match is exact and counts only labels whose node is active in the hierarchy, so text on a
// hidden screen does not satisfy a wait.
bool ShowsText(ui::Node* root, const std::string& text) {
  std::vector<ui::Label*> labels;
  root->GetComponentsInChildren(labels);
  for (ui::Label* label : labels)
    if (label->GetNode()->ActiveInHierarchy() && label->Text() == text) return true;
  return false;
}

// Every label text on the screen, for failure messages.
std::string ScreenTexts(ui::Node* root) {
  std::vector<ui::Label*> labels;
  root->GetComponentsInChildren(labels);
  std::string all;
  for (ui::Label* label : labels)
    if (label->GetNode()->ActiveInHierarchy()) all += "[" + label->Text() + "] ";
  return all;
}

bool Busy() {
  return GameManager::Instance().IsActive<UINetworkProgress>();
}

class TitleAccount : public TitleFixture {};

// Three starts share one data folder and one backend store: a guest sign-in, a start whose record
// fetch is refused, and a start with the backend answering again.
TEST_F(TitleAccount, FailedRecordFetchShowsTheButtonsAndTurnsAutomaticSignInOff) {
  {
    // The block ends this run before Restart() drops the preference store, so the next start has
    // to read what was saved.
    Session s;
    ASSERT_TRUE(s.ReachSignIn());
    s.SignInAsGuest();
    ASSERT_TRUE(DataManager::Instance().GetConfigData().AUTO_LOGIN);
  }
  Restart();
  // Declared outside the session's block so that it outlives the session calling through it.
  RefusingFetch refusing(*backend_);
  platform::SetBackend(&refusing);
  {
    Session s;
    // Waits for the recorded step instead of using ReachSignIn(), which would also return on the
    // notices or the start prompt.
    ASSERT_TRUE(s.StepUntil([&] {
      s.ConfirmPopup();
      return s.Saw("sign-in buttons");
    }));
    // Further frames give a late "signed in" step the chance to appear before its absence is
    // checked.
    s.Settle();
    EXPECT_TRUE(s.Saw("signing in automatically"));
    EXPECT_GE(refusing.refused.load(), 1);
    EXPECT_FALSE(s.Saw("signed in"));
    EXPECT_TRUE(Title()->IsChoosingSignIn());
    EXPECT_FALSE(Busy());
    EXPECT_FALSE(DataManager::Instance().GetConfigData().AUTO_LOGIN);
  }
  // The plain backend has to be back before the next session starts, or its fetch would be refused
  // too.
  platform::SetBackend(backend_.get());
  Restart();
  Session s;
  ASSERT_TRUE(s.ReachSignIn());
  EXPECT_TRUE(Title()->IsChoosingSignIn()) << "the next start waits for a sign-in";
  EXPECT_FALSE(s.Saw("signing in automatically"));
  // The account is still the device's: signing in again fetches it.
  const std::string uid = FirebaseManager::Instance().UserId();
  s.SignInAsGuest();
  // An equal identifier shows that the guest sign-in took up the existing account and did not make
  // a new one.
  EXPECT_EQ(FirebaseManager::Instance().UserId(), uid);
  EXPECT_TRUE(DataManager::Instance().GetConfigData().AUTO_LOGIN);
}

// Two devices use one backend: the first makes the source account and names it, the second makes
// the caller's account and restores into it. The nickname marks whose record is loaded, the user
// identifier whose account is signed in.
TEST_F(TitleAccount, RestoreWithTheOperatorsGrantTakesTheSourceRecordOnce) {
  const std::string kNICK = "Source player";
  std::string source;
  {
    Session s;
    ASSERT_TRUE(s.ReachSignIn());
    s.SignInAsGuest();
    source = FirebaseManager::Instance().UserId();
    bool named = false;
    // The reply sets the flag while StepUntil() runs frames; waiting for it keeps the session
    // alive until the rename is answered.
    NetworkManager::Instance().ReqChangeNick(kNICK, [&] { named = true; });
    ASSERT_TRUE(s.StepUntil([&] { return named; }, 20));
  }

  // A new data folder holds no saved session, so the guest sign-in below yields a different
  // account, while the backend and its database stay the same.
  UseDevice("other");
  Session s;
  ASSERT_TRUE(s.ReachSignIn());
  s.SignInAsGuest();
  const std::string caller = FirebaseManager::Instance().UserId();
  ASSERT_NE(caller, source);
  // The nickname must differ beforehand, or finding it later would prove nothing about the
  // restore.
  ASSERT_NE(DataManager::Instance().m_GameData.NICK, kNICK);
  std::string message;
  // The grant goes straight into the backend's database file and names both accounts, source first
  // and caller second.
  ASSERT_TRUE(backend::Backend::GrantRestore(DatabasePath(), source, caller, &message)) << message;

  // At the ready title (where the settings open) the player types the source's identifier
  // into the restore screen.
  auto& gm = GameManager::Instance();
  // Used for both attempts, so it copes with the notices being open or already closed.
  auto openRestore = [&] {
    if (Showing<UINotice>()) s.CloseNotices();
    ASSERT_TRUE(s.StepUntil(
        [] { return Title() && Title()->IsReady() && !UITitle::IsShowingAppOpenAd(); }, 30));
    gm.Push<UIRestoreAccount>("Prefabs/UI/Config/UIRestoreAccount");
    ASSERT_NE(Showing<UIRestoreAccount>(), nullptr);
    s.Settle();
    ui::Node* frame = Showing<UIRestoreAccount>()->GetNode()->Find("Frame");
    // The tap comes before the text so that the field has the input; two frames then pass before
    // Restore is pressed.
    s.Tap(frame->Find("Input"));
    s.host.GetInput().QueueText(source);
    s.Settle(2);
    s.Tap(frame->Find("Restore"));
  };
  openRestore();
  const std::string restored =
      TextManager::Instance().GetBundleText(UIRestoreAccount::kTEXT_RESTORED);
  ASSERT_TRUE(s.StepUntil(
      [&] {
        // Looked up again on each frame since the popup may not exist yet, and checked by its text
        // so that another popup does not end the wait.
        auto* popup = Showing<UIPopup>();
        return popup && ShowsText(popup->GetNode(), restored);
      },
      20))
      << ScreenTexts(&s.host.Scene().Root());
  s.Settle();
  s.Tap(Showing<UIPopup>()->GetNode()->Find("Frame/Confirm"));

  // The restart signs in again and fetches the restored record.
  ASSERT_TRUE(s.StepUntil([&] {
    s.ConfirmPopup();
    // The nickname alone is not enough: the title must also exist, be free of the progress screen
    // and have reached the notices or the start prompt. The Title() test guards the later call
    // through its pointer.
    return DataManager::Instance().m_GameData.NICK == kNICK && Title() && !Busy() &&
           (Showing<UINotice>() || Title()->IsReady());
  }));
  // The restore changes the record, not the identity: the caller's account stays signed in.
  EXPECT_EQ(FirebaseManager::Instance().UserId(), caller);
  EXPECT_TRUE(DataManager::Instance().m_GameData.GIFTS.empty());

  // The source was used up: asking again is refused and changes nothing.
  openRestore();
  const std::string refused = Tirvex::FrameTexts::Get(90044, true);
  // Searches from the scene root, so the refusal counts wherever it is shown.
  EXPECT_TRUE(s.StepUntil([&] { return ShowsText(&s.host.Scene().Root(), refused); }, 20));
  // Lets anything still under way finish before checking that nickname and account are unchanged.
  s.Settle();
  EXPECT_FALSE(Busy());
  EXPECT_EQ(DataManager::Instance().m_GameData.NICK, kNICK);
  EXPECT_EQ(FirebaseManager::Instance().UserId(), caller);
}

}  // namespace
