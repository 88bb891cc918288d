// The reference backend's logic in process, sustained: 32 players, each on its own thread,
// send for a fixed time what the client sends most (nine changes, then a record fetch), while
// one of them has a long history of logged changes. Prints calls per second over the run and
// in its first and last second (a cost that grows with the history shows as decay), p50/p99
// latency, the long-history player's p99 and the errors. The bare SQLite ceiling is
// BM_BackendBareSqliteUpsert of the same program.
//
//   build/bin/ombrelune_bench --benchmark_filter='BackendBare|BackendLogic'
//
// OMBRELUNE_BENCH_SECONDS sets the run time (default 10). The store lives under $TMPDIR.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "backend/Backend.h"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPlayers = 32;
constexpr int kHistoryRows = 200000;  // log rows of the long-history player

struct Player {
  std::string uid, token, dt;
};

bool Fetch(backend::Backend& b, Player& p) {
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  auto r = b.CallFunction(
      p.token, "onGetAllV2",
      Json{{"UUID", p.uid}, {"COUNTRY", "English"}, {"LOCAL_DT", std::to_string(now)}}.dump());
  if (!r.ok) return false;
  p.dt = std::to_string(Json::parse(r.result)["DT"].get<int64_t>());
  return true;
}

// Gives the player `rows` logged changes, written straight into the store.
void AddHistory(const std::string& db, const std::string& uid, int rows) {
  sqlite3* s = nullptr;
  sqlite3_open(db.c_str(), &s);
  sqlite3_exec(s, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(s,
                     "INSERT INTO logs(uid, server_utc, fn, name, entry) "
                     "VALUES(?1, 0, 'onUpdateUserData', 'ObtainStoryReward', '{}')",
                     -1, &q, nullptr);
  for (int i = 0; i < rows; ++i) {
    sqlite3_bind_text(q, 1, uid.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(q);
    sqlite3_reset(q);
  }
  sqlite3_finalize(q);
  sqlite3_exec(s, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(s);
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

void BM_BackendLogicSustained(benchmark::State& state) {
  const char* env = std::getenv("OMBRELUNE_BENCH_SECONDS");
  const int seconds = env ? std::max(1, std::atoi(env)) : 10;
  for (auto _ : state) {
    std::string pattern = (fs::temp_directory_path() / "ombrelune-logic-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      state.SkipWithError("mkdtemp failed");
      return;
    }
    fs::path dir = pattern;
    std::ofstream(dir / "config.json") << R"({"FAQ":"","PLATFORM":{"AOS":{"BUNDLE_VERSION":1}},
      "NOTICE":{},"DT":0,"ACTIVE_USER_TACKING":true,"CUSTOM_BANNER":{},"MAIL":{}})";
    backend::BackendOptions o;
    o.databasePath = (dir / "store.db").string();
    o.serverConfigPath = (dir / "config.json").string();
    std::string error;
    auto b = backend::Backend::Open(o, &error);
    if (!b) {
      state.SkipWithError(error.c_str());
      return;
    }
    std::vector<Player> players(kPlayers);
    for (auto& p : players) {
      auto s = b->SignInAnonymous();
      p = {s.uid, s.token, ""};
      Fetch(*b, p);
    }
    AddHistory(o.databasePath, players[0].uid, kHistoryRows);

    std::vector<std::vector<double>> latencies(kPlayers);
    std::vector<std::vector<int64_t>> perSecond(kPlayers, std::vector<int64_t>(size_t(seconds)));
    std::atomic<int64_t> errors{0};
    std::barrier start(kPlayers + 1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i) {
      threads.emplace_back([&, i] {
        Player& p = players[size_t(i)];
        start.arrive_and_wait();
        const auto t0 = Clock::now();
        for (int n = 0;; ++n) {
          const auto before = Clock::now();
          const auto second = std::chrono::duration_cast<std::chrono::seconds>(before - t0).count();
          if (second >= seconds) break;
          bool ok = true;
          if (n % 10 == 9) {
            ok = Fetch(*b, p);
          } else {
            Json packet{{"PUSH_TOKEN", "token-" + std::to_string(i) + "-" + std::to_string(n)}};
            ok = b->CallFunction(
                      p.token, "onUpdateUserData",
                      Json{{"UUID", p.uid}, {"PACKET", packet.dump()}, {"DT", p.dt}}.dump())
                     .ok;
          }
          if (!ok) ++errors;
          latencies[size_t(i)].push_back(
              std::chrono::duration<double, std::micro>(Clock::now() - before).count());
          ++perSecond[size_t(i)][size_t(second)];
        }
      });
    }
    start.arrive_and_wait();
    for (auto& t : threads) t.join();

    std::vector<double> all;
    int64_t first = 0, last = 0;
    for (int i = 0; i < kPlayers; ++i) {
      all.insert(all.end(), latencies[size_t(i)].begin(), latencies[size_t(i)].end());
      first += perSecond[size_t(i)].front();
      last += perSecond[size_t(i)].back();
    }
    state.SetIterationTime(seconds);
    state.counters["calls_per_s"] = double(all.size()) / seconds;
    state.counters["first_s_calls"] = double(first);
    state.counters["last_s_calls"] = double(last);
    state.counters["p50_us"] = Percentile(all, 0.50);
    state.counters["p99_us"] = Percentile(all, 0.99);
    state.counters["long_history_p99_us"] = Percentile(latencies[0], 0.99);
    state.counters["errors"] = double(errors.load());
    b.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
}

BENCHMARK(BM_BackendLogicSustained)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
