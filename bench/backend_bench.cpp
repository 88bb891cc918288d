// "onUpdateUserData" through the reference backend: calls per second and p50/p99 latency, in
// process and over loopback HTTP to a real ombrelune-backend, with 1 and 32 concurrent
// clients; beside them, the same record written by a bare SQLite upsert loop (one transaction
// per write, WAL, synchronous=FULL), the limit the backend's store work is measured against.
//
//   build/bin/ombrelune_bench --benchmark_filter=Backend
//
// The stores live in a scratch folder under $TMPDIR (or /tmp); its disk decides the figures.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "backend/Backend.h"

// Two backend benchmarks and a bare SQLite one share a harness: RunClients makes one caller per
// client, releases the client threads together through a barrier and reduces the latencies to
// Figures, which Report turns into benchmark time and counters. Only the caller differs: a SQLite
// transaction, a direct Backend call, or a POST to a spawned server. A run works in its own
// ScratchDir, declared ahead of the store or server that keeps files there, so that reverse
// destruction removes the folder last. The first backend benchmark to report also runs the bare
// upsert for its ratio.
extern char** environ;

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCallsSingle = 1000;  // calls of the one client
// With 32 clients this makes 32 * 60 = 1920 latencies, enough to leave about 19 of them above the
// p99 index.
constexpr int kCallsEach = 60;      // calls of each of 32 clients

// Wall-clock time since the epoch, for timestamps that go into requests and rows. Intervals are
// measured with the steady Clock instead, which a clock adjustment cannot move.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

struct ScratchDir {
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "ombrelune-bench-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs the string's own writable buffer,
    // and path is taken only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
    // The stream is a temporary, closed at the end of the statement, so the config is complete on
    // disk before a backend opens it.
    std::ofstream(path / "config.json") << R"({"FAQ":"","PLATFORM":{"AOS":{"BUNDLE_VERSION":1}},
      "NOTICE":{},"DT":0,"ACTIVE_USER_TACKING":true,"CUSTOM_BANNER":{},"MAIL":{}})";
  }
  ~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string operator/(const char* name) const { return (path / name).string(); }
  fs::path path;
};

struct Figures {
  double callsPerSecond = 0;
  double p50Us = 0;
  double p99Us = 0;
  double seconds = 0;
};

// Runs `calls` timed calls on each of the clients, all started together; a client is made
// (signed in, record fetched) before the clock starts.
Figures RunClients(int clients, int calls, const std::function<std::function<bool()>(int)>& make) {
  std::vector<std::function<bool()>> callers;
  // Callers are made one after another on this thread, so sign-in and the first fetch neither
  // overlap nor count in the figures.
  for (int i = 0; i < clients; ++i) callers.push_back(make(i));
  // One vector per thread. The outer vector is never resized while threads run, so each can append
  // to its own without a lock.
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  std::atomic<int> failures{0};
  // One place more than there are clients: the extra one is this thread, which holds the others
  // back until it has read the clock.
  std::barrier start(clients + 1);
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back([&, i] {
      latencies[size_t(i)].reserve(size_t(calls));
      start.arrive_and_wait();
      for (int n = 0; n < calls; ++n) {
        auto t0 = Clock::now();
        // A failed call is counted rather than thrown, since an exception leaving a thread
        // function would end the process.
        if (!callers[size_t(i)]()) ++failures;
        latencies[size_t(i)].push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      }
    });
  }
  // Read before this thread arrives at the barrier, so no call can begin before the clock does.
  auto t0 = Clock::now();
  start.arrive_and_wait();
  for (auto& t : threads) t.join();
  double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  // Checked after the joins, because destroying a joinable thread terminates the program. A single
  // failed call voids the whole run, as failures may return faster than real work.
  if (failures > 0) throw std::runtime_error(std::to_string(failures.load()) + " calls failed");
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  Figures f;
  f.seconds = seconds;
  f.callsPerSecond = double(all.size()) / seconds;
  // Percentiles are picked by index from the sorted latencies of all clients together: 1920
  // samples give p50 at index 960 and p99 at 1920 * 99 / 100 = 1900, and 1000 samples give 500 and
  // 990.
  f.p50Us = all[all.size() / 2];
  f.p99Us = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  return f;
}

// Takes the client run's wall time as the iteration time, which leaves store setup and teardown
// out. A bare rate of 0 means there is nothing to compare with, and the ratio counter is left out.
void Report(benchmark::State& state, const Figures& f, double bare) {
  state.SetIterationTime(f.seconds);
  state.counters["calls_per_s"] = f.callsPerSecond;
  state.counters["p50_us"] = f.p50Us;
  state.counters["p99_us"] = f.p99Us;
  if (bare > 0) state.counters["ratio_to_bare"] = f.callsPerSecond / bare;
}

