/*
 * Builds repeatable bundle sets and serves them to the code under test, with faults switched on by
 * file name. A test writes a source folder, builds it into an output folder and points a server at
 * that folder. The server answers on its own threads while the test sets faults and reads the log,
 * so fault names, log and counters share one mutex. A separate fake backend answers each call that
 * takes a callback from a new thread, and joins those threads when destroyed.
 */
#pragma once
// Shared pieces of the content delivery tests: a content set built from a small source, a local
// HTTP content server with faults on request, and a backend that answers the server
// configuration.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "lib/ContentBuilder.h"
#include "platform/BackendPlatform.h"
#include "platform/Json.h"

namespace delivery_test {

namespace fs = std::filesystem;

// A content source with something in every bundle; `salt` changes the bytes (a new version).
inline void WriteSource(const fs::path& source, int salt, size_t bytesPerBundle = 150 * 1024) {
  fs::remove_all(source);
  // The seed depends on the salt alone, so the same salt gives the same bytes on each run: salt 1
  // seeds with 1235. One generator feeds the bundles in turn, which makes their contents differ.
  std::mt19937 random(static_cast<unsigned>(1234 + salt));
  auto write = [](const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  };
  write(source / "scripts/Scripts/VALUE.json",
        "[{\"KEY\": \"salt\", \"VALUE\": " + std::to_string(salt) + "}]");
  for (const char* bundle : {"atlas", "shop", "sound", "textures", "event", "dlc"}) {
    std::string bytes(bytesPerBundle, '\0');
    for (auto& c : bytes) c = static_cast<char>(random());
    write(source / bundle / "Data" / (std::string(bundle) + ".bin"), bytes);
  }
}

inline content::BuildResult BuildContent(const fs::path& source, const fs::path& out, int version) {
  content::BuildOptions options;
  options.source = source;
  options.output = out;
  options.version = version;
  return content::ContentBuilder::Build(options);
}

// Serves a folder over HTTP on 127.0.0.1, one request at a time per connection, with a log of
// what was asked and how many transfers overlapped.
class ContentServer {
 public:
  explicit ContentServer(fs::path root) : m_Root(std::move(root)) {
    m_Server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
      Serve(request, response);
    });
    // Binding comes before the thread starts, so the port the system picked is known for BaseUrl.
    // The constructor then waits until the server runs, so a test can connect right away.
    m_Port = m_Server.bind_to_any_port("127.0.0.1");
    m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
    while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ContentServer() { Stop(); }

  void Stop() {
    {
      // The release comes before the server stops: a stalled handler would otherwise sit out its
      // wait and hold up the join below. A second call finds the thread already joined.
      std::lock_guard lock(m_Mutex);
      m_Release = true;
    }
    m_Wake.notify_all();
    m_Server.stop();
    if (m_Thread.joinable()) m_Thread.join();
  }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/"; }

  // --- faults, by the file name's last part
  void Corrupt(const std::string& name) {
    std::lock_guard lock(m_Mutex);
    m_Corrupt = name;
  }
  // Sends half of `name`'s body, then nothing until released (or the server stops).
  void StallHalfway(const std::string& name) {
    std::lock_guard lock(m_Mutex);
    m_Stall = name;
    m_Release = false;
  }
  void ReleaseStall() {
    {
      std::lock_guard lock(m_Mutex);
      m_Release = true;
      // Forgetting the name lets a later request for the same file get its whole body. A request
      // that already began as stalled is still cut.
      m_Stall.clear();
    }
    m_Wake.notify_all();
  }
  // Called (on the server's thread) when a stalled body has sent its first half.
  std::function<void()> onStalled;
  // Called (on the server's thread) before a file is served, with its path.
  std::function<void(const std::string&)> onRequest;

  std::vector<std::string> Log() {
    std::lock_guard lock(m_Mutex);
    return m_Log;
  }
  void ClearLog() {
    std::lock_guard lock(m_Mutex);
    m_Log.clear();
  }
  int MaxInFlight() {
    std::lock_guard lock(m_Mutex);
    return m_MaxInFlight;
  }

