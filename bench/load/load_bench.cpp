// ombrelune-load-bench: real ombrelune-backend processes over loopback, driven by N keep-alive
// clients, each its own player, sending what the game sends most (record updates, and a
// record fetch every fifth call) for a fixed time. Three set-ups, one after the other in the
// same run: one process on a SQLite file, one process on PostgreSQL, and two processes on the
// same PostgreSQL database with the clients shared between them. For each it prints calls/s,
// p50/p95/p99 latency and errors, the throughput of the first and the last ten seconds; beside
// them the ceiling of a bare SQLite loop with the same journal settings (WAL,
// synchronous=FULL, one write per transaction), measured in the same run on the same disk.
//
//   build/bin/ombrelune-load-bench --clients 32 --seconds 60 [--setups sqlite,pg,pg2]
//
// The stores live in a scratch folder under $TMPDIR (or /tmp), removed afterwards; the
// PostgreSQL one is a throw-away cluster there (backend/scripts/pg-cluster, with PostgreSQL's
// durable defaults: fsync and synchronous commit on).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFetchEvery = 5;  // one record fetch per this many calls

struct Options {
  int clients = 32;
  int seconds = 60;
  int ceilingSeconds = 10;
  std::string setups = "sqlite,pg,pg2";
};

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A scratch folder with a configuration whose limits let one address hold every client.
struct Scratch {
  fs::path path;
  explicit Scratch(int clients) {
    std::string pattern = (fs::temp_directory_path() / "ombrelune-load-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
    Json config = Json::parse(R"({"FAQ":"","PLATFORM":{"AOS":{"BUNDLE_VERSION":1}},
      "NOTICE":{},"DT":0,"ACTIVE_USER_TACKING":true,"CUSTOM_BANNER":{},"MAIL":{}})");
    config["BACKEND"]["HTTP"] = {{"MAX_CONNECTIONS_PER_ADDRESS", clients + 16},
                                 {"CALLS_PER_MINUTE_PER_ADDRESS", 1'000'000'000},
                                 {"SIGN_UPS_PER_HOUR_PER_ADDRESS", 1'000'000'000}};
    std::ofstream(path / "config.json") << config.dump(2);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// The server process, started with --listen 127.0.0.1:0; its port is read from its first line.
struct Server {
  pid_t pid = 0;
  int port = 0;
  Server(const fs::path& binary, const Scratch& scratch, const std::string& db, int number) {
    std::string bin = binary.string(), config = (scratch.path / "config.json").string(),
                log = (scratch.path / ("server" + std::to_string(number) + ".log")).string();
    std::vector<std::string> args = {bin, "--listen",        "127.0.0.1:0", "--db",
                                     db,  "--server-config", config};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT, 0600);
    int rc = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) throw std::runtime_error("cannot start " + bin);
    std::string line;
    char c;
    while (line.find('\n') == std::string::npos && read(out[0], &c, 1) == 1) line.push_back(c);
    close(out[0]);
    size_t colon = line.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("the server did not start");
    port = std::stoi(line.substr(colon + 1));
  }
  ~Server() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
};

// A blocking HTTP/1.1 client on one keep-alive connection.
class Connection {
 public:
  explicit Connection(int port) {
    m_Fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    int one = 1;
    setsockopt(m_Fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (connect(m_Fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      throw std::runtime_error("cannot connect");
    }
  }
  ~Connection() { close(m_Fd); }

  // The status (0 when the connection failed) and the body.
  int Post(const std::string& path, const std::string& body, const std::string& token,
           std::string* reply) {
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.empty()) request += "Authorization: Bearer " + token + "\r\n";
    request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + body;
    for (size_t sent = 0; sent < request.size();) {
      ssize_t n = send(m_Fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return 0;
      sent += size_t(n);
    }
    size_t end;
    while ((end = m_In.find("\r\n\r\n")) == std::string::npos) {
      if (!Receive()) return 0;
    }
    std::string header = m_In.substr(0, end);
    size_t length = 0;
    if (size_t at = header.find("Content-Length: "); at != std::string::npos) {
      length = std::stoul(header.substr(at + 16));
    }
    while (m_In.size() < end + 4 + length) {
      if (!Receive()) return 0;
    }
    *reply = m_In.substr(end + 4, length);
    m_In.erase(0, end + 4 + length);
    return header.size() > 12 ? std::stoi(header.substr(9, 3)) : 0;
  }

 private:
  bool Receive() {
    char buffer[16384];
    ssize_t n = recv(m_Fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    m_In.append(buffer, size_t(n));
    return true;
  }
  int m_Fd;
  std::string m_In;
};

struct Sample {
  float ms;
  uint16_t second;  // since the start of the load
  bool ok;
};

// One player: signs in, fetches its record, then updates and fetches until the deadline.
void RunClient(int port, int index, Clock::time_point start, Clock::time_point deadline,
               std::vector<Sample>* samples) {
  Connection c(port);
  std::string reply;
  if (c.Post("/auth/anonymous", "", "", &reply) != 200) {
    samples->push_back({0, 0, false});
    return;
  }
  Json signIn = Json::parse(reply);
  std::string uid = signIn["uid"], token = signIn["token"];
  std::string dt;
  auto fetch = [&] {
    Json data{{"UUID", uid}, {"COUNTRY", "English"}, {"LOCAL_DT", std::to_string(NowMs())}};
    int status = c.Post("/fn/onGetAllV2", Json{{"data", data}}.dump(), token, &reply);
    if (status != 200) return false;
    Json record = Json::parse(Json::parse(reply)["result"].get<std::string>());
    dt = std::to_string(record["DT"].get<int64_t>());
    return true;
  };
  fetch();
  for (int n = 1; Clock::now() < deadline; ++n) {
    auto t0 = Clock::now();
    bool ok;
    if (n % kFetchEvery == 0) {
      ok = fetch();
    } else {
      Json packet{{"NICK", "p" + std::to_string(index) + "-" + std::to_string(n)}};
      Json data{{"UUID", uid}, {"PACKET", packet.dump()}, {"DT", dt}};
      ok = c.Post("/fn/onUpdateUserData", Json{{"data", data}}.dump(), token, &reply) == 200;
    }
    auto t1 = Clock::now();
    samples->push_back(
        {std::chrono::duration<float, std::milli>(t1 - t0).count(),
         uint16_t(std::chrono::duration_cast<std::chrono::seconds>(t0 - start).count()), ok});
  }
}

// The bare store loop: the same journal settings, one record update and one log row per
// transaction, for the given time. Returns writes per second.
double BareSqliteCeiling(const fs::path& file, int seconds) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
               "CREATE TABLE accounts(uid TEXT PRIMARY KEY, record TEXT NOT NULL);"
               "CREATE TABLE logs(id INTEGER PRIMARY KEY, uid TEXT, entry TEXT);"
               "INSERT INTO accounts VALUES('player', '');",
               nullptr, nullptr, nullptr);
  sqlite3_stmt *update = nullptr, *log = nullptr;
  sqlite3_prepare_v2(db, "UPDATE accounts SET record = ?1 WHERE uid = 'player'", -1, &update,
                     nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO logs(uid, entry) VALUES('player', ?1)", -1, &log, nullptr);
  const std::string record(2048, 'r');
  auto deadline = Clock::now() + std::chrono::seconds(seconds);
  auto start = Clock::now();
  int64_t writes = 0;
  while (Clock::now() < deadline) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_text(update, 1, record.data(), int(record.size()), SQLITE_STATIC);
    sqlite3_step(update);
    sqlite3_reset(update);
    sqlite3_bind_text(log, 1, "{}", -1, SQLITE_STATIC);
    sqlite3_step(log);
    sqlite3_reset(log);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) ++writes;
  }
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  sqlite3_finalize(update);
  sqlite3_finalize(log);
  sqlite3_close(db);
  return double(writes) / elapsed;
}

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--setups" && i + 1 < argc) {
      o->setups = argv[++i];
      continue;
    }
    int* target = a == "--clients"           ? &o->clients
                  : a == "--seconds"         ? &o->seconds
                  : a == "--ceiling-seconds" ? &o->ceilingSeconds
                                             : nullptr;
    if (!target || i + 1 >= argc) return false;
    *target = std::atoi(argv[++i]);
    if (*target <= 0) return false;
  }
  return o->seconds >= 1 && o->seconds < 65536;
}

