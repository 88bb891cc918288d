// The windowed game measured from outside, as a player's machine runs it: start-up times, an idle
// title and a story run, with the CPU the process takes (all its threads, as a share of one
// core), the frames it presents, the intervals between them, its longest frames and its peak
// memory. Run under a display (scripts/bench-window starts Xvfb for it).
//
//   ombrelune_window_bench --game build-bench/bin/ombrelune [--runs N] [--idle SECONDS]
//                          [--episode N] [--pace auto] [--work DIR] [--without-frame-stats]
//
// Each run starts from an empty data folder: a first start (content downloaded from the build's
// bundles), a cached start, an idle title, then the story played by the game's unattended
// driver twice: with the GL's rasterizer (Mesa's, on the CPU here) on one thread and on its
// default threads. Figures are medians
// over the runs. The game reports its frames through --frame-stats; marks come from the lines
// the unattended driver prints, timed as they arrive.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Options {
  std::string game;
  int runs = 1;
  double idleSeconds = 20;
  int episode = 1;
  std::string pace = "auto";
  fs::path work;
  bool frameStats = true;  // off for a build that cannot report its frames
};

// CPU seconds (user + system, every thread) the process has used so far.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string f;
  unsigned long long utime = 0, stime = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::stoull(f);
    if (i == 15) stime = std::stoull(f);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Frame {
  double start;
  double ms;
  bool presented;
  double drawMs;    // of `ms`, drawing and presenting
  double cpuMs;     // the main thread on a CPU
  double queuedMs;  // the main thread waiting for a CPU (a loaded machine)
};

struct Run {
  double started = 0;
  std::vector<std::pair<double, std::string>> lines;  // time of arrival, text
  std::vector<Frame> frames;
  double peakRssMiB = 0;
  int status = -1;
};

// Starts the game; `onLine` sees each printed line as it arrives (with the pid) and returns
// false to end the run (the game is asked to quit, as a window close would). `deadline` seconds
// after the start it is asked to quit too.
Run Play(const Options& o, const std::vector<std::string>& args,
         const std::vector<std::string>& env, double deadline,
         const std::function<bool(pid_t, double, const std::string&)>& onLine,
         const std::function<bool(pid_t, double)>& onTick = {}) {
  Run run;
  fs::path stats = o.work / "frames.txt";
  fs::remove(stats);
  int out[2];
  if (pipe(out) != 0) return run;
  std::vector<std::string> argv = {o.game};
  argv.insert(argv.end(), args.begin(), args.end());
  if (o.frameStats) {
    argv.push_back("--frame-stats");
    argv.push_back(stats.string());
  }
  run.started = Now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    int log = open((o.work / "game.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log >= 0) dup2(log, 2);
    close(out[0]);
    close(out[1]);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  close(out[1]);
  std::string pending;
  bool asked = false;
  auto quit = [&] {
    if (!asked) kill(pid, SIGTERM);  // SDL turns it into a quit request
    asked = true;
  };
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    int ready = poll(&p, 1, 50);
    double t = Now();
    if (ready > 0) {
      char buf[4096];
      ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      pending.append(buf, static_cast<size_t>(n));
      for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
        std::string line = pending.substr(0, nl);
        pending.erase(0, nl + 1);
        run.lines.emplace_back(t - run.started, line);
        if (!asked && !onLine(pid, t - run.started, line)) quit();
      }
    }
    if (!asked && onTick && !onTick(pid, t - run.started)) quit();
    if (!asked && t - run.started > deadline) {
      std::fprintf(stderr, "window bench: the run took longer than %.0f s; stopped\n", deadline);
      quit();
    }
  }
  close(out[0]);
  // What the game printed, timed, for a look at where the time went.
  if (std::FILE* f = std::fopen((o.work / "lines.txt").c_str(), "a")) {
    std::fprintf(f, "--- %s\n",
                 [&] {
                   std::string all;
                   for (auto& a : args) all += a + " ";
                   return all;
                 }()
                     .c_str());
    for (auto& [t, line] : run.lines) std::fprintf(f, "%8.3f %s\n", t, line.c_str());
    std::fclose(f);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.status = status;
  run.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::ifstream in(stats);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    Frame f{};
    if (!(fields >> f.start >> f.ms >> f.presented)) continue;
    fields >> f.drawMs >> f.cpuMs >> f.queuedMs;
    f.start -= run.started;
    run.frames.push_back(f);
  }
  // Kept for a look at the long frames: one file for the runs of each kind, named for the run's
  // first argument and its environment ("frames-play-episode-LP_NUM_THREADS=0.txt").
  std::string kind = args.empty() ? std::string() : args[0].substr(args[0].find_first_not_of('-'));
  for (const std::string& e : env) kind += "-" + e;
  fs::path kept = o.work / ("frames-" + kind + ".txt");
  std::ofstream(kept, std::ios::app) << std::ifstream(stats).rdbuf();
  return run;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(
      std::clamp(p * static_cast<double>(v.size() - 1), 0.0, static_cast<double>(v.size() - 1)));
  return v[i];
}