// Client 3's call 7 gives {"PUSH_TOKEN":"token-3-7"}, so successive updates carry a different
// value. The result is text, and callers embed it as a JSON string, not as a nested object.
std::string PushTokenPacket(int client, int n) {
  return Json{{"PUSH_TOKEN", "token-" + std::to_string(client) + "-" + std::to_string(n)}}.dump();
}

// --- the limit: the same record upserted by itself

Figures BareUpsert() {
  ScratchDir dir;
  sqlite3* db = nullptr;
  sqlite3_open((dir / "bare.db").c_str(), &db);
  sqlite3_exec(
      db,
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
      "CREATE TABLE accounts(uid TEXT PRIMARY KEY, record TEXT NOT NULL, updated_utc INTEGER)",
      nullptr, nullptr, nullptr);
  // The record the backend keeps for the benchmark's player (a new record and a push token).
  std::string record;
  {
    // The seed backend lives only in this block, so its store is closed before the timed loop
    // starts.
    backend::BackendOptions o;
    o.databasePath = dir / "seed.db";
    o.serverConfigPath = dir / "config.json";
    std::string error;
    auto b = backend::Backend::Open(o, &error);
    auto s = b->SignInAnonymous();
    // The call's result is itself JSON text, hence the parse.
    Json all = Json::parse(
        b->CallFunction(
             s.token, "onGetAllV2",
             Json{{"UUID", s.uid}, {"COUNTRY", "English"}, {"LOCAL_DT", std::to_string(NowMs())}}
                 .dump())
            .result);
    all["PUSH_TOKEN"] = "token-0-0";
    record = all.dump();
  }
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO accounts(uid, record, updated_utc) VALUES('player', ?1, ?2) "
                     "ON CONFLICT(uid) DO UPDATE SET record = excluded.record, "
                     "updated_utc = excluded.updated_utc",
                     -1, &upsert, nullptr);
  int n = 0;
  Figures f = RunClients(1, kCallsSingle, [&](int) {
    return [&]() {
      // Parsing, changing and dumping the record happen inside the timed call, so the limit
      // includes the JSON work and not just the disk write.
      Json r = Json::parse(record);
      r["PUSH_TOKEN"] = "token-0-" + std::to_string(n++);
      std::string text = r.dump();
      // IMMEDIATE takes the write lock at the start of the transaction rather than at the first
      // write.
      sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
      sqlite3_bind_text(upsert, 1, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(upsert, 2, NowMs());
      bool ok = sqlite3_step(upsert) == SQLITE_DONE;
      // A statement that has been stepped must be reset before new values can be bound to it for
      // the next call.
      sqlite3_reset(upsert);
      return ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    };
  });
  // The statement goes first: sqlite3_close refuses to close a connection that still has one.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  return f;
}

double BareCallsPerSecond() {
  // Measured on the first call and kept for the life of the process, so every ratio in one run of
  // the program is against the same figure.
  static double rate = BareUpsert().callsPerSecond;
  return rate;
}

void BM_BackendBareSqliteUpsert(benchmark::State& state) {
  for (auto _ : state) Report(state, BareUpsert(), 0);
}

// --- in process

void BM_BackendUpdateInProcess(benchmark::State& state) {
  int clients = int(state.range(0));
  for (auto _ : state) {
    ScratchDir dir;
    backend::BackendOptions o;
    o.databasePath = dir / "store.db";
    o.serverConfigPath = dir / "config.json";
    std::string error;
    auto b = backend::Backend::Open(o, &error);
    if (!b) {
      state.SkipWithError(error.c_str());
      return;
    }
    Figures f = RunClients(clients, clients == 1 ? kCallsSingle : kCallsEach, [&](int i) {
      // Each client signs in separately and sends its own uid and token with its updates.
      auto s = b->SignInAnonymous();
      Json all = Json::parse(
          b->CallFunction(
               s.token, "onGetAllV2",
               Json{{"UUID", s.uid}, {"COUNTRY", "English"}, {"LOCAL_DT", std::to_string(NowMs())}}
                   .dump())
              .result);
      std::string dt = std::to_string(all["DT"].get<int64_t>());
      // The returned lambda is not mutable and std::function may copy it, so the call counter
      // lives behind a shared pointer that all copies share.
      auto n = std::make_shared<int>(0);
      // b can be captured by reference because RunClients joins its threads before returning; s
      // and dt are locals of this maker and must be copied.
      return std::function<bool()>([&b, s, dt, i, n] {
        return b
            ->CallFunction(
                s.token, "onUpdateUserData",
                Json{{"UUID", s.uid}, {"PACKET", PushTokenPacket(i, (*n)++)}, {"DT", dt}}.dump())
            .ok;
      });
    });
    Report(state, f, BareCallsPerSecond());
  }
}