double Percentile(const std::vector<float>& sorted, double p) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
}

}  // namespace

// A throw-away PostgreSQL cluster in the scratch folder, for the PostgreSQL set-ups.
struct PgCluster {
  std::string dir, address;
  // Beside the scratch folder, not in it: as root, the cluster belongs to "nobody", who must
  // reach its folder (the scratch folder is owner-only).
  explicit PgCluster(const fs::path& scratch) : dir(scratch.string() + "-pg") {
    std::string command = Script() + " start " + dir + " --durable";
    FILE* out = popen(command.c_str(), "r");
    char line[512] = {};
    if (!out || !std::fgets(line, sizeof line, out) || pclose(out) != 0)
      throw std::runtime_error("cannot start a PostgreSQL cluster (is postgresql installed?)");
    address = line;
    while (!address.empty() && address.back() == '\n') address.pop_back();
  }
  ~PgCluster() {
    std::string command = Script() + " stop " + dir;
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "cannot stop %s\n", dir.c_str());
  }
  static std::string Script() {
    return std::string(OMBRELUNE_SOURCE_DIR) + "/backend/scripts/pg-cluster";
  }
};

struct Result {
  std::string name;
  size_t calls = 0;
  double rate = 0, p50 = 0, p95 = 0, p99 = 0, max = 0, first = 0, last = 0;
  int64_t errors = 0;
};

