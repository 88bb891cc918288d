// Input and motion components: tweens, animations and their events, grids, buttons, scroll
// views and text fields, driven through the scene with stepped frames and queued input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Grid.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ParticleEmitter.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/Scene.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Template.h"
#include "platform/ui/Tween.h"

namespace {

using platform::Json;
using platform::PointerPhase;
using platform::Vec2;

// A scene on the 720 x 1280 reference with a clock and an input snapshot stepped by hand.
class MotionStage : public ::testing::Test {
 protected:
  // UI space and pixels have the same size here, so one UI unit is one pixel; the origin is the
  // centre of the screen.
  MotionStage() {
    scene.SetUiSize({720, 1280});
    scene.SetPixelSize({720, 1280});
  }

  // Both clocks advance together, as when the game runs at normal speed.
  void Frame(float dt = 1.f / 60) { Frame(dt, dt); }
  // Runs one frame: the clock moves first, then the queued input is dispatched, then the
  // components update. Callbacks therefore see the new frameCount, and input queued before the
  // call takes effect within it. Passing dt = 0 with a nonzero `unscaled` stands for paused game
  // time.
  void Frame(float dt, float unscaled) {
    time.frameCount++;
    time.deltaTime = dt;
    time.unscaledDeltaTime = unscaled;
    time.time += dt;
    time.realtimeSinceStartup += unscaled;
    input.BeginFrame();
    scene.ProcessInput(input, time);
    scene.Update(time);
  }
  // Only queues the event; nothing happens until the next Frame(). Input is in pixels, hence the
  // conversion.
  void Pointer(PointerPhase phase, Vec2 ui, int id = 0) {
    input.QueuePointer({id, phase, scene.UiToPixel(ui)});
  }
  // Press and release arrive in the same frame, so the dispatcher has to work through the queue in
  // order and not just look at the final state.
  void Tap(Vec2 ui) {
    Pointer(PointerPhase::Began, ui);
    Pointer(PointerPhase::Ended, ui);
    Frame();
  }
  // The press is handled in the frame run here. The release is queued afterwards and is picked up
  // by the next Frame().
  void Key(platform::Key k) {
    input.QueueKey(k, true);
    Frame();
    input.QueueKey(k, false);
  }

  // `pos` is the centre of the button. `clicks` is kept as a raw pointer, so the counter must live
  // as long as the button can be clicked.
  ui::Node* AddButton(ui::Node& parent, const std::string& name, Vec2 pos, Vec2 size, int* clicks) {
    ui::Node* n = parent.AddChild(name);
    n->position = pos;
    n->size = size;
    n->AddComponent<ui::Collider>();
    auto* b = n->AddComponent<ui::Button>();
    b->onClickAction = [clicks] { ++*clicks; };
    return n;
  }