// --- over loopback HTTP, to a real server process

class ServerProcess {
 public:
  ServerProcess(const ScratchDir& dir) {
    // The server binary is looked for beside the running benchmark's own executable, found through
    // Linux's /proc.
    std::string bin =
        (fs::read_symlink("/proc/self/exe").parent_path() / "ombrelune-backend").string();
    std::string db = dir / "http.db", config = dir / "config.json", log = dir / "server.log";
    // Port 0 lets the system choose a free port, which the server's first output line then tells.
    // argv points into these strings, so args must stay alive and unchanged until the spawn.
    std::vector<std::string> args = {bin, "--listen",        "127.0.0.1:0", "--db",
                                     db,  "--server-config", config};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fd[2];
    if (pipe(fd) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, and its standard error goes to a
    // log in the scratch folder.
    posix_spawn_file_actions_adddup2(&actions, fd[1], 1);
    posix_spawn_file_actions_addclose(&actions, fd[0]);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int rc = posix_spawn(&m_Pid, bin.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fd[1]);
    if (rc != 0) throw std::runtime_error("cannot start " + bin);
    std::string line;
    char c;
    auto deadline = Clock::now() + std::chrono::seconds(5);
    // Reads byte by byte up to the first newline. Polling in 100 ms slices lets the five-second
    // deadline be noticed while the server is silent.
    while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
      pollfd p{fd[0], POLLIN, 0};
      if (poll(&p, 1, 100) > 0 && read(fd[0], &c, 1) == 1) line.push_back(c);
    }
    close(fd[0]);
    if (line.rfind(':') == std::string::npos) throw std::runtime_error("the server did not start");
    port = std::stoi(line.substr(line.rfind(':') + 1));
  }
  // Waiting after SIGTERM reaps the child and ensures it has exited before the caller's ScratchDir
  // deletes the files it was using.
  ~ServerProcess() {
    kill(m_Pid, SIGTERM);
    int status = 0;
    waitpid(m_Pid, &status, 0);
  }
  int port = 0;

 private:
  pid_t m_Pid = 0;
};

void BM_BackendUpdateHttp(benchmark::State& state) {
  int clients = int(state.range(0));
  for (auto _ : state) {
    ScratchDir dir;
    std::unique_ptr<ServerProcess> server;
    // A server that does not start marks the benchmark as skipped with the reason, so the other
    // benchmarks still run.
    try {
      server = std::make_unique<ServerProcess>(dir);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    Figures f = RunClients(clients, clients == 1 ? kCallsSingle : kCallsEach, [&](int i) {
      auto client = std::make_shared<httplib::Client>("127.0.0.1", server->port);
      // Each client keeps one connection open across its calls, so the latencies are not dominated
      // by connecting; no-delay stops small requests from being held back for batching.
      client->set_keep_alive(true);
      client->set_tcp_nodelay(true);
      client->set_read_timeout(10);
      Json s = Json::parse(client->Post("/auth/anonymous", "", "application/json")->body);
      std::string uid = s["uid"], token = s["token"];
      httplib::Headers auth = {{"Authorization", "Bearer " + token}};
      // Wraps the arguments as {"data": ...} and returns the parsed body. A transport error or any
      // status but 200 becomes a null Json, which the timed caller below counts as a failure.
      auto call = [client, auth](const char* fn, const Json& data) {
        auto res = client->Post((std::string("/fn/") + fn).c_str(), auth,
                                Json{{"data", data}}.dump(), "application/json");
        return res && res->status == 200 ? Json::parse(res->body) : Json();
      };
      Json all =
          Json::parse(call("onGetAllV2", Json{{"UUID", uid},
                                              {"COUNTRY", "English"},
                                              {"LOCAL_DT", std::to_string(NowMs())}})["result"]
                          .get<std::string>());
      std::string dt = std::to_string(all["DT"].get<int64_t>());
      auto n = std::make_shared<int>(0);
      return std::function<bool()>([call, uid, dt, i, n] {
        return !call("onUpdateUserData",
                     Json{{"UUID", uid}, {"PACKET", PushTokenPacket(i, (*n)++)}, {"DT", dt}})
                    .is_null();
      });
    });
    Report(state, f, BareCallsPerSecond());
  }
}

// One iteration is already a full run of calls on a fresh store, so the library must not choose a
// repeat count itself.
BENCHMARK(BM_BackendBareSqliteUpsert)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackendUpdateInProcess)
    ->Arg(1)
    ->Arg(32)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackendUpdateHttp)
    ->Arg(1)
    ->Arg(32)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
