// The desktop's keyboard focus, hover and wheel over a scene stepped by hand: what a click
// could press is what the keys reach, in reading order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Collider.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Node.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Scene.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Template.h"

namespace {

using platform::Key;
using platform::Vec2;

class Keyboard : public ::testing::Test {
 protected:
  Keyboard() {
    scene.SetUiSize({720, 1280});
    scene.SetPixelSize({720, 1280});
  }
  void Frame() {
    time.frameCount++;
    time.deltaTime = time.unscaledDeltaTime = 1.f / 60;
    input.BeginFrame();
    scene.ProcessInput(input, time);
    scene.Update(time);
  }
  // A press and its release on the next frame; what the keys left for later readers.
  bool Press(Key k) {
    input.QueueKey(k, true);
    Frame();
    const bool left = input.GetKeyDown(k);
    input.QueueKey(k, false);
    return left;
  }
  ui::Node* AddButton(ui::Node& parent, const std::string& name, Vec2 pos, int* clicks) {
    ui::Node* n = parent.AddChild(name);
    n->position = pos;
    n->size = {200, 88};
    n->AddComponent<ui::Collider>();
    n->AddComponent<ui::Button>()->onClickAction = [clicks, name, this] {
      ++*clicks;
      clicked.push_back(name);
    };
    return n;
  }
  std::string FocusedName() {
    ui::Button* b = scene.Focus().Focused();
    return b ? b->GetNode()->Name() : "";
  }

  ui::Scene scene;
  platform::Input input;
  platform::FrameTime time;
  std::vector<std::string> clicked;
};

TEST_F(Keyboard, ArrowsAndTabWalkTheButtonsInReadingOrderAndEnterPressesTheFocusedOne) {
  int clicks = 0;
  // Two rows: Top alone, then Left and Right; Low is the last row.
  AddButton(scene.Root(), "Low", {0, -300}, &clicks);
  AddButton(scene.Root(), "Right", {200, 0}, &clicks);
  AddButton(scene.Root(), "Left", {-200, 0}, &clicks);
  AddButton(scene.Root(), "Top", {0, 300}, &clicks);
  Frame();
  EXPECT_EQ(FocusedName(), "");
  // Enter without a ring is left for the game (a story advances with it).
  EXPECT_TRUE(Press(Key::Enter));
  EXPECT_EQ(clicks, 0);

  struct Step {
    Key key;
    bool shift;
    const char* focused;
  } steps[] = {
      {Key::Down, false, "Top"}, {Key::Down, false, "Left"}, {Key::Right, false, "Right"},
      {Key::Tab, false, "Low"},  {Key::Tab, false, "Top"},   {Key::Tab, true, "Low"},
      {Key::Up, false, "Right"}, {Key::Left, false, "Left"},
  };
  for (const Step& s : steps) {
    input.QueueKey(Key::Shift, s.shift);
    EXPECT_FALSE(Press(s.key));  // taken: the story never sees it
    EXPECT_EQ(FocusedName(), s.focused);
  }
  input.QueueKey(Key::Shift, false);
  ui::Node* ring = scene.Root().Find("FocusRing");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->ActiveSelf());
  EXPECT_EQ(ring->position, Vec2(-200, 0));
  EXPECT_GT(ring->size.x, 200);

  EXPECT_FALSE(Press(Key::Enter));
  EXPECT_FALSE(Press(Key::Space));
  EXPECT_EQ(clicked, (std::vector<std::string>{"Left", "Left"}));
  // A click elsewhere ends keyboard navigation.
  input.QueuePointer({0, platform::PointerPhase::Began, scene.UiToPixel({0, 600})});
  input.QueuePointer({0, platform::PointerPhase::Ended, scene.UiToPixel({0, 600})});
  Frame();
  EXPECT_EQ(FocusedName(), "");
  EXPECT_FALSE(ring->ActiveSelf());
  EXPECT_TRUE(Press(Key::Left));  // no ring: left and right are the game's again
}