  ui::Scene scene;
  platform::Input input;
  platform::FrameTime time;
};

// Records named events that reach it, with the frame they arrived on.
struct Recorder : ui::Behaviour {
  // Keeps the pointer to the stage's clock, which has to outlive the recorder. Only the names in
  // `handled` are accepted.
  explicit Recorder(const platform::FrameTime* t, std::vector<std::string> handled = {})
      : time(t), names(std::move(handled)) {}
  // Returns true for a listed name to claim the event, and logs it as name and frame, for example
  // "MID@30". Other names are refused and leave no trace.
  bool OnEvent(const char* name) override {
    for (auto& n : names)
      if (n == name) {
        log.push_back(std::string(name) + "@" + std::to_string(time->frameCount));
        return true;
      }
    return false;
  }
  const platform::FrameTime* time;
  std::vector<std::string> names;
  std::vector<std::string> log;
};

// --- tweens

TEST_F(MotionStage, TweenFinishesOnTheFrameItsTimeIsUpAndLandsExactly) {
  // `finishFrame` counts the Frame() calls after Play(), so 1 is the first one.
  struct Case {
    float duration, delay, dt;
    ui::Tween::Ease ease;
    uint64_t finishFrame;
  };
  // The finishing frame is (delay + duration) / dt: 0.05 + 0.25 = 0.3 s at 60 frames a second is
  // 18. Summed float steps may not make it slip by a frame, and a zero duration still takes one
  // frame to finish.
  const Case cases[] = {
      {0.2f, 0, 1.f / 60, ui::Tween::Ease::Linear, 12},
      {0.2f, 0.1f, 1.f / 60, ui::Tween::Ease::EaseOut, 18},
      {0.25f, 0.05f, 1.f / 60, ui::Tween::Ease::BackOut, 18},
      {0.5f, 0, 1.f / 30, ui::Tween::Ease::EaseInOut, 15},
      {0.3f, 0, 0.1f, ui::Tween::Ease::Bounce, 3},
      {1.0f, 0, 0.1f, ui::Tween::Ease::EaseIn, 10},
      {0, 0, 1.f / 60, ui::Tween::Ease::Linear, 1},
  };
  // Fractions that floats can't hold exactly, so the == check on the end position demands the
  // stored goal itself and not a nearly equal interpolated value.
  const Vec2 from{0.1f, 0.3f}, to{0.7f, -123.456f};
  for (const Case& c : cases) {
    SCOPED_TRACE("duration " + std::to_string(c.duration) + " delay " + std::to_string(c.delay) +
                 " dt " + std::to_string(c.dt));
    ui::Node* n = scene.Root().AddChild("T");
    // Set before the tween is made, because the helper starts from the node's current position.
    n->position = from;
    ui::Tween* t = ui::Tween::Position(n, to, c.duration);
    t->delay = c.delay;
    t->ease = c.ease;
    // The helper has already set the tween going, so it is rewound and played again for the new
    // delay and ease to count from the start.
    t->ResetToBeginning();
    t->Play(true);
    int finished = 0;
    uint64_t start = time.frameCount, finishedAt = 0;
    // Captures locals of this loop turn by reference; the node is removed at the end of the turn,
    // before they go out of scope.
    t->onFinished = [&] {
      ++finished;
      finishedAt = time.frameCount - start;
    };
    // 40 frames run well past the slowest case, 18, so a second finish call would be caught.
    for (int i = 0; i < 40; ++i) {
      Frame(c.dt);
      if (time.frameCount - start < c.finishFrame) {
        EXPECT_EQ(finished, 0) << "early, frame " << time.frameCount - start;
        EXPECT_TRUE(t->IsPlaying());
      }
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(finishedAt, c.finishFrame);
    EXPECT_EQ(n->position, to);
    EXPECT_FALSE(t->IsPlaying());
    scene.Root().RemoveChild(n);
  }
}

TEST_F(MotionStage, TweenStylesDirectionsAndTimeScale) {
  ui::Node* n = scene.Root().AddChild("T");
  ui::Tween* t = n->AddComponent<ui::Tween>();
  t->property = ui::Tween::Property::Alpha;
  t->from = ui::Tween::Of(0.f);
  t->to = ui::Tween::Of(1.f);
  t->duration = 1;
  t->style = ui::Tween::Style::PingPong;
  int finished = 0;
  t->onFinished = [&] { ++finished; };
  t->Play(true);
  EXPECT_EQ(n->alpha, 0);  // the start shows at once
  // Six steps of 0.25 s make 1.5 s: one second up to 1, then half a second back to 0.5. Two more
  // reach 2 s, a full round trip, at 0.
  for (int i = 0; i < 6; ++i) Frame(0.25f);
  EXPECT_FLOAT_EQ(n->alpha, 0.5f);  // 1.5 s: half-way back
  for (int i = 0; i < 2; ++i) Frame(0.25f);
  EXPECT_FLOAT_EQ(n->alpha, 0.f);
  // The style is changed while the tween runs, at the end of a round trip, so the loop goes on
  // from 0.
  t->style = ui::Tween::Style::Loop;
  Frame(0.25f);
  EXPECT_FLOAT_EQ(n->alpha, 0.25f);
  EXPECT_EQ(finished, 0);  // repeating styles never finish

  // Once, backwards from the end, lands exactly on `from`.
  t->style = ui::Tween::Style::Once;
  t->from = ui::Tween::Of(0.3f);
  t->to = ui::Tween::Of(0.9f);
  t->Play(true);
  // Two seconds for a one-second tween: long enough wherever the loop had left it.
  for (int i = 0; i < 20; ++i) Frame(0.1f);
  EXPECT_EQ(n->alpha, 0.9f);
  t->Play(false);
  for (int i = 0; i < 5; ++i) Frame(0.1f);
  EXPECT_TRUE(t->IsPlaying());
  // Half of the way back from 0.9 to 0.3. The forward step below then adds a tenth of the range,
  // 0.06, giving 0.66.
  EXPECT_NEAR(n->alpha, 0.6f, 1e-5);
  // Turning round mid-way continues from where it stands.
  t->Play(true);
  Frame(0.1f);
  EXPECT_NEAR(n->alpha, 0.66f, 1e-5);
  t->Play(false);
  // The tween stands at 0.6 of its length, so six steps of 0.1 s bring it to the start.
  for (int i = 0; i < 6; ++i) Frame(0.1f);
  EXPECT_EQ(n->alpha, 0.3f);
  // One finish at the end and one at the start; the turns midway don't count.
  EXPECT_EQ(finished, 2);

  // Paused game time: only the tween that ignores the time scale moves.
  ui::Node* m = scene.Root().AddChild("U");
  ui::Tween* scaled = ui::Tween::Scale(n, {2, 2}, 0.5f);
  ui::Tween* unscaled = ui::Tween::Scale(m, {3, 3}, 0.5f);
  unscaled->ignoreTimeScale = true;
  // 30 frames of 1/60 s are the full 0.5 s on the unscaled clock and nothing on the scaled one.
  for (int i = 0; i < 30; ++i) Frame(0, 1.f / 60);
  EXPECT_EQ(n->scale, Vec2(1, 1));
  EXPECT_TRUE(scaled->IsPlaying());
  EXPECT_EQ(m->scale, Vec2(3, 3));
  EXPECT_FALSE(unscaled->IsPlaying());
}

TEST_F(MotionStage, TweenHelpersReuseTheTweenAndSurviveCallbacksThatRestartOrDestroy) {
  ui::Node* n = scene.Root().AddChild("T");
  ui::Tween* first = ui::Tween::Position(n, {100, 0}, 0.1f);
  // A second call for the same property redirects the tween that is already there, so two tweens
  // never fight over one value. Another property gets a tween of its own, which makes two in all.
  ui::Tween* again = ui::Tween::Position(n, {0, 100}, 0.1f);
  EXPECT_EQ(first, again);
  ui::Tween::Alpha(n, 0.5f, 0.1f);
  int tweens = 0;
  for (auto& c : n->Components()) tweens += dynamic_cast<ui::Tween*>(c.get()) != nullptr;
  EXPECT_EQ(tweens, 2);

  // A chain: each end starts the next move from where the last one landed.
  int legs = 0;
  // The callback assigns a new onFinished to the same reused tween while the old one is still
  // running, so the tween has to cope with its callback being replaced under it. `next` refers to
  // itself and must stay alive until the last leg ends.
  std::function<void()> next = [&] {
    // The first two ends start moves to 20 and 30; the third only counts, which leaves three legs
    // and x = 30.
    if (++legs < 3) ui::Tween::Position(n, n->position + Vec2(10, 0), 0.1f)->onFinished = next;
  };
  ui::Tween::Position(n, {10, 0}, 0.1f)->onFinished = next;
  // Each leg is 0.1 s, about 6 frames, so 30 frames cover all three.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(legs, 3);
  EXPECT_EQ(n->position, Vec2(30, 0));

  // A popup that closes itself when its fade ends.
  ui::Tween::Alpha(n, 0, 0.1f)->onFinished = [&] { scene.Root().RemoveChild(n); };
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(scene.Root().Children().empty());
}

TEST_F(MotionStage, TweenTemplateEntriesPlayAndReportBadValues) {
  ui::Node* n = scene.Root().AddChild("Popup");
  ui::LoadContext ctx;
  // A single number for "from" fills both axes. With no "to" given, the tween ends at (1, 1), the
  // scale the node already had.
  n->AddComponent<ui::Tween>()->Configure(
      Json::parse(R"({"property": "scale", "from": 0.8, "duration": 0.2, "ease": "backOut",
                      "playOnEnable": true})"),
      ctx);
  EXPECT_TRUE(ctx.Ok());
  // The start value is in place before any frame runs, so the popup never shows at full size
  // first.
  EXPECT_EQ(n->scale, Vec2(0.8f, 0.8f));
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(n->scale, Vec2(1, 1));
  // Shown again: scales in again.
  n->SetActive(false);
  n->SetActive(true);
  // Becoming active rewinds the tween and applies its start value at once, again without a frame.
  EXPECT_EQ(n->scale, Vec2(0.8f, 0.8f));

  // One mistake each: a property that can't be tweened, two numbers for a single value, a negative
  // duration, an unknown ease and an unknown key.
  const char* bad[] = {R"({"property": "size"})", R"({"property": "alpha", "to": [1, 2]})",
                       R"({"property": "position", "duration": -1})",
                       R"({"property": "alpha", "ease": "wobble"})",
                       R"({"property": "alpha", "speed": 2})"};
  for (const char* text : bad) {
    ui::LoadContext c;
    scene.Root().AddChild("X")->AddComponent<ui::Tween>()->Configure(Json::parse(text), c);
    EXPECT_FALSE(c.Ok()) << text;
  }
}

// --- animations

TEST_F(MotionStage, AnimationEventsFireOncePerPlayAndEveryLoop) {
  ui::Node* screen = scene.Root().AddChild("Screen");
  // Sits on the parent of the animated node, so the events have to travel up from the animator.
  auto* recorder =
      screen->AddComponent<Recorder>(&time, std::vector<std::string>{"MID", "END_ANIMATION"});
  ui::Node* fx = screen->AddChild("Effect");
  // Must exist before Configure, which fails when a track names a target it can't find.
  fx->AddChild("Glow");
  auto* animator = fx->AddComponent<ui::Animator>();
  ui::LoadContext ctx;
  // The events of "Open" are listed out of order on purpose and still have to fire by time. A
  // track without "target" moves the animator's own node.
  animator->Configure(Json::parse(R"({
      "Open": {"length": 1.0,
               "tracks": [{"target": "Glow", "property": "alpha", "keys": [[0, 0], [1, 1]]},
                          {"property": "position", "keys": [[0, [0, 0]], [0.5, [100, 0]]]}],
               "events": [{"time": 1.0, "name": "END_ANIMATION"}, {"time": 0.5, "name": "MID"}]},
      "Pulse": {"length": 0.5, "loop": true,
                "events": [{"time": 0.25, "name": "MID"}, {"time": 0.5, "name": "END_ANIMATION"}]}
    })"),
                      ctx);
  ASSERT_TRUE(ctx.Ok()) << ctx.errors.front();
  std::vector<std::string> seen;
  // The callback and the recorder up the tree both receive each event.
  animator->onEvent = [&](const std::string& name) { seen.push_back(name); };

