// The client and the reference backend over both transports: the backend library in the
// process, and HTTP to a real ombrelune-backend on 127.0.0.1. The game's own call layer drives
// them: the server configuration, sign-in, the record fetch and its clearing requests, an
// update and its refusals (a stale stamp, another account's id, a banned account), and the
// session that outlives the platform until sign-out, kept owner-only and never logged.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <future>
#include <memory>
#include <sstream>

#include "ServerTestSupport.h"
#include "platform/backend/HttpBackendPlatform.h"
#include "platform/backend/InProcessBackendPlatform.h"

extern char** environ;

namespace server_test {
namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int64_t SystemNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A real ombrelune-backend on a port of its own choosing; stopped (bounded) when destroyed.
class BackendServer {
 public:
  BackendServer(const fs::path& db, const fs::path& log) {
    std::string binary = std::string(OMBRELUNE_TEST_BIN_DIR) + "/ombrelune-backend";
    // The built-in operator configuration, checking changes against the sample content's
    // tables as the in-process backend does.
    std::string source = OMBRELUNE_SOURCE_DIR;
    Json operatorConfig = Json::parse(ReadAll(source + "/resources/backend/server-config.json"));
    operatorConfig["BACKEND"]["TABLES_DIR"] = source + "/content/scripts";
    std::string config = (db.parent_path() / "server-config.json").string();
    std::ofstream(config) << operatorConfig.dump();
    std::vector<std::string> args = {binary,      "--listen",        "127.0.0.1:0", "--db",
                                     db.string(), "--server-config", config};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int rc = posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
      close(out[0]);
      m_Pid = 0;
      throw std::runtime_error("cannot start " + binary);
    }
    // "listening on http://127.0.0.1:<port>", within five seconds.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{out[0], POLLIN, 0};
      char c;
      if (poll(&p, 1, 100) > 0) {
        if (read(out[0], &c, 1) != 1) break;
        line.push_back(c);
      }
    }
    close(out[0]);
    size_t colon = line.rfind(':');
    if (line.find("listening on") == std::string::npos || colon == std::string::npos) {
      Stop();
      throw std::runtime_error("ombrelune-backend did not start: " + ReadAll(log));
    }
    url = "http://127.0.0.1:" + std::to_string(std::stoi(line.substr(colon + 1)));
  }
  ~BackendServer() { Stop(); }

  std::string url;

 private:
  void Stop() {
    if (m_Pid <= 0) return;
    kill(m_Pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 250; ++i) {
      if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
        m_Pid = 0;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(m_Pid, SIGKILL);
    waitpid(m_Pid, &status, 0);
    m_Pid = 0;
  }
  pid_t m_Pid = 0;
};

// Standard error goes to a file while it lives.
class CapturedStderr {
 public:
  explicit CapturedStderr(const fs::path& file) : m_File(file) {
    std::fflush(stderr);
    m_Saved = dup(2);
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
  }
  ~CapturedStderr() { Restore(); }
  std::string Text() {
    Restore();
    return ReadAll(m_File);
  }

 private:
  void Restore() {
    if (m_Saved < 0) return;
    std::fflush(stderr);
    dup2(m_Saved, 2);
    close(m_Saved);
    m_Saved = -1;
  }
  fs::path m_File;
  int m_Saved = -1;
};

