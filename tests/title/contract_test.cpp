// The game's own requests against the reference backend: a new player signs in as a guest on
// the headless host with the backend in the process, then each request builder sends its packet
// as the game does, and the backend must accept every call it makes (a builder and a validator
// that disagree on a key or a value fail here, whatever either side's own tests say).
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "TitleSession.h"
#include "platform/BackendPlatform.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"

namespace {

using namespace title_test;

// Hands every call to the backend and keeps each answer.
class RecordingBackend : public platform::BackendPlatform {
 public:
  struct Call {
    std::string name;
    std::string data;
    platform::CallResult result;
  };
  explicit RecordingBackend(platform::BackendPlatform& inner) : m_Inner(inner) {}

  std::vector<Call> Calls() {
    std::lock_guard lock(m_Mutex);
    return m_Calls;
  }
  void Clear() {
    std::lock_guard lock(m_Mutex);
    m_Calls.clear();
  }

  void CheckAndFixDependencies(std::function<void(bool)> done) override {
    m_Inner.CheckAndFixDependencies(std::move(done));
  }
  void CallFunction(const std::string& name, const std::string& data,
                    std::function<void(const platform::CallResult&)> done) override {
    m_Inner.CallFunction(name, data, [this, name, data, done](const platform::CallResult& r) {
      {
        std::lock_guard lock(m_Mutex);
        m_Calls.push_back({name, data, r});
      }
      done(r);
    });
  }
  void SignIn(platform::SignInProvider provider, const std::string& credential,
              std::function<void(const platform::SignInResult&)> done) override {
    m_Inner.SignIn(provider, credential, std::move(done));
  }
  void ReloadUser(std::function<void(const platform::SignInResult&)> done) override {
    m_Inner.ReloadUser(std::move(done));
  }
  void SignOut() override { m_Inner.SignOut(); }
  std::string UserId() const override { return m_Inner.UserId(); }
  void SetAnalyticsConsent(bool granted) override { m_Inner.SetAnalyticsConsent(granted); }
  void LogEvent(const std::string& name,
                const std::map<std::string, std::string>& params) override {
    m_Inner.LogEvent(name, params);
  }
  void Subscribe(const std::string& topic) override { m_Inner.Subscribe(topic); }
  void Unsubscribe(const std::string& topic) override { m_Inner.Unsubscribe(topic); }
  std::string MessagingToken() const override { return m_Inner.MessagingToken(); }

 private:
  platform::BackendPlatform& m_Inner;
  std::mutex m_Mutex;
  std::vector<Call> m_Calls;
};

class Contract : public TitleFixture {};

TEST_F(Contract, TheBackendAcceptsEveryPacketTheGameBuildsForANewPlayer) {
  RecordingBackend recording(*backend_);
  platform::SetBackend(&recording);
  {
    Session s;
    ASSERT_TRUE(s.ReachSignIn());
    s.SignInAsGuest();
    ASSERT_TRUE(s.StepUntil([] { return NetworkManager::Instance().PendingCallCount() == 0; }));
    auto& net = NetworkManager::Instance();
    auto& data = DataManager::Instance();
    struct Case {
      const char* what;
      std::function<void(NetworkManager::Action done)> send;
      bool answers = true;  // the builder takes a callback for its success
    } cases[] = {
        {"nickname", [&](auto done) { net.ReqChangeNick("Mina", done); }},
        {"push token",
         [&](auto) { net.ReqUpdatePushToken("contract-token-" + data.m_GameData.PUSH_TOKEN); },
         false},
        {"review", [&](auto done) { net.ReqRegistReview(done); }},
        {"interstitial viewed", [&](auto) { net.ReqAdViewIsCount(); }, false},
        {"interstitial completed", [&](auto) { net.ReqAdCompleteIsCount(); }, false},
        {"rewarded ad viewed", [&](auto) { net.ReqAdViewRvCount(); }, false},
        {"rewarded ad completed", [&](auto) { net.ReqAdCompleteRvCount(); }, false},
        {"chat tutorial", [&](auto) { net.ReqFinishedDMTutorial(); }, false},
        // Last: the account is gone afterwards.
        {"account drop", [&](auto done) { net.DropAccount(done); }},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      recording.Clear();
      bool done = false;
      c.send([&done] { done = true; });
      ASSERT_TRUE(s.StepUntil([] { return NetworkManager::Instance().PendingCallCount() == 0; }));
      auto calls = recording.Calls();
      ASSERT_FALSE(calls.empty()) << "nothing was sent";
      for (const auto& call : calls)
        EXPECT_TRUE(call.result.ok) << call.name << " " << call.data << ": " << call.result.error;
      if (c.answers) {
        EXPECT_TRUE(done) << "the success callback did not run";
      }
    }
  }
  platform::SetBackend(backend_.get());
}

}  // namespace