  ASSERT_TRUE(animator->Play("Open"));
  uint64_t start = time.frameCount;
  // Builds the expected log entry. It reads `start` by reference, so setting `start` after each
  // Play() is enough to count frames from that play.
  auto at = [&](const char* name, uint64_t frame) {
    return std::string(name) + "@" + std::to_string(start + frame);
  };
  ui::Node* glow = fx->Find("Glow");
  // Play() applies the first keys at once, before a frame has run.
  EXPECT_EQ(glow->alpha, 0);
  // 30 frames are 0.5 s: alpha is halfway from 0 to 1, and the position track has just reached its
  // last key.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(glow->alpha, 0.5f, 1e-4);
  EXPECT_EQ(fx->position, Vec2(100, 0));  // held after its last key
  // Runs to frame 90, well past the end at 60, to show that the final event is not repeated.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(recorder->log, (std::vector<std::string>{at("MID", 30), at("END_ANIMATION", 60)}));
  EXPECT_EQ(seen, (std::vector<std::string>{"MID", "END_ANIMATION"}));
  EXPECT_EQ(glow->alpha, 1);
  EXPECT_FALSE(animator->IsPlaying());

  // Played again: the events fire again, once.
  recorder->log.clear();
  animator->Play("Open");
  start = time.frameCount;
  for (int i = 0; i < 70; ++i) Frame();
  EXPECT_EQ(recorder->log, (std::vector<std::string>{at("MID", 30), at("END_ANIMATION", 60)}));

  // A looping clip fires its events on every turn.
  recorder->log.clear();
  animator->Play("Pulse");
  start = time.frameCount;
  // A turn is 0.5 s or 30 frames, so 90 frames hold three. The event at 0.5 s lies exactly on the
  // point where the clip wraps and must be neither lost nor doubled.
  for (int i = 0; i < 90; ++i) Frame();
  EXPECT_EQ(recorder->log, (std::vector<std::string>{at("MID", 15), at("END_ANIMATION", 30),
                                                     at("MID", 45), at("END_ANIMATION", 60),
                                                     at("MID", 75), at("END_ANIMATION", 90)}));
  EXPECT_TRUE(animator->IsPlaying("Pulse"));
}

