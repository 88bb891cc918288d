#pragma once
// The story engine's test bench: a small story content built into bundles, the game tables of
// it loaded, the reference backend in the process checking every change against the same
// tables, a signed-in player with their record fetched, and the story player initialised.
// Calls to the backend pass through a recorder that can also refuse the next calls.
//
// The fixture content (main line 1 prologue, 2 episode with a choice and a reward, 3 critical
// episode with a time-attack choice, 4 the ending step; spin-offs, endings, memories, the true
// ending, a chapter and a card story) is written by WriteStoryContent.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "../delivery/DeliveryTestSupport.h"
#include "../server/ServerTestSupport.h"
#include "lib/ContentBuilder.h"
#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "delivery/BundleManager.h"
#include "platform/backend/InProcessBackendPlatform.h"
#include "platform/headless/HeadlessHost.h"
#include "story/StoryManager.h"

namespace story_test {

using platform::Json;
namespace fs = std::filesystem;

// Forwards to another platform, keeping the names of the functions called; refuses the next
// `failNext` calls without forwarding them.
class RecordingBackend : public platform::BackendPlatform {
 public:
  explicit RecordingBackend(platform::BackendPlatform& inner) : m_Inner(inner) {}
  std::atomic<int> failNext{0};

  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Calls;
  }
  std::vector<Json> Packets() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Packets;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.clear();
    m_Packets.clear();
  }
  size_t UpdateCount() {
    size_t n = 0;
    for (auto& c : Calls()) n += c == "onUpdateUserData";
    return n;
  }

  void CheckAndFixDependencies(std::function<void(bool)> done) override {
    m_Inner.CheckAndFixDependencies(std::move(done));
  }
  void CallFunction(const std::string& name, const std::string& jsonData,
                    std::function<void(const platform::CallResult&)> done) override {
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_Calls.push_back(name);
      if (name == "onUpdateUserData") {
        Json data = Json::parse(jsonData, nullptr, false);
        if (data.is_object() && data.contains("PACKET"))
          m_Packets.push_back(Json::parse(data["PACKET"].get<std::string>(), nullptr, false));
      }
    }
    if (failNext > 0) {
      --failNext;
      done(platform::CallResult{false, {}, "refused by the test", "UNAVAILABLE"});
      return;
    }
    m_Inner.CallFunction(name, jsonData, std::move(done));
  }
  void SignIn(platform::SignInProvider p, const std::string& c,
              std::function<void(const platform::SignInResult&)> done) override {
    m_Inner.SignIn(p, c, std::move(done));
  }
  void ReloadUser(std::function<void(const platform::SignInResult&)> done) override {
    m_Inner.ReloadUser(std::move(done));
  }
  void SignOut() override { m_Inner.SignOut(); }
  std::string UserId() const override { return m_Inner.UserId(); }
  void SetAnalyticsConsent(bool g) override { m_Inner.SetAnalyticsConsent(g); }
  void LogEvent(const std::string& n, const std::map<std::string, std::string>& p) override {
    m_Inner.LogEvent(n, p);
  }
  void Subscribe(const std::string& t) override { m_Inner.Subscribe(t); }
  void Unsubscribe(const std::string& t) override { m_Inner.Unsubscribe(t); }
  std::string MessagingToken() const override { return m_Inner.MessagingToken(); }

 private:
  platform::BackendPlatform& m_Inner;
  std::mutex m_Mutex;
  std::vector<std::string> m_Calls;
  std::vector<Json> m_Packets;
};

// One direction line; `tag` is the branch, `select`/`critical` what opens after it.
inline Json Line(int index, int tag = 0, int select = 0, int critical = 0, int reward = 0,
                 int nameCode = 0) {
  return Json{{"INDEX", index},         {"SCRIPT_TYPE", tag},   {"SELECT_TYPE", select},
              {"SELECT_CRITICAL_TYPE", critical}, {"REWARD", reward}, {"NAME_CODE", nameCode},
              {"CHA_CODE", 0},          {"BG", index == 1 ? "BG_SCHOOL" : ""}};
}

// Writes the story content source under `source` (bundle folders as the builder wants them).
void WriteStoryContent(const fs::path& source);

// The bench.
class StoryEngineFixture : public server_test::ServerFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The content the bench builds; a bench of another feature adds its own to the story's.
  virtual void WriteContent(const fs::path& source) { WriteStoryContent(source); }

  StoryManager& story() { return StoryManager::Instance(); }
  // A press of the right arrow key, then one frame; then waits for calls in flight.
  void Tap();
  // Taps until the story ends (not playing any more, no fade up); false after `maxTaps`.
  bool TapToEnd(int maxTaps = 60);
  // What the slot of a picked option does: collect, mark a wrong pick, jump.
  void Pick(const Tirvex::SELECT_DATA& row, bool timeAttack);
  // The choice row of `code` that starts at `index`.
  Tirvex::SELECT_DATA Row(int code, int index);
  // The record as the backend holds it now.
  Json StoredRecord();
  // Starts the next main episode as the lobby does (the ending and the true ending included).
  void StartNext(int endingChar = 0);
  // StartEpisode, then frames until the title card has closed (the story has begun).
  void Start();
  void WaitForTitleCard();
  // Lines played since the last call (direction indexes).
  std::vector<int> TakePlayed();

  fs::path source_;
  std::unique_ptr<platform::InProcessBackendPlatform> inProcess_;
  std::unique_ptr<RecordingBackend> recorder_;
  std::vector<int> played_;
  std::vector<std::string> texts_;
};

}  // namespace story_test