template <typename T>
T Await(std::future<T>& f) {
  if (f.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
    throw std::runtime_error("the backend platform did not answer in time");
  return f.get();
}

class BackendTransport : public ServerFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    stderr_ = std::make_unique<CapturedStderr>(dir_.Path() / "stderr.log");
    if (GetParam() == "Http")
      server_ =
          std::make_unique<BackendServer>(dir_.Path() / "server.db", dir_.Path() / "server.log");
    MakePlatform();
  }
  void TearDown() override {
    ServerFixture::TearDown();
    platform_.reset();
    server_.reset();
    stderr_.reset();
  }
  void MakePlatform() {
    platform_.reset();
    if (server_) {
      platform_ = std::make_unique<platform::HttpBackendPlatform>(server_->url);
    } else {
      platform_ = std::make_unique<platform::InProcessBackendPlatform>();
    }
    platform::SetBackend(platform_.get());
  }
  fs::path SessionFile() const { return dir_.Path() / "data" / "session.json"; }

  platform::SignInResult SignIn() {
    std::promise<platform::SignInResult> answer;
    auto f = answer.get_future();
    platform_->SignIn(platform::SignInProvider::Anonymous, "",
                      [&](const platform::SignInResult& r) { answer.set_value(r); });
    return Await(f);
  }
  platform::SignInResult Reload() {
    std::promise<platform::SignInResult> answer;
    auto f = answer.get_future();
    platform_->ReloadUser([&](const platform::SignInResult& r) { answer.set_value(r); });
    return Await(f);
  }
  // The server configuration, which sets the client clock.
  void Configure() {
    bool configured = false;
    net().ReqGetServerData([] { ADD_FAILURE() << "no server configuration"; },
                           [&] { configured = true; });
    ASSERT_TRUE(StepUntil([&] { return configured; }));
  }
  // "onGetAllV2" as sign-in sends it, read into the record; false when the call failed.
  bool Fetch() {
    bool done = false, ok = false;
    net().RequestFunction(
        "onGetAllV2",
        NetworkManager::Dictionary{{"UUID", platform_->UserId()},
                                   {"COUNTRY", "English"},
                                   {"LOCAL_DT", std::to_string(net().GetCurrentUTCTime())}},
        [&](const std::string& result, bool isError) {
          done = true;
          ok = !isError && data().SetUserData(result);
        });
    EXPECT_TRUE(StepUntil([&] { return done; }));
    EXPECT_TRUE(Settle());  // the clearing requests that follow the item maps
    return ok;
  }
  // An update through the game's envelope; whether its continuation ran.
  bool Update(const Json& change) {
    bool continued = false;
    net().ReqUpdateUserData(change, [&] { continued = true; });
    EXPECT_TRUE(Settle());
    return continued;
  }

  std::unique_ptr<CapturedStderr> stderr_;
  std::unique_ptr<BackendServer> server_;
  std::unique_ptr<platform::BackendPlatform> platform_;
};

