// Content download: a content set of about 54 MB (seven bundles of incompressible bytes, built by
// the content builder) served over loopback HTTP by cpp-httplib in this process, fetched the way
// the game fetches it — the bundle list and the manifest through the HTTP client, then every
// bundle through the bundle cache, one at a time in manifest order, each checked (MD5, zip
// directory) and stored before the next starts — against the curl command fetching the same
// files in one run (one connection, -o per file). Counters: game_MBps, curl_MBps and
// ratio = game throughput / curl throughput (aim: 0.9 or better).
//
// Beside it, the time to load every bundle from the cache (each checked and opened, as the
// validation screen's second pass does), for that set and for the sample content the build
// made (generated/content).
//
//   build/bin/ombrelune_bench --benchmark_filter=Download
//
// Everything lives in a scratch folder under $TMPDIR (or /tmp); its disk decides the figures.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "lib/ContentBuilder.h"
#include "platform/Http.h"
#include "platform/Json.h"
#include "platform/Settings.h"
#include "platform/bundles/BundleArchive.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleManifest.h"
#include "platform/headless/HeadlessHost.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t kBundleBytes = 9 * 1024 * 1024;  // per content bundle besides the scripts

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// The content set, its server and a scratch folder, made once for every benchmark.
struct Fixture {
  fs::path root;
  fs::path served;  // root/server/AOS/1
  std::vector<std::string> files;  // as served, in fetch order: list, manifest, bundles
  platform::BundleManifest manifest;
  uint64_t totalBytes = 0;
  std::map<std::string, std::shared_ptr<std::string>> bodies;
  httplib::Server server;
  std::thread thread;
  int port = 0;