 private:
  void Serve(const httplib::Request& request, httplib::Response& response) {
    std::string path = request.matches[1];
    // Runs before the lock is taken, so the callback may read the log or set a fault, which then
    // applies to this request.
    if (onRequest) onRequest(path);
    std::string last = fs::path(path).filename().string();
    std::string stall, corrupt;
    {
      // The fault names are copied once, so a fault set later leaves this request alone. Logging
      // first means refused and missing paths are in the log too.
      std::lock_guard lock(m_Mutex);
      m_Log.push_back(path);
      stall = m_Stall;
      corrupt = m_Corrupt;
    }
    if (path.find("..") != std::string::npos) {
      response.status = 403;
      return;
    }
    std::ifstream file(m_Root / path, std::ios::binary);
    if (!file) {
      response.status = 404;
      return;
    }
    auto body = std::make_shared<std::string>((std::istreambuf_iterator<char>(file)),
                                              std::istreambuf_iterator<char>());
    // Changes one middle byte and keeps the size, so the damage shows in a hash but not in a
    // length check. Bodies of 100 bytes or fewer stay whole.
    if (last == corrupt && body->size() > 100) (*body)[body->size() / 2] ^= 0x5a;
    bool stalls = last == stall;
    // Counted from here until the provider is released, whether the body was sent in full or cut;
    // 403 and 404 replies don't count as transfers.
    Enter();
    response.set_content_provider(
        body->size(), "application/octet-stream",
        [this, body, stalls](size_t offset, size_t length, httplib::DataSink& sink) {
          size_t half = body->size() / 2;
          if (stalls && offset >= half) {
            if (onStalled) onStalled();
            std::unique_lock lock(m_Mutex);
            // The wait gives up the mutex, so the test can still read the log or release the stall
            // meanwhile.
            m_Wake.wait_for(lock, std::chrono::seconds(30), [this] { return m_Release; });
            return false;  // the connection is cut
          }
          // Pieces are at most 16 KiB, and a stalling body stops exactly at its half. With 153600
          // bytes the half is 76800: the piece at offset 65536 would end at 81920 but is cut to
          // 76800, and the next call takes the stall branch.
          size_t end = std::min(body->size(), offset + std::min<size_t>(length, 16 * 1024));
          if (stalls) end = std::min(end, half);
          sink.write(body->data() + offset, end - offset);
          return true;
        },
        [this](bool) { Leave(); });
  }
  void Enter() {
    std::lock_guard lock(m_Mutex);
    m_MaxInFlight = std::max(m_MaxInFlight, ++m_InFlight);
  }
  void Leave() {
    std::lock_guard lock(m_Mutex);
    --m_InFlight;
  }

  fs::path m_Root;
  httplib::Server m_Server;
  std::thread m_Thread;
  int m_Port = 0;
  std::mutex m_Mutex;
  std::condition_variable m_Wake;
  bool m_Release = false;
  std::string m_Corrupt, m_Stall;
  std::vector<std::string> m_Log;
  int m_InFlight = 0, m_MaxInFlight = 0;
};

// The backend answers only the server configuration, from its own thread like the real one.
class ConfigBackend : public platform::BackendPlatform {
 public:
  int bundleVersion = 1;
  int essentialVersion = 100;
  int reviewVersion = 0;
  std::string storeUrl = "https://store.example.com/ombrelune";
  std::atomic<int> configCalls{0};

  // Destroying a std::thread that is still joinable ends the program; the join also lets pending
  // callbacks finish.
  ~ConfigBackend() override {
    for (auto& t : m_Threads) t.join();
  }
  std::string ConfigText() const {
    platform::Json aos = {{"ESSENTIAL_VERSION", essentialVersion},
                          {"REVIEW_VERSION", reviewVersion},
                          {"URL", storeUrl},
                          {"BUNDLE_VERSION", bundleVersion}};
    platform::Json json = {
        {"FAQ", "https://example.com/faq"},   {"PLATFORM", {{"AOS", aos}}},
        {"NOTICE", platform::Json::object()}, {"DT", 1700000000000},
        {"ACTIVE_USER_TACKING", false},       {"CUSTOM_BANNER", platform::Json::object()},
        {"MAIL", platform::Json::object()}};
    return json.dump();
  }
  void CheckAndFixDependencies(std::function<void(bool)> done) override {
    m_Threads.emplace_back([done] { done(true); });
  }
  void CallFunction(const std::string& name, const std::string&,
                    std::function<void(const platform::CallResult&)> done) override {
    platform::CallResult result;
    if (name == "onGetServerDataV2") {
      ++configCalls;
      result.ok = true;
      // The text is made on the caller's thread and copied into the reply, so a version changed
      // afterwards shows up just in later calls.
      result.text = ConfigText();
    } else {
      result.error = "not served by this test backend";
    }
    m_Threads.emplace_back([done, result] { done(result); });
  }
  void SignIn(platform::SignInProvider, const std::string&,
              std::function<void(const platform::SignInResult&)> done) override {
    platform::SignInResult r;
    r.error = "no sign-in here";
    m_Threads.emplace_back([done, r] { done(r); });
  }
  void ReloadUser(std::function<void(const platform::SignInResult&)> done) override {
    SignIn(platform::SignInProvider::Anonymous, "", std::move(done));
  }
  void SignOut() override {}
  std::string UserId() const override { return {}; }
  void SetAnalyticsConsent(bool) override {}
  void LogEvent(const std::string&, const std::map<std::string, std::string>&) override {}
  void Subscribe(const std::string&) override {}
  void Unsubscribe(const std::string&) override {}
  std::string MessagingToken() const override { return {}; }

 private:
  std::vector<std::thread> m_Threads;
};

}  // namespace delivery_test
