#pragma once
// Shared fixtures of the backend tests: a scratch folder, a small set of game tables, a backend
// opened in process on them, a player driven through the in-process API, direct reads of the
// store, and a real ombrelune-backend process on 127.0.0.1.
//
// Every suite runs on the SQLite store, and once more on PostgreSQL when OMBRELUNE_TEST_STORE
// is "postgresql" (as the test registration does): on the cluster whose socket folder
// OMBRELUNE_TEST_PG_HOST names, or else on one this test process starts for itself; each test
// gets a schema of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../../backend/lib/PgDatabase.h"
#include "../../backend/lib/SqliteDatabase.h"
#include "../../backend/lib/Store.h"
#include "../support/TempDir.h"
#include "backend/Backend.h"

extern char** environ;

namespace backend_test {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// (A cluster named by OMBRELUNE_TEST_PG_HOST implies it: one variable is what the test
// registration can pass.)
inline bool OnPostgres() {
  const char* store = std::getenv("OMBRELUNE_TEST_STORE");
  const char* host = std::getenv("OMBRELUNE_TEST_PG_HOST");
  return (store && std::string(store) == "postgresql") || (host && *host);
}

// The PostgreSQL cluster of this test process, and a fresh schema on it per store.
class PgTestCluster {
 public:
  static PgTestCluster& Shared() {
    static PgTestCluster cluster;
    return cluster;
  }
  ~PgTestCluster() {
    if (!m_OwnDir.empty()) {
      std::string stop = kScript + " stop " + m_OwnDir + " >/dev/null 2>&1";
      if (std::system(stop.c_str()) != 0)
        std::fprintf(stderr, "cannot stop %s\n", m_OwnDir.c_str());
    }
  }
  // The address of an empty schema of its own; the backend creates its tables there.
  std::string NewSchema() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::mt19937_64 random(std::random_device{}());
    std::string schema = "t" + std::to_string(getpid()) + "_" + std::to_string(random() % 1000000);
    PGconn* conn = PQconnectdb(m_Address.c_str());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
      PGresult* r = PQexec(conn, ("CREATE SCHEMA " + schema).c_str());
      ok = PQresultStatus(r) == PGRES_COMMAND_OK;
      PQclear(r);
    }
    std::string why = PQerrorMessage(conn);
    PQfinish(conn);
    if (!ok) throw std::runtime_error("cannot make a test schema: " + why);
    return m_Address + "&options=-csearch_path%3D" + schema;
  }

 private:
  PgTestCluster() {
    std::string host;
    if (const char* given = std::getenv("OMBRELUNE_TEST_PG_HOST"); given && *given) {
      host = given;
    } else {
      m_OwnDir = "/tmp/ombrelune-pg-" + std::to_string(getpid());
      std::string start = kScript + " start " + m_OwnDir + " >/dev/null";
      if (std::system(start.c_str()) != 0)
        throw std::runtime_error("cannot start a PostgreSQL cluster in " + m_OwnDir);
      host = m_OwnDir;
    }
    m_Address = "postgresql:///postgres?host=" + host + "&user=ombrelune";
  }
  inline static const std::string kScript =
      std::string(OMBRELUNE_SOURCE_DIR) + "/backend/scripts/pg-cluster";
  std::string m_OwnDir;  // the cluster this process started, if it did
  std::string m_Address;
  std::mutex m_Mutex;
};

// A scratch folder whose files are named as the backend's options take them (strings), and
// the store of the test: a SQLite file in the folder, or a schema on PostgreSQL.
class TempDir : public test_support::TempDir {
 public:
  TempDir() : test_support::TempDir("backend") {}
  std::string operator/(const std::string& name) const { return (Path() / name).string(); }
  // The same on every call: what --db and BackendOptions::databasePath take.
  const std::string& StoreTarget() const {
    if (m_Store.empty())
      m_Store = OnPostgres() ? PgTestCluster::Shared().NewSchema() : *this / "store.db";
    return m_Store;
  }

 private:
  mutable std::string m_Store;
};

inline void WriteFile(const fs::path& path, const std::string& text) {
  test_support::WriteText(path, text);
}
inline std::string ReadFile(const fs::path& path) {
  return test_support::ReadText(path);
}