TEST_F(Keyboard, APopupsDimKeepsTheFocusOnThePopupAndHoverMarksTheButtonUnderTheMouse) {
  int clicks = 0;
  AddButton(scene.Root(), "Under", {0, 300}, &clicks);
  ui::Node* popup = scene.Root().AddChild("Popup");
  popup->AddComponent<ui::Panel>()->depth = 100;
  ui::Node* dim = popup->AddChild("Dim");
  dim->size = {720, 1280};
  dim->AddComponent<ui::Collider>();
  AddButton(*popup, "Yes", {-120, -100}, &clicks);
  ui::Node* no = AddButton(*popup, "No", {120, -100}, &clicks);
  Frame();
  const auto reachable = ui::KeyboardFocus::Reachable(scene);
  ASSERT_EQ(reachable.size(), 2u);
  EXPECT_EQ(reachable[0]->GetNode()->Name(), "Yes");
  // Not interactable, or without an enabled collider: not reachable either.
  no->GetComponent<ui::Button>()->interactable = false;
  EXPECT_EQ(ui::KeyboardFocus::Reachable(scene).size(), 1u);
  no->GetComponent<ui::Button>()->interactable = true;

  input.QueueHover(scene.UiToPixel({120, -100}));
  Frame();
  ASSERT_NE(scene.Focus().Hovered(), nullptr);
  EXPECT_EQ(scene.Focus().Hovered()->GetNode(), no);
  ui::Node* mark = scene.Root().Find("HoverRing");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->ActiveSelf());
  EXPECT_EQ(mark->position, Vec2(120, -100));
  input.QueueHoverLeft();
  Frame();
  EXPECT_EQ(scene.Focus().Hovered(), nullptr);
  EXPECT_FALSE(mark->ActiveSelf());

  // The focused button going away hides the ring.
  Press(Key::Tab);
  EXPECT_EQ(FocusedName(), "Yes");
  popup->SetActive(false);
  Frame();
  EXPECT_EQ(FocusedName(), "");
  EXPECT_FALSE(scene.Root().Find("FocusRing")->ActiveSelf());
  // Destroyed with the rest of the scene: nothing dangles.
  Press(Key::Tab);
  EXPECT_EQ(FocusedName(), "Under");
  scene.Root().DestroyChildren();
  Frame();
  EXPECT_EQ(scene.Focus().Focused(), nullptr);
}

TEST_F(Keyboard, TheWheelScrollsTheListUnderTheMouseWithinItsBounds) {
  ui::Node* view = scene.Root().AddChild("List");
  view->size = {400, 400};
  view->AddComponent<ui::Panel>()->clipping = true;
  ui::Node* content = view->AddChild("Content");
  int clicks = 0;
  for (int i = 0; i < 10; ++i)
    AddButton(*content, "Slot" + std::to_string(i), {0, 150.f - 100 * i}, &clicks)->size = {400,
                                                                                            100};
  auto* scroll = view->AddComponent<ui::ScrollView>();
  ui::LoadContext ctx;
  scroll->Configure(platform::Json::parse(R"({"movement": "vertical", "content": "Content"})"),
                    ctx);
  scroll->SetDragAmount(0, 1);  // at the bottom, as the talk log opens
  ASSERT_EQ(content->position.y, 600);
  input.QueueHover(scene.UiToPixel({0, 0}));
  input.QueueWheel(2);  // two notches up: earlier lines
  Frame();
  EXPECT_FLOAT_EQ(content->position.y, 600 - 2 * ui::KeyboardFocus::kWheelStep);
  input.QueueWheel(-20);  // far down: stops at the end
  Frame();
  EXPECT_FLOAT_EQ(content->position.y, 600);
  scroll->Scroll(10000);
  EXPECT_FLOAT_EQ(content->position.y, 0);
  // Outside the list the wheel moves nothing.
  input.QueueHover(scene.UiToPixel({0, 500}));
  input.QueueWheel(-3);
  Frame();
  EXPECT_FLOAT_EQ(content->position.y, 0);
}

TEST(InputKeys, NamesCoverEveryKeyAndTheWheelLastsOneFrame) {
  for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
    const char* names[] = {"back",     "left",  "right",  "up",  "down",
                           "enter",    "space", "delete", "tab", "pageup",
                           "pagedown", "ctrl",  "shift",  "a",   "v"};
    EXPECT_EQ(platform::KeyFromName(names[i]), static_cast<Key>(i)) << names[i];
  }
  EXPECT_EQ(platform::KeyFromName("f11"), Key::Count);
  platform::Input input;
  input.QueueWheel(1);
  input.QueueWheel(1);
  input.BeginFrame();
  EXPECT_EQ(input.Wheel(), 2);
  input.BeginFrame();
  EXPECT_EQ(input.Wheel(), 0);
  // Held keys stay held across frames; a press is one frame's.
  input.QueueKey(Key::Control, true);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(Key::Control));
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown(Key::Control));
  EXPECT_TRUE(input.GetKey(Key::Control));
}

}  // namespace
