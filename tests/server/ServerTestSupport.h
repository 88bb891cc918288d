#pragma once
// Shared fixtures of the player-data and server-call tests: a headless frame with the shared
// screens, a scratch data folder, a scripted backend platform that answers from a worker
// thread and records what it was asked, and a bounded wait that steps frames until a
// condition holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/TempDir.h"
#include "content/Constants.h"
#include "frame/ConnectionListeners.h"
#include "frame/Engine.h"
#include "frame/FrameScreens.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "platform/BackendPlatform.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sandbox/SandboxBackendPlatform.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "server/RubyShortagePrompt.h"
#include "server/ServerClock.h"

namespace server_test {

namespace fs = std::filesystem;
using platform::Json;

using test_support::TempDir;

// Answers every call from `answer` on a thread of its own (as the real platforms do) and keeps
// the calls it was asked, with their data parsed.
class ScriptedBackend : public platform::BackendPlatform {
 public:
  struct Request {
    std::string name;
    Json data;
  };
  using Answer = std::function<platform::CallResult(const std::string& name, const Json& data)>;

  ~ScriptedBackend() override { Join(); }

  void SetAnswer(Answer answer) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Answer = std::move(answer);
  }
  // Answers {"IS_BAN": false} to updates and {} to everything else.
  static platform::CallResult Accept(const std::string& name, const Json&) {
    return {true, name == "onUpdateUserData" ? R"({"IS_BAN":false})" : "{}", {}, {}};
  }
  std::vector<Request> Requests() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
  }
  std::vector<Request> Requests(const std::string& name) {
    std::vector<Request> out;
    for (auto& r : Requests())
      if (r.name == name) out.push_back(r);
    return out;
  }
  void ClearRequests() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Requests.clear();
  }
  // The change object of an update request.
  static Json Packet(const Request& r) { return Json::parse(r.data["PACKET"].get<std::string>()); }
  void Join() {
    std::vector<std::thread> threads;
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      threads.swap(m_Threads);
    }
    for (auto& t : threads) t.join();
  }

  void CheckAndFixDependencies(std::function<void(bool)> done) override {
    Spawn([done] { done(true); });
  }
  void CallFunction(const std::string& name, const std::string& jsonData,
                    std::function<void(const platform::CallResult&)> done) override {
    Json data = jsonData.empty() ? Json() : Json::parse(jsonData, nullptr, false);
    Answer answer;
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_Requests.push_back({name, data});
      answer = m_Answer ? m_Answer : Answer(Accept);
    }
    Spawn([answer, name, data, done] { done(answer(name, data)); });
  }
  void SignIn(platform::SignInProvider, const std::string&,
              std::function<void(const platform::SignInResult&)> done) override {
    Spawn([this, done] { done({true, uid, {}, {}}); });
  }
  void ReloadUser(std::function<void(const platform::SignInResult&)> done) override {
    Spawn([this, done] { done({true, uid, {}, {}}); });
  }
  void SignOut() override {}
  std::string UserId() const override { return uid; }
  void SetAnalyticsConsent(bool) override {}
  void LogEvent(const std::string&, const std::map<std::string, std::string>&) override {}
  void Subscribe(const std::string&) override {}
  void Unsubscribe(const std::string&) override {}
  std::string MessagingToken() const override { return {}; }

  std::string uid = "PLAYER0000000000000000000001";

 private:
  void Spawn(std::function<void()> f) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Threads.emplace_back(std::move(f));
  }
  std::mutex m_Mutex;
  Answer m_Answer;
  std::vector<Request> m_Requests;
  std::vector<std::thread> m_Threads;
};

class Idle : public platform::Application {};

// Empties the player data singleton between tests (it lives for the process).
inline void ResetDataManager() {
  DataManager& d = DataManager::Instance();
  d.m_GameData = GAME_DATA{};
  d.m_ServerData = SERVER_DATA{};
  d.m_ListOfMemory.clear();
  d.m_DicOfTempCouponData.clear();
  d.m_TestGroup = 0;
  d.SetSelectItemQuery({});
  d.SetEndingIndexQuery({});
  d.SetDMOpenTimeQuery({});
  d.SetReceiptRecord(nullptr);
  d.Receipts().Clear();
  d.SetAdsRemovedHandler({});
  d.SetNewUserHandler({});
  d.SetMailAddedHandler({});
  RubyShortagePrompt::SetShopOpener({});
  ServerClock::Instance().SetServerTime(0);
}

// A headless frame with the shared popup, a scratch data folder and a backend platform.
class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Resources::Instance().SetDataDir(dir_.Path() / "data");
    platform::Preferences::ResetInstanceForTest();
    // These screens show the texts the tests give them, not a text manager's.
    Tirvex::SetTemplateBuiltHook({});
    Tirvex::SetHost(&host_);
    host_.Start(app_);
    Tirvex::RegisterFrameScreens();
    Tirvex::GameManager::Instance().Initialization();
    Tirvex::FrameTexts::SetLookup([](int code, bool isBundle) {
      return std::string(isBundle ? "B" : "L") + std::to_string(code);
    });
    platform::SetBackend(&backend_);
    ResetDataManager();
    busyId_ = Tirvex::ConnectionSources().FirebaseManager.Add(
        [this](bool working) { busy_.push_back(working); });
    platform::TakeReportedProblems();
  }
  void TearDown() override {
    Tirvex::ConnectionSources().FirebaseManager.Remove(busyId_);
    if (NetworkManager::Exists()) NetworkManager::Instance().DisposeObject();
    backend_.Join();
    host_.Scene().Root().DestroyChildren();
    host_.Scene().FlushDestroyed();
    Tirvex::FrameTexts::SetLookup({});
    platform::SetBackend(nullptr);
    Tirvex::SetHost(nullptr);
    ResetDataManager();
    platform::Preferences::ResetInstanceForTest();
    platform::Resources::Instance().SetDataDir({});
  }

  NetworkManager& net() { return NetworkManager::Instance(); }
  DataManager& data() { return DataManager::Instance(); }
  GAME_DATA& record() { return DataManager::Instance().m_GameData; }
  UIPopup* Popup() {
    auto& gm = Tirvex::GameManager::Instance();
    if (!gm.HasKey<UIPopup>()) gm.Push<UIPopup>(Constants::kPREFAB_UI_POPUP);
    return gm.GetObject<UIPopup>();
  }

  // Steps frames until `done` holds; gives the workers real time between frames. False after
  // ten seconds.
  template <typename F>
  bool StepUntil(F done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      host_.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Steps until no call is in flight.
  bool Settle() {
    return StepUntil([this] { return !NetworkManager::Exists() || net().PendingCallCount() == 0; });
  }

  TempDir dir_;
  platform::HeadlessHost host_;
  Idle app_;
  ScriptedBackend backend_;
  std::vector<bool> busy_;
  Tirvex::ConnectListeners::Id busyId_ = 0;
};

// Sets TZ for one scope and restores it (and the C library's zone) after.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) {
      m_Old = old;
      m_Had = true;
    }
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (m_Had) {
      setenv("TZ", m_Old.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string m_Old;
  bool m_Had = false;
};

}  // namespace server_test
