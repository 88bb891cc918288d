// Node tree, draw order, hit tests, UI-space mapping and the template loader.
#include <gtest/gtest.h>

#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Node.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"
#include "platform/ui/Widget.h"

namespace {

using platform::Vec2;

// Exercises the UI node tree without a window or renderer: nodes go under a Scene's root, get
// panels, widgets and colliders, and the scene is then asked for its draw list, hit tests and
// coordinate mapping. Draw-order cases build their nodes with AddWidgetNode and compare names,
// since names show tree position better than pointers. Template cases parse JSON text into the
// same tree; a class named by a template has to be registered with the factory first. Loader
// failures arrive through a problem list that outlives each scene, so it has to be emptied before
// a case whose messages are checked.
struct MarkWidget : ui::Widget {
  void Draw(ui::DrawContext&) override {}
};

// The node keeps its default position, so nodes built here overlap around their parent's origin,
// each reaching 50 units either way. That overlap is what makes one point hit them all.
// `panelDepth` is ignored when `panel` is false; such a node belongs to the nearest panel above
// it.
ui::Node* AddWidgetNode(ui::Node& parent, const std::string& name, int panelDepth, int depth,
                        bool panel) {
  ui::Node* n = parent.AddChild(name);
  n->size = {100, 100};
  if (panel) n->AddComponent<ui::Panel>()->depth = panelDepth;
  n->AddComponent<MarkWidget>()->depth = depth;
  n->AddComponent<ui::Collider>();
  return n;
}

// The list runs from the first drawn to the last drawn, so the last name is the one on top.
std::vector<std::string> DrawOrder(const ui::Scene& scene) {
  std::vector<std::string> names;
  for (auto& item : scene.CollectDrawList()) names.push_back(item.widget->GetNode()->Name());
  return names;
}

TEST(NodeTree, FindsByPathAndTagAndTracksActivity) {
  ui::Scene scene;
  ui::Node* a = scene.Root().AddChild("A");
  ui::Node* b = a->AddChild("B");
  ui::Node* c = b->AddChild("C");
  a->AddChild("B")->SetTag("second");  // same name: the first match wins
  c->SetTag("UIRoot");
  EXPECT_EQ(scene.Root().Find("A/B/C"), c);
  EXPECT_EQ(scene.Root().Find("A/B"), b);
  EXPECT_EQ(scene.Root().Find("A/X"), nullptr);
  EXPECT_EQ(scene.Root().Find("A/B/C/D"), nullptr);
  EXPECT_EQ(scene.FindWithTag("UIRoot"), c);
  EXPECT_EQ(scene.FindWithTag("missing"), nullptr);
  EXPECT_EQ(c->Path(), "A/B/C");

  // Switching off A leaves C's own flag alone; only the answer for the whole chain of parents
  // changes. That is why C comes back without being touched when A is switched on again.
  a->SetActive(false);
  EXPECT_TRUE(c->ActiveSelf());
  EXPECT_FALSE(c->ActiveInHierarchy());
  a->SetActive(true);
  EXPECT_TRUE(c->ActiveInHierarchy());

  // Re-parenting keeps local values and refuses cycles.
  c->position = {5, 6};
  c->SetParent(a);
  EXPECT_EQ(scene.Root().Find("A/C"), c);
  // C now sits directly under A, so this call would make A its own ancestor. It must leave A under
  // the root.
  a->SetParent(c);
  EXPECT_EQ(a->Parent(), &scene.Root());
}

TEST(NodeTree, WorldValuesComposeDownTheTree) {
  ui::Scene scene;
  ui::Node* a = scene.Root().AddChild("A");
  a->position = {100, 50};
  a->scale = {2, 2};
  a->alpha = 0.5f;
  ui::Node* b = a->AddChild("B");
  b->position = {10, -10};
  b->size = {20, 10};
  b->alpha = 0.5f;
  // The parent's scale applies to the child's offset as well as its size: 100 + 2 * 10 = 120 and
  // 50 + 2 * -10 = 30. The rectangle is centred on that point: 20 x 10 becomes 40 x 20, with its
  // lower corner at 120 - 20 and 30 - 10.
  EXPECT_EQ(b->WorldPosition(), (Vec2{120, 30}));
  EXPECT_EQ(b->WorldRect(), (platform::Rect{100, 20, 40, 20}));
  EXPECT_FLOAT_EQ(b->WorldAlpha(), 0.25f);
}

TEST(DrawOrder, FollowsPanelDepthThenWidgetDepthThenTreeOrderAndSkipsInactive) {
  ui::Scene scene;
  AddWidgetNode(scene.Root(), "High", 10, 0, true);
  ui::Node* low = AddWidgetNode(scene.Root(), "Low", 1, 5, true);
  AddWidgetNode(*low, "LowChildDeep", 0, 9, false);     // inherits panel 1
  AddWidgetNode(*low, "LowChildShallow", 0, 2, false);  // inherits panel 1
  AddWidgetNode(*low, "LowChildTie", 0, 2, false);      // same depth: tree order
  ui::Node* hidden = AddWidgetNode(scene.Root(), "Hidden", 20, 0, true);
  hidden->SetActive(false);

  // Panel 1 comes before panel 10. Inside panel 1 the widget depths are 2, 2, 5 and 9, so the
  // parent Low is drawn between its own children: being a parent gives no priority over depth.
  EXPECT_EQ(DrawOrder(scene), (std::vector<std::string>{"LowChildShallow", "LowChildTie", "Low",
                                                         "LowChildDeep", "High"}));

  // Topmost first: the higher panel wins over any widget depth of a lower panel.
  auto hits = scene.HitTestAll({0, 0});
  std::vector<std::string> names;
  for (auto* c : hits) names.push_back(c->GetNode()->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"High", "LowChildDeep", "Low", "LowChildTie",
                                             "LowChildShallow"}));
  // Its panel depth of 20 beats High's 10, so it becomes the top hit as soon as it is active.
  hidden->SetActive(true);
  EXPECT_EQ(scene.HitTest({0, 0})->GetNode()->Name(), "Hidden");
  EXPECT_EQ(scene.HitTest({300, 300}), nullptr);
}