// A small game: prologue 1, episode 2 (two choices, story item 7001), critical 3 (a choice,
// the puzzle box 9110), the patrol step 4 and the ending step 5 of the main line; a patrol
// per character (20-24), a night watch (30), a character ending per character (40-44, needing
// degree 30, story item 7002), the normal ending 45, a memory (50, item 7003) and the true
// ending (60, item 7004). Values: patrol appeal 7, night-watch appeal 5, episode rubies 10.
inline void WriteGameTables(const fs::path& root, int extraEpisodes = 0) {
  auto line = [](int select, int reward) {
    return Json{{"INDEX", 1}, {"SELECT_TYPE", select}, {"REWARD", reward}};
  };
  auto file = [&](const std::string& name, std::initializer_list<Json> lines) {
    WriteFile(root / "Scripts" / (name + ".json"), Json(lines).dump());
  };
  file("prologue", {line(0, 0)});
  file("ep2", {line(8001, 0), line(8002, 0), line(0, 7001)});
  file("ep3", {line(8001, 0), line(0, 9110)});
  file("step", {line(0, 0)});
  file("patrol", {line(8001, 0)});
  file("ending", {line(0, 7002)});
  file("memory", {line(0, 7003)});
  file("true_ending", {line(0, 7004)});
  file("plain", {line(0, 0)});

  Json seq = Json::array();
  auto row = [&](int index, int type, int main, int charCode, const char* dir,
                 int endingValue = 0) {
    seq.push_back(Json{{"INDEX", index},
                       {"EPISODE_NO", index},
                       {"MAIN", main},
                       {"DIRECTION_FILE", dir},
                       {"SCRIPT_FILE", dir},
                       {"CHAR_CODE", charCode},
                       {"EP_TYPE", type},
                       {"ENDING_VALUE", endingValue}});
  };
  if (extraEpisodes > 0) {
    // Only main episodes without choices: each one pays the episode rubies.
    for (int i = 1; i <= extraEpisodes; ++i) row(i, 1, 1, 0, "plain");
  } else {
    row(1, 0, 1, 0, "prologue");
    row(2, 1, 1, 0, "ep2");
    row(3, 2, 1, 0, "ep3");
    row(4, 3, 1, 0, "step");
    row(5, 5, 1, 0, "step");
    for (int c = 0; c < 5; ++c) row(20 + c, 3, 0, 101 + c, "patrol");
    row(30, 4, 0, 101, "patrol");
    for (int c = 0; c < 5; ++c) row(40 + c, 5, 0, 101 + c, "ending", 30);
    row(45, 5, 0, 0, "ending");
    row(50, 6, 0, 101, "memory");
    row(60, 9, 0, 0, "true_ending");
  }
  WriteFile(root / "Scripts/DIRECTION_SEQ.json", seq.dump());

  Json select = Json::array();
  auto option = [&](int code, int index, int value, int target) {
    select.push_back(Json{{"INDEX", index},
                          {"SELECT_CODE", code},
                          {"VALUE", value},
                          {"PRICE", 0},
                          {"TARGET", target},
                          {"INDEX_BUTTON", 1},
                          {"ADVERTISEMENT", false},
                          {"TIME", 0}});
  };
  option(8001, 0, 0, 0);
  option(8001, 10, 15, 101);
  option(8001, 20, 1, 102);
  option(8001, 30, 0, 0);
  option(8002, 0, 0, 0);
  option(8002, 40, 7, 0);
  option(8002, 50, -3, 103);
  WriteFile(root / "Scripts/SELECT.json", select.dump());

  Json items = Json::array();
  auto item = [&](int code, int type, bool duplicate) {
    items.push_back(Json{{"ITEM_CODE", code}, {"TYPE", type}, {"DUPLICATE", duplicate}});
  };
  for (int code : {3000, 4000, 5001, 6000}) item(code, 0, true);
  item(2000, 1, true);
  item(7001, 0, false);
  item(7002, 0, true);
  item(7003, 0, false);
  item(7004, 0, false);
  item(9001, 9, true);
  item(9002, 9, true);
  item(9110, 10, true);
  WriteFile(root / "Scripts/ITEM.json", items.dump());

  WriteFile(root / "Scripts/VALUE.json",
            Json::array({Json{{"INDEX", 40}, {"VALUE", 7}}, Json{{"INDEX", 41}, {"VALUE", 5}},
                         Json{{"INDEX", 60}, {"VALUE", extraEpisodes > 0 ? 1 : 10}}})
                .dump());
  WriteFile(
      root / "Scripts/GACHA_REWARD.json",
      Json::array({Json{{"GACHA_ITEM_CODE", 9110}, {"PROB", 50}, {"ITEM_CODE", 9001}, {"QTY", 1}},
                   Json{{"GACHA_ITEM_CODE", 9110}, {"PROB", 50}, {"ITEM_CODE", 9002}, {"QTY", 2}},
                   Json{{"GACHA_ITEM_CODE", 9110}, {"PROB", 0}, {"ITEM_CODE", 5001}, {"QTY", 999}}})
          .dump());
  WriteFile(root / "Scripts/EVENT_REWARD.json",
            Json::array({Json{{"INDEX", 1}, {"ITEM_CODE", 5001}, {"QTY", 50}},
                         Json{{"INDEX", 2}, {"ITEM_CODE", 5001}, {"QTY", 9999}}})
                .dump());
}