TEST_F(MotionStage, AnimationEndHandlersMayChainOrDestroyAndAutoplayRestartsOnShow) {
  ui::Node* fx = scene.Root().AddChild("Effect");
  auto* animator = fx->AddComponent<ui::Animator>();
  ui::Animator::Clip a, b;
  a.length = 0.1f;
  // The event sits on the very end of the clip, so it fires in the same step that stops it.
  a.events = {{0.1f, "END"}};
  b.length = 0.2f;
  b.events = {{0.2f, "END_B"}};
  animator->AddClip("A", a);
  animator->AddClip("B", b);
  std::vector<std::string> seen;
  animator->onEvent = [&](const std::string& name) {
    seen.push_back(name);
    if (name == "END") {
      // The clip already counts as stopped when its last event goes out. That order lets the
      // handler start another clip without having it stopped again straight afterwards.
      EXPECT_FALSE(animator->IsPlaying());
      animator->Play("B");
    }
  };
  EXPECT_TRUE(animator->SetAutoplay("A"));
  EXPECT_FALSE(animator->IsPlaying());  // autoplay starts with the first update
  // 0.1 s is 6 frames, so the update that starts the autoplay clip also advances it. B then takes
  // 12 more for its 0.2 s.
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(seen, std::vector<std::string>{"END"});
  EXPECT_TRUE(animator->IsPlaying("B"));
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"END", "END_B"}));

  fx->SetActive(false);
  fx->SetActive(true);
  // Showing the node starts the autoplay clip again, at once, even though B was the last one
  // played.
  EXPECT_TRUE(animator->IsPlaying("A"));

  // The end event closes the screen that holds the animator.
  animator->onEvent = [&](const std::string&) { scene.Root().RemoveChild(fx); };
  // The handler destroys the node and the animator that is calling it. Both pointers dangle
  // afterwards, so the checks below use a new node.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(scene.Root().Children().empty());

  ui::Node* other = scene.Root().AddChild("Other");
  other->AddChild("Present");
  // In turn: a target that doesn't exist, two numbers for alpha, an unknown property, an event
  // without a name and a negative length.
  const char* bad[] = {
      R"({"X": {"tracks": [{"target": "Missing", "property": "alpha", "keys": [[0, 1]]}]}})",
      R"({"X": {"tracks": [{"property": "alpha", "keys": [[0, [1, 2]]]}]}})",
      R"({"X": {"tracks": [{"property": "tint", "keys": [[0, 1]]}]}})",
      R"({"X": {"events": [{"time": 1}]}})",
      R"({"X": {"length": -1}})",
  };
  for (const char* text : bad) {
    ui::LoadContext ctx;
    other->AddComponent<ui::Animator>()->Configure(Json::parse(text), ctx);
    EXPECT_FALSE(ctx.Ok()) << text;
  }
  // An unknown clip name is refused with false.
  EXPECT_FALSE(other->AddComponent<ui::Animator>()->SetAutoplay("Nothing"));
}

// --- grid