TEST(DrawOrder, ClippingPanelHidesCollidersOutsideIt) {
  ui::Scene scene;
  ui::Node* view = scene.Root().AddChild("View");
  view->size = {100, 100};
  auto* panel = view->AddComponent<ui::Panel>();
  panel->clipping = true;
  ui::Node* item = AddWidgetNode(*view, "Item", 0, 0, false);
  item->position = {0, 80};  // half outside the view
  // The view spans y -50 to 50 and the item 30 to 130. A point at 40 lies in both, while 70 lies
  // in the item alone and is cut off by the clipping panel.
  EXPECT_EQ(scene.HitTest({0, 40}), item->GetComponent<ui::Collider>());
  EXPECT_EQ(scene.HitTest({0, 70}), nullptr);
}

// The UI space for several device sizes, and pointer mapping clamped at the edges.
TEST(ScreenGeometry, RatioAndPointerMappingForDeviceSizes) {
  // `ratio` is how far the UI space grows on each axis beyond 720 x 1280. One axis stays at 1 and
  // the other grows: 1080 x 2400 is 2.2222 high for its width against 1.7778, so y becomes 1.25.
  struct Case {
    Vec2 device;
    Vec2 ratio;
  } cases[] = {{{1080, 1920}, {1, 1}},
               {{1536, 2048}, {2.1333333f / 1.6f, 1}},
               {{1080, 2400}, {1, 1.25f}},
               {{720, 1280}, {1, 1}}};
  for (auto& c : cases) {
    Vec2 r = platform::UiSpaceRatio(c.device, {720, 1280});
    EXPECT_NEAR(r.x, c.ratio.x, 1e-4) << c.device.x << "x" << c.device.y;
    EXPECT_NEAR(r.y, c.ratio.y, 1e-4) << c.device.x << "x" << c.device.y;
    ui::Scene scene;
    Vec2 ui = Vec2{720, 1280} * r;
    scene.SetUiSize(ui);
    scene.SetPixelSize(c.device);
    Vec2 half = ui * 0.5f;
    Vec2 lowerLeft = scene.PixelToUi({0, 0});
    EXPECT_NEAR(lowerLeft.x, -half.x, 1e-3);
    EXPECT_NEAR(lowerLeft.y, -half.y, 1e-3);
    // Left of the screen and above its top edge: both coordinates stop at the border. The top edge
    // maps to +half.y, so pixel y counts upwards here.
    Vec2 outside = scene.PixelToUi({-50, c.device.y + 300});
    EXPECT_NEAR(outside.x, -half.x, 1e-3);
    EXPECT_NEAR(outside.y, half.y, 1e-3);
    Vec2 centre = scene.PixelToUi(c.device * 0.5f);
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
    // The point lies inside even the smallest UI space, 360 by 640 from the centre, so clamping
    // cannot disturb the round trip.
    Vec2 back = scene.UiToPixel({100, -200});
    Vec2 again = scene.PixelToUi(back);
    EXPECT_NEAR(again.x, 100, 1e-2);
    EXPECT_NEAR(again.y, -200, 1e-2);
  }
}

class Marker : public ui::Behaviour {};

// A screen class with one numeric setting.
class Tunable : public ui::Behaviour {
 public:
  // Not a constant despite its name: settings overwrite it. The default of 1 differs from the 0.5
  // used below, so a setting that is not applied shows up.
  float kSPEED = 1;
  bool ApplySetting(const std::string& name, float value) override {
    if (name != "kSPEED") return false;
    kSPEED = value;
    return true;
  }
};

