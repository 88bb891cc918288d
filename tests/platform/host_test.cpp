// The headless host: frame timing, delayed calls, posts from workers, scripts, screenshots.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"

namespace {

// Drives the headless host through stepped frames and full runs, and checks what reaches the
// application, the posted callbacks and the scene. Two small observers do the recording: one
// stores the frame numbers and focus changes the host reports, the other counts button taps that
// arrive as named events. With manual stepping, time moves by a fixed 1/60 s a frame, so frame
// numbers can be predicted exactly. A full run follows its options for frame count, script and
// screenshot, so the scene must be built before the run starts.
class Recorder : public platform::Application {
 public:
  void OnFrame(const platform::FrameTime& t) override { frames.push_back(t.frameCount); }
  void OnFocus(bool f) override { focus.push_back(f); }
  std::vector<uint64_t> frames;
  std::vector<bool> focus;
};

TEST(HeadlessHost, SteppedClockDelayedCallsAndWorkerPosts) {
  platform::HeadlessHost host;
  Recorder app;
  host.Start(app);
  uint64_t ranAt = 0;
  // The delay of 0.1 s equals six frames of 1/60 s. After five steps the clock is at 5/60 s and
  // the call is still waiting; the next two steps cross the mark at frame 6 and end at frame 7.
  host.Invoke(0.1, [&] { ranAt = host.Time().frameCount; });
  host.Step(5);
  EXPECT_EQ(ranAt, 0u);
  host.Step(2);  // 6/60 s reached on frame 6
  EXPECT_EQ(ranAt, 6u);
  EXPECT_NEAR(host.Time().time, 7 / 60.0, 1e-6);
  EXPECT_FLOAT_EQ(host.Time().unscaledDeltaTime, 1 / 60.f);

  host.SetTimeScale(0.5f);
  host.Step(1);
  EXPECT_FLOAT_EQ(host.Time().deltaTime, 1 / 120.f);
  host.SetTimeScale(1);

  std::thread::id mainId = std::this_thread::get_id(), ranOn;
  // Joining first proves that the post was made before the check below, so an unchanged id means
  // the work is queued rather than late.
  std::thread([&] { host.Post([&] { ranOn = std::this_thread::get_id(); }); }).join();
  EXPECT_NE(ranOn, mainId);  // not yet run
  host.Step(1);
  EXPECT_EQ(ranOn, mainId);
}

TEST(HeadlessHost, RunKeepsItsClockWithinTheLeadOfTheWallClock) {
  platform::HeadlessOptions options;
  options.frames = 90;  // 1.5 s of game time
  options.maxLeadSeconds = 0.5;
  platform::HeadlessHost host(options);
  Recorder app;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(host.Run(app), 0);
  std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(app.frames.size(), 90u);
  // At most half a second ahead: the run cannot end before a second of wall time.
  EXPECT_GE(wall.count(), 0.95);
}

TEST(HeadlessHost, ScriptsAreValidated) {
  struct Case {
    const char* script;
    bool ok;
  } cases[] = {
      {R"([])", true},
      {R"([{"frame": 1, "tap": [0, 0]}, {"frame": 2, "tap_node": "A/B"}, {"frame": 2, "back": true},
           {"frame": 3, "key": "left"}, {"frame": 4, "text": "x"}, {"frame": 5, "tap_text": "OK"},
           {"frame": 6, "focus": false}])",
       true},
      {R"({"frame": 1})", false},
      {R"([{"tap": [0, 0]}])", false},
      {R"([{"frame": -1, "back": true}])", false},
      {R"([{"frame": 2, "back": true}, {"frame": 1, "back": true}])", false},
      {R"([{"frame": 1, "tap": [0]}])", false},
      {R"([{"frame": 1, "key": "nosuchkey"}])", false},
      {R"([{"frame": 1, "jump": true}])", false},
      {R"([{"frame": 1, "back": true, "text": "x"}])", false},
  };
  // Parsing happens outside the validator, so each script here is well-formed JSON and a refusal
  // concerns its structure. Two actions may share a frame, but frame numbers may not go backwards.
  for (auto& c : cases) {
    std::string error;
    EXPECT_EQ(platform::HeadlessHost::ValidateScript(platform::Json::parse(c.script), error), c.ok)
        << c.script << " " << error;
  }
}

class Counter : public ui::Behaviour {
 public:
  bool OnEvent(const char* name) override {
    if (std::string(name) != "OnBtnTap") return false;
    ++taps;
    return true;
  }
  int taps = 0;
};

TEST(HeadlessHost, ScriptedTapsReachButtonsAndMissingTargetsDoNothing) {
  // The template below names this behaviour, so it has to be registered before the template is
  // instantiated.
  ui::Factory::Register("Counter", [] { return std::make_unique<Counter>(); });
  platform::HeadlessOptions options;
  options.frames = 10;
  // Frames 2, 3 and 4 hit the same button by path, by label text and by its position, which gives
  // three taps. The text "Press" matches although the label is written with bold markup. Frames 5
  // and 6 name targets that do not exist and add nothing.
  options.script = platform::Json::parse(R"([
    {"frame": 2, "tap_node": "Screen/Button"},
    {"frame": 3, "tap_text": "Press"},
    {"frame": 4, "tap": [200, -300]},
    {"frame": 5, "tap_node": "Screen/Nothing"},
    {"frame": 6, "tap_text": "Absent"},
    {"frame": 7, "focus": false}])");
  auto shot = std::filesystem::temp_directory_path() /
              ("ombrelune-host-" + std::to_string(::getpid()) + ".png");
  options.screenshotPath = shot.string();
  platform::HeadlessHost host(options);
  auto* screen = ui::Template::InstantiateFromText(host.Scene(), R"({"name": "Screen",
      "behaviour": "Counter", "size": [720, 1280], "children": [
        {"name": "Button", "pos": [200, -300], "size": [200, 80], "collider": {},
         "button": {"onClick": "OnBtnTap"},
         "children": [{"name": "Label", "label": {"text": "[b]Press[/b]", "size": 30}}]}]})",
      "t.json", nullptr);
  ASSERT_NE(screen, nullptr);
  Recorder app;
  EXPECT_EQ(host.Run(app), 0);
  EXPECT_EQ(app.frames.size(), 10u);
  EXPECT_EQ(screen->GetComponent<Counter>()->taps, 3);
  EXPECT_EQ(app.focus, std::vector<bool>{false});

  SDL_Surface* png = IMG_Load(shot.c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 720);
  EXPECT_EQ(png->h, 1280);
  SDL_FreeSurface(png);
  std::filesystem::remove(shot);
}

}  // namespace