TEST_F(MotionStage, GridPlacesActiveChildrenInCells) {
  struct Case {
    const char* json;
    Vec2 size;
    // `inactive` is the index of the child to hide, or -1 for none; `expected` lists only the
    // active ones.
    int children, inactive;
    std::vector<Vec2> expected;
  };
  // First case: the view's left edge is -200 and its top 150, so the first 100 x 50 cell is
  // centred on (-150, 125), and the fourth child wraps to 75. Second case: vertical filling puts
  // two in each column, and the 300 x 100 block is centred on the node. Third case: without
  // "perLine" all stay on one line, and the hidden child takes no cell. Last case: the lone child
  // of the second row stays at the left and is not centred.
  const Case cases[] = {
      {R"({"cell": [100, 50], "perLine": 3})",
       {400, 300},
       5,
       -1,
       {{-150, 125}, {-50, 125}, {50, 125}, {-150, 75}, {-50, 75}}},
      {R"({"cell": [100, 50], "perLine": 2, "arrangement": "vertical", "pivot": "center"})",
       {0, 0},
       5,
       -1,
       {{-100, 25}, {-100, -25}, {0, 25}, {0, -25}, {100, 25}}},
      {R"({"cell": [80, 80]})", {0, 0}, 4, 1, {{40, -40}, {120, -40}, {200, -40}}},
      {R"({"cell": [60, 40], "perLine": 2, "pivot": "center"})",
       {300, 300},
       3,
       -1,
       {{-30, 20}, {30, 20}, {-30, -20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    ui::Node* g = scene.Root().AddChild("Grid");
    g->size = c.size;
    std::vector<ui::Node*> kids;
    for (int i = 0; i < c.children; ++i) kids.push_back(g->AddChild("C" + std::to_string(i)));
    if (c.inactive >= 0) {
      // Moved to an odd spot after hiding, so that the check below shows the grid left it alone.
      kids[c.inactive]->SetActive(false);
      kids[c.inactive]->position = {7, 7};
    }
    ui::LoadContext ctx;
    // Configure lays out the children that are already there, with no frame needed, so they have
    // to be added first.
    g->AddComponent<ui::Grid>()->Configure(Json::parse(c.json), ctx);
    ASSERT_TRUE(ctx.Ok());
    std::vector<Vec2> got;
    for (auto* k : kids) {
      if (k->ActiveSelf()) got.push_back(k->position);
    }
    EXPECT_EQ(got, c.expected);
    if (c.inactive >= 0) {
      EXPECT_EQ(kids[c.inactive]->position, Vec2(7, 7));
    }
    scene.Root().RemoveChild(g);
  }

  // Sorted by a key, laid out again on request at the next update.
  ui::Node* g = scene.Root().AddChild("Grid");
  auto* grid = g->AddComponent<ui::Grid>();
  grid->cellWidth = 10;
  ui::Node* b = g->AddChild("b");
  ui::Node* a = g->AddChild("a");
  // The children were added as b, a; only the sort can put a in the first cell.
  grid->sorting = [](const ui::Node* x, const ui::Node* y) { return x->Name() < y->Name(); };
  // A request that the next update carries out and then clears, so it lays out once and not on
  // every frame.
  grid->repositionNow = true;
  Frame();
  EXPECT_EQ(a->position, Vec2(5, -50));
  EXPECT_EQ(b->position, Vec2(15, -50));
  EXPECT_FALSE(grid->repositionNow);
}

// --- buttons

TEST_F(MotionStage, ButtonClicksOnlyWhenReleasedOnTheSameCollider) {
  int okClicks = 0, otherClicks = 0;
  // OK covers y -50 to 50 and Other y 250 to 350, which leaves a gap where a release hits nothing.
  ui::Node* ok = AddButton(scene.Root(), "OK", {0, 0}, {200, 100}, &okClicks);
  AddButton(scene.Root(), "Other", {0, 300}, {200, 100}, &otherClicks);
  auto* button = ok->GetComponent<ui::Button>();

  Tap({10, 10});
  EXPECT_EQ(okClicks, 1);

  // Press, wander off and back, release inside: still a click (no scroll view to drag).
  Pointer(PointerPhase::Began, {0, 0});
  // The press gets a frame of its own so that its state and the shrunken scale can be seen before
  // the release.
  Frame();
  EXPECT_TRUE(button->IsPressed());
  EXPECT_FLOAT_EQ(ok->scale.x, 0.95f);
  Pointer(PointerPhase::Moved, {0, 200});
  Pointer(PointerPhase::Moved, {20, 0});
  Pointer(PointerPhase::Ended, {20, 0});
  // Both moves and the release are handled in this one frame, in the order they were queued.
  Frame();
  EXPECT_EQ(okClicks, 2);
  EXPECT_FALSE(button->IsPressed());
  // The scale eases back over several frames and must end on exactly 1.
  for (int i = 0; i < 7; ++i) Frame();
  EXPECT_EQ(ok->scale, Vec2(1, 1));

  struct Gesture {
    const char* what;
    Vec2 down, up;
    PointerPhase end;
    int id;
  };
  // None of these may click either button. The last one is a proper press and release on OK, but
  // with pointer id 1: only the first finger clicks.
  const Gesture misses[] = {
      {"released outside", {0, 0}, {0, -200}, PointerPhase::Ended, 0},
      {"released on another button", {0, 0}, {0, 300}, PointerPhase::Ended, 0},
      {"pressed outside, released inside", {0, -200}, {0, 0}, PointerPhase::Ended, 0},
      {"cancelled", {0, 0}, {0, 0}, PointerPhase::Canceled, 0},
      {"second finger", {0, 0}, {0, 0}, PointerPhase::Ended, 1},
  };
  for (const Gesture& g : misses) {
    Pointer(PointerPhase::Began, g.down, g.id);
    Frame();
    Pointer(g.end, g.up, g.id);
    Frame();
    EXPECT_EQ(okClicks, 2) << g.what;
    EXPECT_EQ(otherClicks, 0) << g.what;
    EXPECT_FALSE(button->IsPressed()) << g.what;
  }

  // Not interactable: blocks the touch, no feedback, no click.
  for (int i = 0; i < 10; ++i) Frame();
  // The ten frames before this let earlier press feedback die away, so a scale of 1 below says
  // something about this press alone.
  button->interactable = false;
  Pointer(PointerPhase::Began, {0, 0});
  Frame();
  EXPECT_EQ(ok->scale, Vec2(1, 1));
  Pointer(PointerPhase::Ended, {0, 0});
  Frame();
  EXPECT_EQ(okClicks, 2);
}

TEST_F(MotionStage, ClicksReachTheNearestHandlerAndSoundsGoToTheHook) {
  ui::Node* screen = scene.Root().AddChild("Screen");
  auto* recorder = screen->AddComponent<Recorder>(&time, std::vector<std::string>{"OnBtnConfirm"});
  // Has no handler, so the search for one must pass over it and go on to the screen.
  ui::Node* frame = screen->AddChild("Frame");
  int clicks = 0;
  ui::Node* confirm = AddButton(*frame, "Confirm", {0, 0}, {240, 88}, &clicks);
  ui::LoadContext ctx;
  // Adds the named event and the sound to a button that already has a code action, which stays in
  // place.
  confirm->GetComponent<ui::Button>()->Configure(
      Json::parse(R"({"onClick": "OnBtnConfirm", "sound": "Touch_01"})"), ctx);
  ASSERT_TRUE(ctx.Ok());
  std::vector<std::string> sounds;
  // The sound player is shared by all buttons and captures a local here. It is taken out right
  // after the tap, before an ASSERT can leave the test early.
  ui::Button::SetSoundPlayer([&](const std::string& s) { sounds.push_back(s); });
  Tap({0, 0});
  ui::Button::SetSoundPlayer(nullptr);
  EXPECT_EQ(clicks, 1);  // the code action runs too, first
  ASSERT_EQ(recorder->log.size(), 1u);
  // rfind from position 0 is a "starts with" check; the frame number after the @ doesn't matter
  // here.
  EXPECT_EQ(recorder->log[0].rfind("OnBtnConfirm@", 0), 0u);
  EXPECT_EQ(sounds, std::vector<std::string>{"Touch_01"});

  // An action that destroys its own screen ends the click there.
  confirm->GetComponent<ui::Button>()->onClickAction = [&] { scene.Root().RemoveChild(screen); };
  Tap({0, 0});
  EXPECT_TRUE(scene.Root().Children().empty());
}

TEST_F(MotionStage, InactiveNodesAreNeverHitOrClicked) {
  int clicks = 0, behind = 0;
  // Added first, so at equal depth it lies under the popup's button.
  AddButton(scene.Root(), "Behind", {0, 0}, {300, 300}, &behind);
  ui::Node* parent = scene.Root().AddChild("Popup");
  ui::Node* button = AddButton(*parent, "Button", {0, 0}, {200, 100}, &clicks);

  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(behind, 0);  // only the topmost collider clicks

  // Hides the button itself, then only its parent; either way the tap falls through to Behind,
  // which gives the two clicks counted below.
  for (ui::Node* hidden : {button, parent}) {
    hidden->SetActive(false);
    EXPECT_NE(scene.HitTest({0, 0}), button->GetComponent<ui::Collider>());
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    hidden->SetActive(true);
  }
  EXPECT_EQ(behind, 2);

  // Hidden while pressed: the release does not click, even when shown again in between.
  Pointer(PointerPhase::Began, {0, 0});
  Frame();
  // One frame spent hidden is enough to drop the press for good; showing the popup again doesn't
  // restore it.
  parent->SetActive(false);
  Frame();
  parent->SetActive(true);
  Pointer(PointerPhase::Ended, {0, 0});
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->scale, Vec2(1, 1));

  // Destroyed while pressed: the dispatcher lets go of it.
  Pointer(PointerPhase::Began, {0, 0});
  Frame();
  // `parent` and `button` dangle from here on.
  scene.Root().RemoveChild(parent);
  Pointer(PointerPhase::Ended, {0, 0});
  Frame();
  // The release now lands on Behind, but the press didn't start there, so it doesn't count as a
  // click.
  EXPECT_EQ(behind, 2);
}

// --- scroll views

class MotionScroll : public MotionStage {
 protected:
  // A 400 x 400 view holding ten 100-unit slots (1000 units of content), top slot at the top.
  MotionScroll() {
    view = scene.Root().AddChild("List");
    view->size = {400, 400};
    view->AddComponent<ui::Panel>()->clipping = true;
    content = view->AddChild("Content");
    // Slot i is centred on y = 150 - 100 * i. Slot0 spans 100 to 200, flush with the top of the
    // view, and Slot9 ends at -800. The content can therefore travel 1000 - 400 = 600 units.
    for (int i = 0; i < 10; ++i)
      AddButton(*content, "Slot" + std::to_string(i), {0, 150.f - 100 * i}, {400, 100}, &clicks);
    scroll = view->AddComponent<ui::ScrollView>();
    ui::LoadContext ctx;
    // "Content" is looked up by name, so the child has to be there already.
    scroll->Configure(Json::parse(R"({"movement": "vertical", "content": "Content"})"), ctx);
    EXPECT_TRUE(ctx.Ok());
  }
  // Runs frames until the view rests, at most 600 (10 s), so that motion that never ends fails a
  // check instead of hanging the test.
  void Settle() {
    for (int i = 0; i < 600 && scroll->IsMoving(); ++i) Frame();
  }
  ui::Node* view;
  ui::Node* content;
  ui::ScrollView* scroll;
  int clicks = 0;
};

TEST_F(MotionScroll, DragPastTheThresholdMovesTheContentAndCancelsTheClick) {
  // Under the threshold it is still a tap.
  Pointer(PointerPhase::Began, {0, 150});
  Pointer(PointerPhase::Moved, {0, 155});
  Pointer(PointerPhase::Ended, {0, 155});
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(content->position, Vec2(0, 0));

  Pointer(PointerPhase::Began, {0, 150});
  Frame();
  ui::Button* slot = content->Find("Slot0")->GetComponent<ui::Button>();
  EXPECT_TRUE(slot->IsPressed());
  // Five moves to 160, 180, 200, 220 and 240, each in its own frame; the x of 3 must have no
  // effect.
  for (int y = 160; y <= 240; y += 20) {
    Pointer(PointerPhase::Moved, {3, static_cast<float>(y)});
    Frame();
  }
  EXPECT_TRUE(scroll->IsDragging());
  // Once the drag takes over, the slot loses its press, so the release can't click it.
  EXPECT_FALSE(slot->IsPressed());
  // 240 - 150 = 90, the full way from the press: the distance spent on reaching the threshold is
  // not lost.
  EXPECT_EQ(content->position, Vec2(0, 90));  // with the finger, along the axis only
  Pointer(PointerPhase::Ended, {3, 240});
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(scroll->IsDragging());
  // It coasts on, then rests in bounds.
  Settle();
  EXPECT_FALSE(scroll->IsMoving());
  // The speed of the drag carries on after the release; 600 is the far end of the travel.
  EXPECT_GT(content->position.y, 90);
  EXPECT_LE(content->position.y, 600);

  // Dragged down past the top: follows at half speed, then springs back exactly.
  scroll->ResetPosition();
  Pointer(PointerPhase::Began, {0, 0});
  Pointer(PointerPhase::Moved, {0, -20});
  Pointer(PointerPhase::Moved, {0, -120});
  Frame();
  // The finger went down 120 in total and the content followed by half of it.
  EXPECT_NEAR(content->position.y, -60, 1e-3);
  Frame();
  Pointer(PointerPhase::Ended, {0, -120});
  Frame();
  Settle();
  EXPECT_EQ(content->position, Vec2(0, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(MotionScroll, DragAmountPlacesTheContentAndFittingContentStaysAtTheTop) {
  // The amount runs from 0 at the top to 1 at the end of the travel, so 1 is y = 600 and 0.5 is
  // 300.
  scroll->SetDragAmount(0, 1);
  EXPECT_EQ(content->position.y, 600);
  EXPECT_FLOAT_EQ(scroll->DragAmount().y, 1);
  scroll->SetDragAmount(0, 0.5f);
  EXPECT_EQ(content->position.y, 300);
  scroll->ResetPosition();
  EXPECT_EQ(content->position.y, 0);

  // Past the end by code, brought back by the spring.
  content->position.y = 800;
  // Does not jump: it starts a spring that takes the content back the 200 units to the end at 600.
  scroll->RestrictWithinBounds();
  Settle();
  EXPECT_EQ(content->position.y, 600);

  // Fewer slots than the view holds: any drag springs back to the top.
  for (int i = 9; i >= 2; --i) content->Find("Slot" + std::to_string(i))->SetActive(false);
  // Hidden slots don't count towards the content. Two are left, 200 units in a 400 view, so there
  // is nothing to scroll.
  scroll->ResetPosition();
  EXPECT_EQ(content->position.y, 0);
  Pointer(PointerPhase::Began, {0, 50});
  Pointer(PointerPhase::Moved, {0, 150});
  Frame();
  Pointer(PointerPhase::Ended, {0, 150});
  Frame();
  Settle();
  EXPECT_EQ(content->position.y, 0);
  // The content is shorter than the view, so there is no travel to measure against, and the amount
  // is reported as 0.
  EXPECT_EQ(scroll->DragAmount().y, 0);
}

// --- text fields

class MotionField : public MotionStage {
 protected:
  MotionField() {
    node = scene.Root().AddChild("NickName");
    node->size = {400, 80};
    node->AddComponent<ui::Collider>();
    // The child the field writes to: its value, the caret or the placeholder.
    label = node->AddChild("Label")->AddComponent<ui::Label>();
    field = node->AddComponent<ui::InputField>();
    ui::LoadContext ctx;
    field->Configure(Json::parse(R"({"maxLength": 4, "placeholder": "Nickname"})"), ctx);
    EXPECT_TRUE(ctx.Ok());
    field->onChange = [this](const std::string& v) { changes.push_back(v); };
    field->onSubmit = [this](const std::string& v) { submitted.push_back(v); };
  }
  // Queues UTF-8 text and runs the frame that delivers it; it reaches a field only if one is
  // focused.
  void Type(const std::string& text) {
    input.QueueText(text);
    Frame();
  }
  ui::Node* node;
  ui::Label* label;
  ui::InputField* field;
  std::vector<std::string> changes, submitted;
};

TEST_F(MotionField, TypingAndDeletingWorkOnWholeCharactersUpToTheLimit) {
  // The placeholder is put into the label by an update, so one frame has to run first.
  Frame();
  EXPECT_EQ(label->Text(), "Nickname");
  Type("abc");  // not focused: ignored
  EXPECT_EQ(field->value, "");

  Tap({0, 0});
  EXPECT_TRUE(field->IsFocused());
  EXPECT_TRUE(input.TextInputActive());
  // With focus, an empty field shows the caret and no longer the placeholder.
  EXPECT_EQ(label->Text(), "|");

  struct Step {
    const char* typed;  // null: the delete key
    const char* value;
  };
  // Each step starts from the value the step before it left. In the second, two characters are
  // already there, so two more fit and "xyz" is dropped. In the fifth, the broken lead byte must
  // not swallow the "(" that follows it.
  const Step steps[] = {
      {"가나", "가나"},
      {"\xC3\xA9\xF0\x9F\x99\x82xyz", "가나é🙂"},  // cut at four code points
      {nullptr, "가나é"},                               // a four-byte character goes whole
      {nullptr, "가나"},
      {"\n\x01\xFF\xC3(", "가나("},  // control characters and broken sequences dropped
      {nullptr, "가나"},
      {nullptr, "가"},
      {nullptr, ""},
      {nullptr, ""},
  };
  for (const Step& s : steps) {
    if (s.typed)
      Type(s.typed);
    else
      Key(platform::Key::Delete);
    EXPECT_EQ(field->value, s.value) << (s.typed ? s.typed : "<delete>");
  }
  // Eight entries for nine steps: deleting from an empty field changes nothing and reports
  // nothing. The text typed without focus left no entry either.
  EXPECT_EQ(changes, (std::vector<std::string>{"가나", "가나é🙂", "가나é", "가나", "가나(",
                                               "가나", "가", ""}));

  Type("Lune");
  // The caret blinks while focused.
  bool withCaret = false, without = false;
  // 60 frames are one second, in which both the shown and the hidden caret must turn up.
  for (int i = 0; i < 60; ++i) {
    Frame();
    withCaret = withCaret || label->Text() == "Lune|";
    without = without || label->Text() == "Lune";
  }
  EXPECT_TRUE(withCaret && without);

  // Enter submits, drops the focus and closes text input together.
  Key(platform::Key::Enter);
  EXPECT_EQ(submitted, std::vector<std::string>{"Lune"});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(input.TextInputActive());
  // The label loses the caret with the next update.
  Frame();
  EXPECT_EQ(label->Text(), "Lune");
}

TEST_F(MotionField, FocusFollowsTapsAndSurvivesNoDestroyedField) {
  Tap({0, 0});
  EXPECT_TRUE(field->IsFocused());
  // The field reaches only 40 units from the centre, so this tap hits no collider and clears the
  // focus.
  Tap({0, -400});  // elsewhere
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(input.TextInputActive());
  Frame();
  EXPECT_EQ(label->Text(), "Nickname");

  Tap({0, 0});
  node->SetActive(false);
  // Hiding the field takes effect on the focus once a frame has run.
  Frame();
  EXPECT_EQ(scene.FocusedTextField(), nullptr);
  node->SetActive(true);
  Tap({0, 0});
  // Removed while it has the focus; `node`, `label` and `field` dangle from here. The text typed
  // next must not reach the dead field, and text input has to be switched off without its help.
  scene.Root().RemoveChild(node);
  Type("x");
  EXPECT_EQ(scene.FocusedTextField(), nullptr);
  EXPECT_FALSE(input.TextInputActive());
}

// --- templates

TEST_F(MotionStage, TemplateBuildsWorkingMotionAndInputComponents) {
  const char* text = R"({
    "name": "Popup", "size": [720, 1280],
    "tweens": [{"property": "scale", "from": 0.8, "duration": 0.2, "ease": "backOut",
                "playOnEnable": true}],
    "animations": {"Open": {"length": 0.5, "events": [{"time": 0.5, "name": "END_ANIMATION"}]}},
    "autoplay": "Open",
    "children": [
      {"name": "List", "size": [400, 400], "panel": {"depth": 1, "clip": true},
       "scroll": {"content": "Grid", "movement": "vertical"},
       "children": [
         {"name": "Grid", "size": [400, 400], "grid": {"cell": [400, 100], "perLine": 1},
          "children": [
            {"name": "A", "size": [400, 100], "collider": {}, "button": {"onClick": "OnA"}},
            {"name": "B", "size": [400, 100], "collider": {}, "button": {"onClick": "OnB"}}]}]},
      {"name": "Nick", "pos": [0, -400], "size": [400, 80], "collider": {},
       "input": {"maxLength": 8, "placeholder": "Name"},
       "children": [{"name": "Label", "label": {}}]}]})";
  ui::Node* popup = ui::Template::InstantiateFromText(scene, text, "Popup.json", nullptr);
  // The message is built only when the check fails, so front() is never called on an empty list
  // here as long as a failed load reports a problem.
  ASSERT_NE(popup, nullptr) << platform::TakeReportedProblems().front();
  // Added after loading and still in time: autoplay begins with the first update, so no event has
  // gone out yet.
  auto* recorder =
      popup->AddComponent<Recorder>(&time, std::vector<std::string>{"OnB", "END_ANIMATION"});
  EXPECT_EQ(popup->scale, Vec2(0.8f, 0.8f));
  // The grid has already placed its children: in a 400 x 400 box the first 100-high row is centred
  // on 150 and the second on 50.
  EXPECT_EQ(popup->Find("List/Grid/B")->position, Vec2(0, 50));

  // 0.5 s: the 0.2 s scale tween is over by frame 12, and the animation ends on frame 30, as the
  // log entry below confirms.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(popup->scale, Vec2(1, 1));
  // Tapped only after the popup is back at scale 1; the button's event climbs through Grid and
  // List to the recorder on the popup.
  Tap(popup->Find("List/Grid/B")->WorldPosition());
  ASSERT_EQ(recorder->log.size(), 2u);
  EXPECT_EQ(recorder->log[0], "END_ANIMATION@30");
  EXPECT_EQ(recorder->log[1].rfind("OnB@", 0), 0u);

  Tap({0, -400});
  input.QueueText("Lune");
  Frame();
  EXPECT_EQ(popup->Find("Nick")->GetComponent<ui::InputField>()->value, "Lune");

  // Clears older problems so that the front entry below comes from the next load.
  platform::TakeReportedProblems();
  EXPECT_EQ(
      ui::Template::InstantiateFromText(
          scene, R"({"name": "X", "collider": {}, "button": {"onClik": "A"}})", "X.json", nullptr),
      nullptr);
  auto problems = platform::TakeReportedProblems();
  ASSERT_FALSE(problems.empty());
  // A misspelt key fails the whole template, and the message names both the key and the file.
  EXPECT_NE(problems.front().find("onClik"), std::string::npos);
  EXPECT_NE(problems.front().find("X.json"), std::string::npos);
}

// --- particles

TEST_F(MotionStage, ParticlesAreReproducibleAndStopAfterTheirDuration) {
  // Plays a fresh emitter with the given seed and returns its particle count after each of 60
  // frames, so that two runs can be compared.
  auto run = [&](uint32_t seed) {
    ui::Node* n = scene.Root().AddChild("Fx");
    auto* p = n->AddComponent<ui::ParticleEmitter>();
    ui::LoadContext ctx;
    p->Configure(Json::parse(R"({"rate": 30, "burst": 5, "duration": 0.5, "lifetime": [0.2, 0.4],
                                 "speed": [50, 100], "gravity": [0, -200], "playOnStart": false})"),
                 ctx);
    EXPECT_TRUE(ctx.Ok());
    // Set before Play(), so that the whole run draws on this seed; "playOnStart" is false to leave
    // room for that.
    p->seed = seed;
    int stopped = 0;
    p->onStopped = [&] { ++stopped; };
    p->Play();
    // The burst is there as soon as Play() returns, before a frame has run.
    EXPECT_EQ(p->ParticleCount(), 5);
    std::vector<int> counts;
    // Emission lasts 0.5 s and a particle lives 0.4 s at most, so all are gone after 0.9 s, or 54
    // frames; 60 leaves a margin.
    for (int i = 0; i < 60; ++i) {
      Frame();
      counts.push_back(p->ParticleCount());
    }
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(p->ParticleCount(), 0);
    scene.Root().RemoveChild(n);
    return counts;
  };
  // The second run starts later on the stage's clock, so equal counts also show that the result
  // doesn't depend on the absolute time.
  auto a = run(7), b = run(7);
  EXPECT_EQ(a, b);
  // More than the burst of 5 alive at once shows that the steady rate adds particles too.
  EXPECT_GT(*std::max_element(a.begin(), a.end()), 5);
}

}  // namespace