inline std::string ServerConfigText(const std::string& tablesDir, const std::string& secret = "",
                                    int ttlSeconds = 0, const Json& players = nullptr) {
  Json backend = Json::object();
  if (!tablesDir.empty()) backend["TABLES_DIR"] = tablesDir;
  if (!secret.empty()) backend["SANDBOX_PROVIDER_SECRET"] = secret;
  if (ttlSeconds) backend["SESSION_TTL_SECONDS"] = ttlSeconds;
  Json config = Json::parse(R"({"FAQ": "https://example.invalid/faq",
    "PLATFORM": {"AOS": {"ESSENTIAL_VERSION": 120, "REVIEW_VERSION": 0, "URL": "",
                         "BUNDLE_VERSION": 3}},
    "NOTICE": {}, "DT": 0, "ACTIVE_USER_TACKING": true, "CUSTOM_BANNER": {}, "MAIL": {}})");
  config["BACKEND"] = backend;
  if (!players.is_null()) config["PLAYERS"] = players;
  return config.dump(2);
}

// A clock the test moves by hand.
struct ManualClock {
  std::shared_ptr<std::atomic<int64_t>> now =
      std::make_shared<std::atomic<int64_t>>(1'800'000'000'000);
  std::function<int64_t()> Function() const {
    auto n = now;
    return [n] { return n->load(); };
  }
  void Advance(int64_t ms) { *now += ms; }
  int64_t Get() const { return *now; }
};

constexpr int64_t kUtcPlus9 = 9LL * 3600 * 1000;

// How OpenBackend sets a backend up.
struct BackendSetup {
  std::string secret;              // the sandbox providers' signing secret
  int ttlSeconds = 0;              // the session lifetime; 0 for the backend's own
  bool tables = true;              // the small game's tables (WriteGameTables), or none
  std::function<int64_t()> clock;  // empty: the system clock
  // Changes a test makes to the tables before the backend reads them.
  std::function<void(const fs::path& tables)> editTables;
  Json players;  // the configuration's "PLAYERS" section, when not null
  // "BACKEND.STORE_PUBLIC_KEY", when not empty.
  std::string storePublicKey;
};

// Opens a backend in process on a fresh store in `dir` (store.db), with a server configuration
// (config.json) that names the tables (tables/) when there are any; null with `error` when it
// does not open.
inline std::unique_ptr<backend::Backend> OpenBackend(const TempDir& dir, const BackendSetup& setup,
                                                     std::string* error) {
  if (setup.tables) {
    WriteGameTables(dir.Path() / "tables");
    if (setup.editTables) setup.editTables(dir.Path() / "tables");
  }
  Json config = Json::parse(ServerConfigText(setup.tables ? "tables" : "", setup.secret,
                                             setup.ttlSeconds, setup.players));
  if (!setup.storePublicKey.empty()) config["BACKEND"]["STORE_PUBLIC_KEY"] = setup.storePublicKey;
  WriteFile(dir.Path() / "config.json", config.dump(2));
  backend::BackendOptions o;
  o.databasePath = dir.StoreTarget();
  o.serverConfigPath = dir / "config.json";
  o.clock = setup.clock;
  return backend::Backend::Open(o, error);
}

// One signed-in player, driven through the in-process API.
struct Player {
  backend::Backend* backend = nullptr;
  std::string uid, token;
  int64_t dt = 0;

