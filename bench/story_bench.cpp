// The story player over the sample content: loading one episode's direction and script files,
// and one headless frame (update and draw) of a story scene with its screens.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "content/ContentBuilder.h"
#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "delivery/BundleManager.h"
#include "frame/Engine.h"
#include "frame/FrameScreens.h"
#include "frame/GameManager.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Scene.h"
#include "story/StoryManager.h"
#include "story/StoryScreens.h"

namespace {

namespace fs = std::filesystem;

class Idle : public platform::Application {};

// The sample content built once into bundles and loaded, on a headless host.
struct Bench {
  platform::HeadlessHost host;
  Idle app;
  fs::path out;
  bool ok = false;

  Bench() {
    out = fs::temp_directory_path() / ("ombrelune-story-bench-" + std::to_string(::getpid()));
    fs::remove_all(out);
    content::BuildOptions options;
    options.source = fs::path(OMBRELUNE_SOURCE_DIR) / "content";
    options.output = out;
    content::BuildResult built = content::ContentBuilder::Build(options);
    if (!built.ok) return;
    Tirvex::SetHost(&host);
    host.Start(app);
    std::string error;
    if (!Tirvex::BundleManager::Instance().LoadContentFolder(built.folder, error)) return;
    auto& resources = Tirvex::ResourceManager::Instance();
    resources.SetResourceLoadType(true);
    resources.SetBundleTargetDirectory(options.targetDirectory);
    TableManager::Instance().LoadBundleResource();
    Tirvex::RegisterFrameScreens();
    Tirvex::GameManager::Instance().Initialization();
    StoryManager::Instance().Initialization();
    ok = true;
  }
  ~Bench() { fs::remove_all(out); }
};

Bench& Shared() {
  static Bench bench;
  return bench;
}

void BM_LoadEpisodeFiles(benchmark::State& state) {
  Bench& bench = Shared();
  if (!bench.ok) {
    state.SkipWithError("the sample content did not build or load");
    return;
  }
  auto& story = StoryManager::Instance();
  for (auto _ : state) {
    story.m_PreparedEpisodeType = kEPISODE_TYPE::Episode;
    story.m_EpisodeIndex = 2;
    benchmark::DoNotOptimize(story.LoadEpisode());
  }
  state.counters["lines"] = static_cast<double>(story.m_DicEpisode.Size());
}
BENCHMARK(BM_LoadEpisodeFiles)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_StorySceneFrame(benchmark::State& state) {
  Bench& bench = Shared();
  if (!bench.ok) {
    state.SkipWithError("the sample content did not build or load");
    return;
  }
  story::RegisterStoryScreens();
  auto& story = StoryManager::Instance();
  story.PrepareEpisode(2);
  story.StartEpisode();
  bench.host.Step(120);  // past the title card, into the first line's reveal
  for (auto _ : state) bench.host.Step(1);
  state.counters["line"] = story.m_Index;
}
BENCHMARK(BM_StorySceneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