  Fixture() {
    std::string pattern = (fs::temp_directory_path() / "ombrelune-download-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root = pattern;
    fs::path source = root / "source";
    std::mt19937_64 random(20261223);
    auto write = [](const fs::path& path, const std::string& bytes) {
      fs::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << bytes;
    };
    write(source / "scripts/Scripts/VALUE.json", R"([{"KEY": "bench", "VALUE": 1}])");
    for (const char* bundle : {"atlas", "shop", "sound", "textures", "event", "dlc"}) {
      // Several files per bundle, like pictures: 1 MB each.
      for (size_t part = 0; part < kBundleBytes / (1 << 20); ++part) {
        std::string bytes(1 << 20, '\0');
        for (size_t i = 0; i < bytes.size(); i += 8) {
          uint64_t v = random();
          std::memcpy(bytes.data() + i, &v, 8);
        }
        write(source / bundle / "Data" / (std::to_string(part) + ".bin"), bytes);
      }
    }
    content::BuildOptions options;
    options.source = source;
    options.output = root / "server";
    options.version = 1;
    content::BuildResult built = content::ContentBuilder::Build(options);
    if (!built.ok) throw std::runtime_error("the benchmark content does not build");
    served = built.folder;
    manifest = built.manifest;
    files.push_back(content::ContentBuilder::kBundleListName);
    files.push_back(content::ContentBuilder::kManifestName);
    for (const auto& name : manifest.Names()) files.push_back(name);
    for (const auto& name : files) {
      std::ifstream in(served / name, std::ios::binary);
      auto body = std::make_shared<std::string>((std::istreambuf_iterator<char>(in)),
                                                std::istreambuf_iterator<char>());
      totalBytes += body->size();
      bodies[name] = body;
    }
    fs::remove_all(source);

    server.Get(R"(/AOS/1/([a-zA-Z._]+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                 auto found = bodies.find(request.matches[1]);
                 if (found == bodies.end()) {
                   response.status = 404;
                   return;
                 }
                 auto body = found->second;
                 response.set_content_provider(
                     body->size(), "application/octet-stream",
                     [body](size_t offset, size_t length, httplib::DataSink& sink) {
                       return sink.write(body->data() + offset, length);
                     });
               });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Fixture() {
    server.stop();
    if (thread.joinable()) thread.join();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string Url(const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(port) + "/AOS/1/" + name;
  }
  double MegaBytes() const { return static_cast<double>(totalBytes) / (1 << 20); }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// The curl command fetching every file in one run; its wall time in seconds.
double RunCurl(const Fixture& f, const fs::path& into) {
  fs::create_directories(into);
  std::vector<std::string> args = {"curl", "--silent", "--show-error", "--fail"};
  for (const auto& name : f.files) {
    args.push_back("-o");
    args.push_back((into / name).string());
    args.push_back(f.Url(name));
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot run curl");
  int status = 0;
  waitpid(pid, &status, 0);
  double seconds = Seconds(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("curl failed");
  return seconds;
}

// Steps the host until `done` holds, as the frames of the game would.
template <typename F>
void Pump(platform::HeadlessHost& host, F done) {
  while (!done()) {
    host.RunPosted();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

// The game's way: the list and the manifest through the HTTP client, then each bundle through
// the cache, one at a time. Returns the wall time; every bundle is checked and stored.
double RunGame(const Fixture& f, platform::HeadlessHost& host, platform::Http& http,
               const fs::path& cacheRoot) {
  auto start = Clock::now();
  platform::BundleCache cache(host, http, cacheRoot);
  bool listed = false;
  platform::HttpRequest list;
  list.url = f.Url(f.files[0]);
  http.Send(list, [&](const platform::HttpResponse& r) {
    if (!r.ok) throw std::runtime_error("list: " + r.error);
    listed = true;
  });
  Pump(host, [&] { return listed; });
  platform::Md5 md5;
  md5.Update(*f.bodies.at(content::ContentBuilder::kManifestName));
  std::vector<std::pair<std::string, std::string>> order = {
      {content::ContentBuilder::kManifestName, md5.FinalHex()}};
  for (const auto& b : f.manifest.Bundles()) order.emplace_back(b.name, b.hash);
  for (const auto& [name, hash] : order) {
    auto request = cache.Get(f.Url(name), name, hash);
    Pump(host, [&] { return request->IsFinished(); });
    if (!request->IsDone() || request->FromCache())
      throw std::runtime_error(name + ": " + request->Error());
  }
  return Seconds(start);
}

void BM_DownloadGameVsCurl(benchmark::State& state) {
  Fixture& f = Shared();
  platform::HeadlessHost host;
  auto http = platform::CreateCurlHttp(host);
  double game = 0, curl = 0;
  int runs = 0;
  for (auto _ : state) {
    fs::path curlDir = f.root / "curl";
    fs::path cacheDir = f.root / "cache";
    fs::remove_all(curlDir);
    fs::remove_all(cacheDir);
    double c = RunCurl(f, curlDir);
    double g = RunGame(f, host, *http, cacheDir);
    state.SetIterationTime(g);
    game += g;
    curl += c;
    ++runs;
  }
  state.counters["MB"] = f.MegaBytes();
  state.counters["game_MBps"] = f.MegaBytes() * runs / game;
  state.counters["curl_MBps"] = f.MegaBytes() * runs / curl;
  state.counters["ratio"] = curl / game;
}
BENCHMARK(BM_DownloadGameVsCurl)->Name("Download/GameVsCurl")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Every bundle of `bundles` (name, hash) answered from the cache at `cacheRoot`.
double LoadAll(platform::HeadlessHost& host, platform::Http& http, const fs::path& cacheRoot,
               const std::vector<platform::BundleManifest::Bundle>& bundles) {
  auto start = Clock::now();
  platform::BundleCache cache(host, http, cacheRoot);
  for (const auto& b : bundles) {
    auto request = cache.Get("", b.name, b.hash);
    Pump(host, [&] { return request->IsFinished(); });
    if (!request->IsDone() || !request->FromCache())
      throw std::runtime_error(b.name + ": " + request->Error());
  }
  return Seconds(start);
}

void BM_DownloadLoadFromCache(benchmark::State& state) {
  Fixture& f = Shared();
  platform::HeadlessHost host;
  auto http = platform::CreateCurlHttp(host);
  fs::path cacheDir = f.root / "cache-load";
  fs::remove_all(cacheDir);
  RunGame(f, host, *http, cacheDir);
  for (auto _ : state) state.SetIterationTime(LoadAll(host, *http, cacheDir, f.manifest.Bundles()));
  state.counters["MB"] = f.MegaBytes();
}
BENCHMARK(BM_DownloadLoadFromCache)->Name("Download/LoadFromCache")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The sample content the build made, laid into a cache as a download would leave it.
void BM_DownloadLoadSampleFromCache(benchmark::State& state) {
  fs::path built = fs::path(OMBRELUNE_BUILT_CONTENT_DIR) / "AOS" /
                   std::to_string(OMBRELUNE_CONTENT_VERSION);
  std::string error;
  auto manifestBundle = platform::BundleArchive::Open(built / content::ContentBuilder::kManifestName, error);
  auto manifest = manifestBundle ? platform::BundleManifest::FromArchive(*manifestBundle, error)
                                 : std::nullopt;
  if (!manifest) {
    state.SkipWithError(("no built sample content: " + error).c_str());
    return;
  }
  Fixture& f = Shared();
  fs::path cacheDir = f.root / "cache-sample";
  fs::remove_all(cacheDir);
  double bytes = 0;
  for (const auto& b : manifest->Bundles()) {
    fs::create_directories(cacheDir / b.name);
    fs::copy_file(built / b.name, cacheDir / b.name / (b.hash + ".bundle"));
    bytes += static_cast<double>(fs::file_size(built / b.name));
  }
  platform::HeadlessHost host;
  auto http = platform::CreateCurlHttp(host);
  for (auto _ : state) state.SetIterationTime(LoadAll(host, *http, cacheDir, manifest->Bundles()));
  state.counters["MB"] = bytes / (1 << 20);
}
BENCHMARK(BM_DownloadLoadSampleFromCache)->Name("Download/LoadSampleFromCache")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