// Runs the clients against the servers (client i on server i % count) for the given time.
Result RunLoad(const std::string& name, const std::vector<int>& ports, const Options& o) {
  std::vector<std::vector<Sample>> samples(size_t(o.clients));
  auto start = Clock::now();
  auto deadline = start + std::chrono::seconds(o.seconds);
  std::vector<std::thread> clients;
  for (int i = 0; i < o.clients; ++i) {
    clients.emplace_back([&, i] {
      try {
        RunClient(ports[size_t(i) % ports.size()], i, start, deadline, &samples[size_t(i)]);
      } catch (const std::exception&) {
        samples[size_t(i)].push_back({0, 0, false});
      }
    });
  }
  for (auto& t : clients) t.join();
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

  std::vector<float> latencies;
  std::vector<int64_t> perSecond(size_t(o.seconds) + 1, 0);
  Result r;
  r.name = name;
  for (const auto& client : samples) {
    for (const Sample& s : client) {
      if (!s.ok) {
        ++r.errors;
        continue;
      }
      latencies.push_back(s.ms);
      ++perSecond[std::min(size_t(s.second), perSecond.size() - 1)];
    }
  }
  std::sort(latencies.begin(), latencies.end());
  r.calls = latencies.size();
  r.rate = double(latencies.size()) / elapsed;
  int window = std::min(10, o.seconds);
  auto windowRate = [&](int from) {
    int64_t n = 0;
    for (int s = from; s < from + window; ++s) n += perSecond[size_t(s)];
    return double(n) / window;
  };
  r.first = windowRate(0);
  r.last = windowRate(o.seconds - window);
  r.p50 = Percentile(latencies, 0.50);
  r.p95 = Percentile(latencies, 0.95);
  r.p99 = Percentile(latencies, 0.99);
  r.max = latencies.empty() ? 0.0 : double(latencies.back());
  return r;
}

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, &o)) {
    std::fprintf(stderr,
                 "usage: ombrelune-load-bench [--clients N] [--seconds S] [--ceiling-seconds S]"
                 " [--setups sqlite,pg,pg2]\n");
    return 2;
  }
  auto wanted = [&](const char* setup) {
    return ("," + o.setups + ",").find(std::string(",") + setup + ",") != std::string::npos;
  };
  fs::path server = fs::read_symlink("/proc/self/exe").parent_path() / "ombrelune-backend";
  Scratch scratch(o.clients);
  double ceiling = BareSqliteCeiling(scratch.path / "bare.db", o.ceilingSeconds);

  std::vector<Result> results;
  if (wanted("sqlite")) {
    Server process(server, scratch, (scratch.path / "store.db").string(), 1);
    results.push_back(RunLoad("SQLite, 1 process", {process.port}, o));
  }
  if (wanted("pg") || wanted("pg2")) {
    try {
      PgCluster cluster(scratch.path);
      if (wanted("pg")) {
        // Each set-up on a database of its own, so the second starts as empty as the first.
        Server process(server, scratch, cluster.address, 2);
        results.push_back(RunLoad("PostgreSQL, 1 process", {process.port}, o));
      }
      if (wanted("pg2")) {
        std::string address = cluster.address;
        std::string command = "psql -q -d '" + address + "' -c 'CREATE DATABASE two' >/dev/null";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot create a database");
        address.replace(address.find("/postgres?"), 10, "/two?");
        Server a(server, scratch, address, 3), b(server, scratch, address, 4);
        results.push_back(RunLoad("PostgreSQL, 2 processes", {a.port, b.port}, o));
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "PostgreSQL set-ups left out: %s\n", e.what());
    }
  }

  std::printf("%d clients for %d s each\n", o.clients, o.seconds);
  std::printf("%-24s %9s %9s %8s %8s %8s %8s %7s %9s %9s\n", "set-up", "calls", "calls/s", "p50 ms",
              "p95 ms", "p99 ms", "max ms", "errors", "first10s", "last10s");
  int64_t errors = 0;
  for (const Result& r : results) {
    std::printf("%-24s %9zu %9.0f %8.2f %8.2f %8.2f %8.2f %7lld %9.0f %9.0f\n", r.name.c_str(),
                r.calls, r.rate, r.p50, r.p95, r.p99, r.max, static_cast<long long>(r.errors),
                r.first, r.last);
    errors += r.errors;
  }
  std::printf(
      "bare SQLite loop (WAL, synchronous=FULL, one write per transaction, %d s): %.0f writes/s\n",
      o.ceilingSeconds, ceiling);
  for (const Result& r : results)
    std::printf("  %s: calls/s to that %.2f\n", r.name.c_str(),
                ceiling > 0 ? r.rate / ceiling : 0.0);
  return errors == 0 ? 0 : 1;
}
