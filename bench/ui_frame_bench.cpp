// One headless frame (input, update, draw) of a 500-node screen: sprites of three kinds,
// labels with inline styles, a few tweens, inside a clipping scroll panel.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Json.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"

namespace {

// A fixed shell comes from literal text and the repeated slots from a loop, joined at the end;
// adding a node to either part breaks the count in the benchmark's name.
platform::Json FiveHundredNodeScreen() {
  using platform::Json;
  Json slots = Json::array();
  // Bench, Title, Back, List, Content and 99 slots of five nodes each: 500 nodes.
  for (int i = 0; i < 99; ++i) {
    // The index goes into both the node's name and its label, so no two labels hold the same text.
    Json slot = {{"name", "Slot" + std::to_string(i)},
                 {"size", {200, 120}},
                 {"sprite", {{"atlas", "Common"}, {"sprite", "slot"}, {"type", "sliced"}}},
                 {"children",
                  {{{"name", "Icon"}, {"pos", {-60, 0}}, {"size", {64, 64}},
                    {"sprite", {{"atlas", "Common"}, {"sprite", "icon_ruby"}, {"depth", 1}}}},
                   {{"name", "Label"}, {"pos", {30, 20}},
                    {"label", {{"text", "[b]Item[/b] " + std::to_string(i) + " [E8845C]x3[-]"},
                               {"size", 22}, {"depth", 2}}}},
                   {{"name", "Bar"}, {"pos", {30, -20}}, {"size", {100, 16}},
                    {"sprite", {{"atlas", "Common"}, {"sprite", "bar_fill"}, {"type", "filled"},
                                {"fill", 0.6}, {"depth", 1}}}},
                   {{"name", "Badge"}, {"pos", {80, 40}}, {"size", {24, 24}},
                    {"sprite", {{"atlas", "Common"}, {"sprite", "icon_star"}, {"depth", 3}}},
                    {"tweens", {{{"property", "scale"}, {"from", {1, 1}}, {"to", {1.2, 1.2}},
                                 {"duration", 0.5}, {"style", "pingPong"}}}}}}}};
    slots.push_back(slot);
  }
  Json root = Json::parse(R"({"name": "Bench", "size": [720, 1280], "panel": {"depth": 0},
    "children": [
      {"name": "Title", "pos": [0, 600], "label": {"text": "Benchmark", "size": 30}},
      {"name": "Back", "size": [720, 1280],
       "sprite": {"atlas": "Common", "sprite": "panel", "type": "sliced"}},
      {"name": "List", "size": [660, 1100], "panel": {"depth": 1, "clip": true},
       "children": [{"name": "Content", "size": [660, 1100],
                     "grid": {"cell": [220, 130], "perLine": 3}}]}]})");
  // Reached by position: child 2 of the root is List and its child 0 is Content, so reordering the
  // literal above would hang the slots elsewhere. At three per row, 99 slots make 33 rows of 130,
  // 4290 units in a clipping panel 1100 high, so most rows lie outside it.
  root["children"][2]["children"][0]["children"] = slots;
  return root;
}

class Idle : public platform::Application {};

void BM_UiFrame500Nodes(benchmark::State& state) {
  platform::HeadlessHost host;
  Idle app;
  host.Start(app);
  // The tree is dumped to text because the template is built from text; that cost stays outside
  // the timed loop.
  ui::Node* node = ui::Template::InstantiateFromText(host.Scene(), FiveHundredNodeScreen().dump(),
                                                     "bench.json", nullptr);
  if (!node) {
    state.SkipWithError("bench screen did not build");
    return;
  }
  host.Step(2);  // warm the picture and text caches
  // One step per iteration makes the reported time that of a single frame.
  for (auto _ : state) host.Step(1);
}
BENCHMARK(BM_UiFrame500Nodes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

// Supplies main, so a program linking this file must not define another.
BENCHMARK_MAIN();