TEST_P(BackendTransport, TheGamePlaysThroughConfigurationSignInFetchAndUpdates) {
  std::promise<bool> checked;
  auto check = checked.get_future();
  platform_->CheckAndFixDependencies([&](bool ok) { checked.set_value(ok); });
  ASSERT_TRUE(Await(check));

  bool configured = false;
  net().ReqGetServerData([] { ADD_FAILURE() << "no server configuration"; },
                         [&] { configured = true; });
  ASSERT_TRUE(StepUntil([&] { return configured; }));
  EXPECT_NEAR(double(net().ServerTime()), double(SystemNowMs()), 60'000.0);
  EXPECT_EQ(data().m_ServerData.PLATFORM.BUNDLE_VERSION, 1);
  EXPECT_TRUE(data().m_ServerData.ACTIVE_USER_TACKING);

  platform::SignInResult signIn = SignIn();
  ASSERT_TRUE(signIn.ok) << signIn.error;
  EXPECT_EQ(platform_->UserId(), signIn.userId);
  // The session is kept owner-only.
  struct stat info {};
  ASSERT_EQ(::stat(SessionFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::string token = Json::parse(ReadAll(SessionFile()))["token"].get<std::string>();
  EXPECT_GE(token.size(), 32u);

  ASSERT_TRUE(Fetch());
  EXPECT_GT(record().DT, 0);
  EXPECT_EQ(record().LAST_EPISODE_INDEX, 0);
  EXPECT_FALSE(record().IS_BAN);
  EXPECT_FALSE(record().PAYLOAD.empty());

  EXPECT_TRUE(Update(Json{{"NICK", "Mina"}}));
  // Finishing the prologue is checked against the story catalogue of the content.
  EXPECT_TRUE(Update(Json{{"LAST_EPISODE_INDEX", 1}}));
  EXPECT_FALSE(Update(Json{{"LAST_EPISODE_INDEX", 5}}));
  ASSERT_TRUE(Fetch());
  EXPECT_EQ(record().NICK, "Mina");
  EXPECT_EQ(data().GetNextEpisodeIndex(), 2);

  // A stamp older than the last sign-in's is refused and continues nowhere.
  record().DT -= 1;
  EXPECT_FALSE(Update(Json{{"NICK", "Stale"}}));
  // Another account's id is refused whatever the session.
  bool refused = false;
  net().RequestFunction("onUpdateUserData",
                        NetworkManager::Dictionary{{"UUID", "SOMEONEELSE0000000000000000"},
                                                   {"PACKET", R"({"NICK":"Forged"})"},
                                                   {"DT", std::to_string(record().DT + 1)}},
                        [&](const std::string&, bool isError) { refused = isError; });
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(refused);
  ASSERT_TRUE(Fetch());
  EXPECT_EQ(record().NICK, "Mina");

  // The player's own ban report is accepted and comes back in the answer; the clearing
  // request of a banned account is refused, so the flag stays.
  net().ReqBan();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(record().IS_BAN);
  net().ReqCancleBan({});
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(record().IS_BAN);
  ASSERT_TRUE(Fetch());
  EXPECT_TRUE(record().IS_BAN);

  // The token went to no log.
  for (const auto& line : platform::TakeReportedProblems()) {
    EXPECT_EQ(line.find(token), std::string::npos) << line;
  }
  EXPECT_EQ(stderr_->Text().find(token), std::string::npos);
  if (server_) {
    EXPECT_EQ(ReadAll(dir_.Path() / "server.log").find(token), std::string::npos);
  }
}

TEST_P(BackendTransport, TheSessionOutlivesThePlatformUntilSignOut) {
  Configure();
  platform::SignInResult signIn = SignIn();
  ASSERT_TRUE(signIn.ok) << signIn.error;

  // A new start of the program finds the session and the backend confirms it.
  MakePlatform();
  EXPECT_EQ(platform_->UserId(), signIn.userId);
  platform::SignInResult reload = Reload();
  EXPECT_TRUE(reload.ok) << reload.error;
  EXPECT_EQ(reload.userId, signIn.userId);
  EXPECT_TRUE(Fetch());

  platform_->SignOut();
  EXPECT_EQ(platform_->UserId(), "");
  EXPECT_FALSE(fs::exists(SessionFile()));
  EXPECT_FALSE(Reload().ok);
  EXPECT_FALSE(Fetch());  // no session, no record

  // A session the backend no longer knows is forgotten by the next reload.
  ASSERT_TRUE(SignIn().ok);
  Json session = Json::parse(ReadAll(SessionFile()));
  session["token"] = "forged-token-0000000000000000000000000000000";
  platform::WriteFileAtomic(SessionFile(), session.dump(), 0600);
  MakePlatform();
  EXPECT_FALSE(platform_->UserId().empty());
  platform::SignInResult forged = Reload();
  EXPECT_FALSE(forged.ok);
  EXPECT_EQ(forged.status, "PERMISSION_DENIED");
  EXPECT_EQ(platform_->UserId(), "");
}

INSTANTIATE_TEST_SUITE_P(BackendTransport, BackendTransport, ::testing::Values("InProcess", "Http"),
                         [](const auto& info) { return info.param; });

class BackendTransportHttp : public ServerFixture {};

TEST_F(BackendTransportHttp, UnreachableAndUnusableAddressesFailAndNamesCannotChangeThePath) {
  struct Case {
    const char* url;
    const char* function;
    const char* status;
    bool usable;
  } cases[] = {
      {"http://127.0.0.1:1", "onGetServerDataV2", "UNAVAILABLE", true},
      {"ftp://127.0.0.1:21", "onGetServerDataV2", "UNAVAILABLE", false},
      {"http://127.0.0.1:1", "../auth/anonymous", "INVALID_ARGUMENT", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    platform::HttpBackendPlatform http(c.url, 1);
    std::promise<bool> checked;
    auto check = checked.get_future();
    http.CheckAndFixDependencies([&](bool ok) { checked.set_value(ok); });
    EXPECT_EQ(Await(check), c.usable);
    std::promise<platform::CallResult> answered;
    auto answer = answered.get_future();
    http.CallFunction(c.function, "null",
                      [&](const platform::CallResult& r) { answered.set_value(r); });
    platform::CallResult r = Await(answer);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, c.status);
  }
}

}  // namespace
}  // namespace server_test