  static Player SignIn(backend::Backend& b) {
    auto r = b.SignInAnonymous();
    if (!r.ok) throw std::runtime_error("sign-in failed");
    return Player{&b, r.uid, r.token, 0};
  }
  Json GetAll(int64_t localDt) {
    auto r = backend->CallFunction(
        token, "onGetAllV2",
        Json{{"UUID", uid}, {"COUNTRY", "English"}, {"LOCAL_DT", std::to_string(localDt)}}.dump());
    if (!r.ok) throw std::runtime_error("onGetAllV2 failed: " + r.error.message);
    Json record = Json::parse(r.result);
    dt = record["DT"].get<int64_t>();
    return record;
  }
  backend::CallResult Update(const Json& packet) const { return UpdateText(packet.dump()); }
  backend::CallResult UpdateText(const std::string& packet) const {
    return backend->CallFunction(
        token, "onUpdateUserData",
        Json{{"UUID", uid}, {"PACKET", packet}, {"DT", std::to_string(dt)}}.dump());
  }
};

// Direct reads of the store, as an operator would make them, on a connection of their own.
class Store {
 public:
  explicit Store(const std::string& target) {
    if (backend::Store::IsPostgresAddress(target)) {
      m_Db = std::make_unique<backend::PgDatabase>(target);
    } else {
      m_Db = std::make_unique<backend::SqliteDatabase>(target);
    }
  }

  // The first column of the first row ("" without one); sql is a constant, with ?1 = arg.
  std::string Text(const char* sql, const std::string& arg = "") {
    auto q = m_Db->Prepare(sql);
    if (std::string(sql).find("?1") != std::string::npos) q.Bind(1, arg);
    return q.Step() && !q.IsNull(0) ? q.Text(0) : std::string();
  }
  int64_t Int(const char* sql, const std::string& arg = "") {
    std::string t = Text(sql, arg);
    return t.empty() ? 0 : std::stoll(t);
  }
  // Runs a statement; false (with why) when the store refuses it.
  bool Exec(const char* sql, std::string* why = nullptr) {
    try {
      m_Db->Exec(sql);
      return true;
    } catch (const backend::DatabaseError& e) {
      if (why) *why = e.what();
      return false;
    }
  }
  // The stored record as stored, to see that a refused change left it exactly as it was.
  std::string RecordText(const std::string& uid) {
    return Text("SELECT record FROM accounts WHERE uid = ?1", uid);
  }
  Json Record(const std::string& uid) { return Json::parse(RecordText(uid)); }
  // Sets fields of a stored record (a fixture for states that take long to play to).
  void Patch(const std::string& uid, const Json& fields) {
    Json record = Record(uid);
    for (const auto& [k, v] : fields.items()) record[k] = v;
    m_Db->Prepare("UPDATE accounts SET record = ?1 WHERE uid = ?2")
        .Bind(1, record.dump())
        .Bind(2, uid)
        .Run();
  }

 private:
  std::unique_ptr<backend::Database> m_Db;
};

// One signed-in player of a backend on a manual clock, sending changes step by step.
class PlayerChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    b = OpenBackend(dir,
                    {.clock = clock.Function(),
                     .editTables = [this](const fs::path& tables) { AddTables(tables); },
                     .players = Players(),
                     .storePublicKey = StorePublicKey()},
                    &error);
    ASSERT_TRUE(b) << error;
    store = std::make_unique<Store>(dir.StoreTarget());
    p = Player::SignIn(*b);
    p.GetAll(L());
  }
  // Rows a suite adds to the small game's tables.
  virtual void AddTables(const fs::path& /*tables*/) {}
  // The configuration's "PLAYERS" section of a suite.
  virtual Json Players() const { return nullptr; }
  // The store's public key a suite configures.
  virtual std::string StorePublicKey() const { return {}; }

  // The player's local time.
  int64_t L() const { return clock.Get() + kUtcPlus9; }
  // A log entry of the change, as the client writes it, dated now.
  Json Log(const char* name, Json get = nullptr, Json qty = nullptr, Json pay = nullptr,
           Json payQty = nullptr) const {
    return Json{{"BEFORE_HINT", 0},      {"BEFORE_TICKET", 0},  {"BEFORE_RUBY", 0},
                {"NAME", name},          {"DT", L()},           {"TAG", nullptr},
                {"KEY", nullptr},        {"VALUE", nullptr},    {"MAIL_ID", nullptr},
                {"GET_ITEM", get},       {"GET_ITEM_QTY", qty}, {"PAY_ITEM", pay},
                {"PAY_ITEM_QTY", payQty}};
  }
  Json Record() { return store->Record(p.uid); }

  // Each step: a change and the status it must get ("" = accepted, answering that the player
  // is not banned). A refused step must leave the stored record exactly as it was.
  struct Step {
    const char* what;
    Json packet;
    const char* status;
  };
  void Run(const std::vector<Step>& steps) {
    for (const auto& s : steps) {
      std::string before = store->RecordText(p.uid);
      auto r = p.Update(s.packet);
      if (std::string(s.status).empty()) {
        EXPECT_TRUE(r.ok) << s.what << ": " << r.error.status << " " << r.error.message;
        if (r.ok) {
          // A chat or card change also answers that state, a quest change the quest, its items
          // and the counters (checked where they matter).
          Json answer = Json::parse(r.result);
          answer.erase("DM");
          answer.erase("CARD");
          if (s.packet.contains("QUEST"))
            for (const char* key : {"QUEST", "ITEM_LIST", "USED_ITEM", "AD"}) answer.erase(key);
          EXPECT_EQ(answer.dump(), R"({"IS_BAN":false})") << s.what;
        }
      } else {
        EXPECT_FALSE(r.ok) << s.what;
        EXPECT_EQ(r.error.status, s.status) << s.what << ": " << r.error.message;
        EXPECT_EQ(store->RecordText(p.uid), before) << s.what;
      }
    }
  }

  TempDir dir;
  ManualClock clock;
  std::unique_ptr<backend::Backend> b;
  std::unique_ptr<Store> store;
  Player p;
};