TEST(Templates, BadTemplatesAreReportedWithFileAndNodeAndCreateNothing) {
  ui::Factory::Register("Marker", [] { return std::make_unique<Marker>(); });
  ui::Factory::Register("Tunable", [] { return std::make_unique<Tunable>(); });
  std::string deep;
  // The openers and closers balance, so the text is well-formed JSON and has to be refused for its
  // depth rather than its syntax.
  for (int i = 0; i < 20000; ++i) deep += "{\"name\": \"A\", \"children\": [";
  deep += "{\"name\": \"B\"}";
  for (int i = 0; i < 20000; ++i) deep += "]}";
  struct Case {
    std::string text;
    const char* expect;  // part of the message
  } cases[] = {
      // Nodes nested thousands deep would exhaust the stack while the tree is built.
      {deep, "nested deeper than"},
      {"{\"name\": \"A\", \"children\": [", "not valid JSON"},
      {"{\"name\": \"A\", \"pos\": [1e400, 0]}", "number overflow"},
      {"{\"name\": \"A\", \"children\": [{\"name\": \"B\", \"pos\": [1]}]}", "node 'A/B': 'pos'"},
      {"{\"name\": \"A\", \"children\": [{\"name\": \"B\", \"bogus\": 1}]}", "unknown key 'bogus'"},
      {"{\"name\": \"A\", \"behaviour\": \"NoSuchClass\"}", "unknown class 'NoSuchClass'"},
      {"{\"screen\": \"NoSuchScreen\", \"root\": {\"name\": \"A\"}}", "unknown screen class"},
      {"{\"name\": \"A\", \"panel\": {\"depth\": \"high\"}}", "'depth' must be an integer"},
      {"{\"name\": \"A\", \"children\": [{\"size\": [1, 2]}]}", "non-empty 'name'"},
      {"{\"screen\": \"Tunable\", \"settings\": {\"kSLOW\": 2}, \"root\": {\"name\": \"A\"}}",
       "unknown setting 'kSLOW'"},
      {"{\"screen\": \"Tunable\", \"settings\": {\"kSPEED\": \"fast\"}, \"root\": {\"name\": \"A\"}}",
       "setting 'kSPEED' must be a number"},
  };
  for (auto& c : cases) {
    ui::Scene scene;
    // Drops whatever earlier cases left behind, because the checks below look at the first
    // message.
    platform::TakeReportedProblems();
    EXPECT_EQ(ui::Template::InstantiateFromText(scene, c.text, "Prefabs/UI/Test/Bad.json", nullptr),
              nullptr)
        << c.text;
    EXPECT_TRUE(scene.Root().Children().empty());
    auto problems = platform::TakeReportedProblems();
    ASSERT_FALSE(problems.empty()) << c.text;
    EXPECT_NE(problems[0].find("Prefabs/UI/Test/Bad.json"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.expect), std::string::npos) << problems[0];
  }
  ui::Scene scene;
  // The path is given without an extension, while the message has to name the file with `.json`.
  EXPECT_EQ(ui::Template::Instantiate(scene, "Prefabs/UI/Nowhere/Missing", nullptr), nullptr);
  auto problems = platform::TakeReportedProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Prefabs/UI/Nowhere/Missing.json"), std::string::npos);
}

TEST(Templates, SettingsReachTheScreenClass) {
  // Registered again here so that this test also works when it is run alone.
  ui::Factory::Register("Tunable", [] { return std::make_unique<Tunable>(); });
  ui::Scene scene;
  ui::Node* root = ui::Template::InstantiateFromText(
      scene, R"({"screen": "Tunable", "settings": {"kSPEED": 0.5}, "root": {"name": "A"}})",
      "t.json", nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<Tunable>()->kSPEED, 0.5f);
}

TEST(Templates, GoodTemplateBuildsTreeWithScreenClass) {
  ui::Factory::Register("Marker", [] { return std::make_unique<Marker>(); });
  ui::Scene scene;
  const char* text = R"({"screen": "Marker", "root": {"name": "Root", "panel": {"depth": 7},
    "children": [{"name": "Child", "tag": "T", "active": false, "pos": [3, 4], "scale": 2}]}})";
  ui::Node* root = ui::Template::InstantiateFromText(scene, text, "t.json", nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponent<ui::Panel>()->depth, 7);
  ui::Node* child = root->Find("Child");
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(child->ActiveSelf());
  EXPECT_EQ(child->position, (Vec2{3, 4}));
  EXPECT_EQ(child->scale, (Vec2{2, 2}));
  // The tag lookup finds the child although the template made it inactive.
  EXPECT_EQ(scene.FindWithTag("T"), child);
}

}  // namespace