double Median(std::vector<double> v) {
  return Percentile(std::move(v), 0.5);
}

// Frames between two times of a run.
struct Window {
  double cpuPercent = 0;
  double presentsPerSecond = 0;
  double intervalP50 = 0, intervalP99 = 0, intervalMax = 0;  // ms between presents
  double frameMax = 0;                                       // ms, longest frame
  double frameMaxDraw = 0;    // ms of the longest frame spent drawing and presenting
  double frameMaxQueued = 0;  // ms of the longest frame spent waiting for a CPU
  double cpuMax = 0;          // ms, most CPU time of the main thread in one frame
  int framesOver33 = 0;
  int cpuOver33 = 0;  // frames whose main thread took more than 33 ms of CPU
};

Window Measure(const Run& run, double from, double to, double cpuFrom, double cpuTo) {
  Window w;
  double seconds = std::max(1e-6, to - from);
  w.cpuPercent = (cpuTo - cpuFrom) / seconds * 100.0;
  std::vector<double> intervals;
  double lastPresent = -1;
  int presents = 0;
  for (const Frame& f : run.frames) {
    if (f.start < from || f.start > to) continue;
    if (f.ms > w.frameMax) {
      w.frameMax = f.ms;
      w.frameMaxDraw = f.drawMs;
      w.frameMaxQueued = f.queuedMs;
    }
    w.cpuMax = std::max(w.cpuMax, f.cpuMs);
    w.framesOver33 += f.ms > 33.0;
    w.cpuOver33 += f.cpuMs > 33.0;
    if (!f.presented) continue;
    ++presents;
    if (lastPresent >= 0) intervals.push_back((f.start - lastPresent) * 1000.0);
    lastPresent = f.start;
  }
  w.presentsPerSecond = presents / seconds;
  w.intervalP50 = Percentile(intervals, 0.5);
  w.intervalP99 = Percentile(intervals, 0.99);
  w.intervalMax = intervals.empty() ? 0 : *std::max_element(intervals.begin(), intervals.end());
  return w;
}

bool StartsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

struct Figures {
  std::vector<double> firstStart, cachedStart;
  std::vector<Window> idle, storyOneThread, storyThreads;
  std::vector<double> storyOneThreadRss, storyThreadsRss, idleRss;
};

// A start until the title can be used (the sign-in choice, or "touch to start").
std::optional<double> Start(const Options& o, const fs::path& data, const char* what) {
  std::optional<double> at;
  Run run = Play(o, {"--demo", "--data-dir", data.string()}, {}, 300,
                 [&](pid_t, double t, const std::string& line) {
                   if (!StartsWith(line, "title: ")) return true;
                   at = t;
                   return false;
                 });
  if (!at) std::fprintf(stderr, "window bench: the %s never reached the title\n", what);
  return at;
}

std::optional<Window> Idle(const Options& o, const fs::path& data, double settle, double& rss) {
  double cpuFrom = 0, cpuTo = 0, from = settle, to = settle + o.idleSeconds;
  bool started = false;
  Run run = Play(
      o, {"--data-dir", data.string()}, {}, to + 60,
      [](pid_t, double, const std::string&) { return true; },
      [&](pid_t pid, double t) {
        if (!started && t >= from) {
          started = true;
          from = t;
          cpuFrom = CpuSeconds(pid);
        }
        if (started && t >= to) {
          to = t;
          cpuTo = CpuSeconds(pid);
          return false;
        }
        return true;
      });
  if (!started || cpuTo == 0) return std::nullopt;
  rss = run.peakRssMiB;
  return Measure(run, from, to, cpuFrom, cpuTo);
}

// The GL's rasterizer on one thread, or on its default threads.
enum class Drawing { GlOneThread, GlThreads };

std::optional<Window> Story(const Options& o, const fs::path& data, Drawing drawing, double& rss) {
  double from = -1, to = -1, cpuFrom = 0, cpuTo = 0;
  std::vector<std::string> env;
  if (drawing == Drawing::GlOneThread) env.push_back("LP_NUM_THREADS=0");
  Run run = Play(
      o,
      {"--play-episode", std::to_string(o.episode), "--pace", o.pace, "--data-dir", data.string()},
      env, 900, [&](pid_t pid, double t, const std::string& line) {
        if (from < 0 && StartsWith(line, "line ")) {
          from = t;
          cpuFrom = CpuSeconds(pid);
        } else if (from >= 0 && (StartsWith(line, "record: ") || StartsWith(line, "done: ") ||
                                 StartsWith(line, "stalled: "))) {
          to = t;
          cpuTo = CpuSeconds(pid);
          return false;
        }
        return true;
      });
  if (from < 0 || to < 0) {
    std::fprintf(stderr, "window bench: the story run did not play through (see %s)\n",
                 (o.work / "game.log").c_str());
    return std::nullopt;
  }
  rss = run.peakRssMiB;
  return Measure(run, from, to, cpuFrom, cpuTo);
}