inline std::string BinaryPath(const char* name) {
  return (fs::path(OMBRELUNE_TEST_BIN_DIR) / name).string();
}

// Runs a program and waits for it (bounded); returns its exit status, or -1 on a time-out.
inline int RunProgram(const std::vector<std::string>& args, std::string* output = nullptr,
                      int timeoutMs = 10000) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFd[1]);
  if (rc != 0) {
    close(pipeFd[0]);
    return -1;
  }
  std::string text;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[4096];
  while (true) {
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                       deadline - std::chrono::steady_clock::now())
                       .count());
    pollfd p{pipeFd[0], POLLIN, 0};
    if (left <= 0 || poll(&p, 1, left) <= 0) break;
    ssize_t n = read(pipeFd[0], buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, size_t(n));
  }
  close(pipeFd[0]);
  int status = 0;
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      if (output) *output = text;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

// A real ombrelune-backend on 127.0.0.1 and a port of its own choosing.
class ServerProcess {
 public:
  ServerProcess(const std::vector<std::string>& args, const std::string& stderrPath,
                const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> all = {BinaryPath("ombrelune-backend"), "--listen", "127.0.0.1:0"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (const auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStore = extraEnv;
    for (char** e = environ; *e; ++e) envStore.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeFd[2];
    if (pipe(pipeFd) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    int rc = posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFd[1]);
    if (rc != 0) {
      close(pipeFd[0]);
      throw std::runtime_error("cannot start ombrelune-backend");
    }
    // The first line names the bound port; wait for it at most 30 seconds (a loaded machine
    // and the sanitizers make start-up slow).
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char c;
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{pipeFd[0], POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        if (read(pipeFd[0], &c, 1) != 1) break;
        line.push_back(c);
      }
    }
    close(pipeFd[0]);
    size_t colon = line.rfind(':');
    if (line.find("listening on") == std::string::npos || colon == std::string::npos) {
      Kill();
      throw std::runtime_error("ombrelune-backend did not start: " + ReadFile(stderrPath));
    }
    port = std::stoi(line.substr(colon + 1));
  }
  ~ServerProcess() {
    if (m_Pid > 0) Kill();
  }

  // SIGTERM, then the exit status (bounded wait; -1 when it had to be killed).
  int Terminate() { return Stop(SIGTERM); }
  void Kill() { Stop(SIGKILL); }

  int port = 0;
  pid_t pid() const { return m_Pid; }

 private:
  int Stop(int signal) {
    if (m_Pid <= 0) return -1;
    kill(m_Pid, signal);
    int status = 0;
    // At most 30 s: a graceful stop under the sanitizers on a loaded machine is slow.
    for (int i = 0; i < 1500; ++i) {
      if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
        m_Pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(m_Pid, SIGKILL);
    waitpid(m_Pid, &status, 0);
    m_Pid = 0;
    return -1;
  }
  pid_t m_Pid = 0;
};

}  // namespace backend_test
