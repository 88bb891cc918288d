// The story player over the sample content: loading one episode's direction and script files,
// and one headless frame (update and draw) of a story scene with its screens.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "delivery/BundleManager.h"
#include "frame/Engine.h"
#include "frame/FrameScreens.h"
#include "frame/GameManager.h"
#include "lib/ContentBuilder.h"
#include "localization/TextManager.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Scene.h"
#include "story/StoryManager.h"
#include "story/StoryScreens.h"

namespace {

namespace fs = std::filesystem;

class Idle : public platform::Application {};

// The sample content as the build made it (tables, stories and their generated pictures), on
// a headless host. Built from the source folder alone it would lack every picture, and the
// frame would measure a scene without its background and characters.
struct Bench {
  platform::HeadlessHost host;
  Idle app;
  bool ok = false;

  Bench() {
    fs::path folder =
        fs::path(OMBRELUNE_BUILT_CONTENT_DIR) / "AOS" / std::to_string(OMBRELUNE_CONTENT_VERSION);
    Tirvex::SetHost(&host);
    host.Start(app);
    std::string error;
    if (!Tirvex::BundleManager::Instance().LoadContentFolder(folder, error)) {
      std::fprintf(stderr, "story bench: %s\n", error.c_str());
      return;
    }
    auto& resources = Tirvex::ResourceManager::Instance();
    resources.SetResourceLoadType(true);
    resources.SetBundleTargetDirectory(content::BuildOptions{}.targetDirectory);
    TableManager::Instance().LoadBundleResource();
    // The texts of the content, for the speakers' names.
    TextManager::Instance().LoadBundleTextFile(kBUNDLE_NAME::Scripts, "Scripts/STRING_SERVER.json",
                                               ".json");
    Tirvex::RegisterFrameScreens();
    Tirvex::GameManager::Instance().Initialization();
    StoryManager::Instance().Initialization();
    ok = true;
  }
};

Bench& Shared() {
  static Bench bench;
  return bench;
}

void BM_LoadEpisodeFiles(benchmark::State& state) {
  Bench& bench = Shared();
  if (!bench.ok) {
    state.SkipWithError("the sample content did not load");
    return;
  }
  auto& story = StoryManager::Instance();
  for (auto _ : state) {
    story.PrepareEpisode(2);
    benchmark::DoNotOptimize(story.LoadEpisode());
  }
  state.counters["lines"] = static_cast<double>(story.GetLineCount());
}
BENCHMARK(BM_LoadEpisodeFiles)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_StorySceneFrame(benchmark::State& state) {
  Bench& bench = Shared();
  if (!bench.ok) {
    state.SkipWithError("the sample content did not load");
    return;
  }
  story::RegisterStoryScreens();
  auto& story = StoryManager::Instance();
  story.PrepareEpisode(2);
  story.StartEpisode();
  bench.host.Step(120);  // past the title card, into the first line's reveal
  // On to the second line, where a character stands on the background and speaks: a tap
  // finishes a line's reveal, the next one advances.
  for (int tap = 0; tap < 8 && story.GetCurrentScriptIndex() < 2; ++tap) {
    bench.host.TapUi({0, -200});
    bench.host.Step(30);
  }
  bench.host.Step(60);  // the character's entrance and the line's reveal
  for (auto _ : state) bench.host.Step(1);
  state.counters["line"] = story.GetCurrentScriptIndex();
}
BENCHMARK(BM_StorySceneFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