void PrintWindow(const char* name, const std::vector<Window>& w, const std::vector<double>& rss) {
  if (w.empty()) {
    std::printf("%-34s not measured\n", name);
    return;
  }
  auto med = [&](double Window::*field) {
    std::vector<double> v;
    for (const Window& x : w) v.push_back(x.*field);
    return Median(v);
  };
  int over = 0, cpuOver = 0;
  for (const Window& x : w) {
    over = std::max(over, x.framesOver33);
    cpuOver = std::max(cpuOver, x.cpuOver33);
  }
  std::printf(
      "%-34s CPU %5.1f %% of one core, %5.1f presents/s, interval p50 %.1f / p99 %.1f / max "
      "%.1f ms, longest frame %.1f ms (%.1f ms of it drawing, %.1f ms waiting for a CPU; %d over "
      "33 ms), most main-thread CPU in a frame %.1f ms (%d over 33 ms), peak RSS %.0f MiB\n",
      name, med(&Window::cpuPercent), med(&Window::presentsPerSecond), med(&Window::intervalP50),
      med(&Window::intervalP99), med(&Window::intervalMax), med(&Window::frameMax),
      med(&Window::frameMaxDraw), med(&Window::frameMaxQueued), over, med(&Window::cpuMax), cpuOver,
      Median(rss));
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "window bench: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--game")
      o.game = next();
    else if (a == "--runs")
      o.runs = std::max(1, std::atoi(next().c_str()));
    else if (a == "--idle")
      o.idleSeconds = std::max(1.0, std::atof(next().c_str()));
    else if (a == "--episode")
      o.episode = std::max(1, std::atoi(next().c_str()));
    else if (a == "--pace")
      o.pace = next();
    else if (a == "--work")
      o.work = next();
    else if (a == "--without-frame-stats")
      o.frameStats = false;
    else {
      std::fprintf(stderr,
                   "usage: ombrelune_window_bench --game PATH [--runs N] [--idle SECONDS] "
                   "[--episode N] [--pace P] [--work DIR] [--without-frame-stats]\n");
      return 2;
    }
  }
  if (o.game.empty() || !getenv("DISPLAY")) {
    std::fprintf(stderr, "window bench: needs --game and a display (DISPLAY)\n");
    return 2;
  }
  if (o.work.empty())
    o.work = fs::temp_directory_path() / ("ombrelune-window-bench-" + std::to_string(getpid()));
  fs::create_directories(o.work);
  Figures fig;
  for (int r = 0; r < o.runs; ++r) {
    fs::path data = o.work / ("data-" + std::to_string(r));
    fs::remove_all(data);
    auto first = Start(o, data, "first start");
    // The second start hashes the bundles the first downloaded (the cache's record vouches for
    // files only from then on); every later start is what a player sees.
    Start(o, data, "second start");
    auto cached = Start(o, data, "cached start");
    if (first) fig.firstStart.push_back(*first);
    if (cached) fig.cachedStart.push_back(*cached);
    double rss = 0;
    if (auto w = Idle(o, data, (cached ? *cached : 10.0) + 2.0, rss)) {
      fig.idle.push_back(*w);
      fig.idleRss.push_back(rss);
    }
    if (auto w = Story(o, data, Drawing::GlOneThread, rss)) {
      fig.storyOneThread.push_back(*w);
      fig.storyOneThreadRss.push_back(rss);
    }
    if (auto w = Story(o, data, Drawing::GlThreads, rss)) {
      fig.storyThreads.push_back(*w);
      fig.storyThreadsRss.push_back(rss);
    }
    std::fprintf(stderr, "window bench: run %d of %d done\n", r + 1, o.runs);
  }
  std::printf("windowed, medians of %d run(s); work folder %s\n", o.runs, o.work.c_str());
  std::printf("%-34s %.2f s\n", "first start to interactive title", Median(fig.firstStart));
  std::printf("%-34s %.2f s\n", "cached start to interactive title", Median(fig.cachedStart));
  std::printf("%-34s (the third start, the cache's record vouching for the bundles)\n", "");
  std::string idleName = "idle title (" + std::to_string(static_cast<int>(o.idleSeconds)) + " s)";
  PrintWindow(idleName.c_str(), fig.idle, fig.idleRss);
  PrintWindow("story run, GL on one thread", fig.storyOneThread, fig.storyOneThreadRss);
  PrintWindow("story run, GL on its threads", fig.storyThreads, fig.storyThreadsRss);
  return fig.storyOneThread.empty() || fig.idle.empty() ? 1 : 0;
}
