/*
 * Runs the UI tree: it updates components, collects widgets in draw order, finds colliders under a
 * point and frees nodes in two stages. WalkActive is the shared traversal, carrying panel depth,
 * alpha and clip down to Update, CollectDrawList and HitTestAll. Destroy unlinks a node at once
 * and parks it in m_Graveyard, OnNodeDestroyed drops the references to it, and FlushDestroyed
 * releases the memory.
 */
#include "platform/ui/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/Host.h"
#include "platform/ui/Assets.h"
#include "platform/ui/Collider.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Widget.h"

namespace ui {

namespace {

// Nodes destroyed while the scene walks a snapshot of its tree; entries of the snapshot that
// point into them are skipped.
thread_local std::unordered_set<const Node*>* t_Destroyed = nullptr;

// Descendants are listed too, since the snapshot in Update has entries of their own for them.
void CollectDestroyed(const Node* node, std::unordered_set<const Node*>& out) {
  out.insert(node);
  for (auto& c : node->Children()) CollectDestroyed(c.get(), out);
}

// Passed by value down the recursion, so a panel affects its own subtree but not its siblings.
// `clip` has a meaning only while `clipped` is true.
struct Walk {
  int panelDepth = 0;
  float panelAlpha = 1;
  bool clipped = false;
  Rect clip;
};

int MaxWidgetDepth(const Node& node) {
  int d = 0;
  bool any = false;
  for (auto& c : node.Components())
    if (auto* w = dynamic_cast<Widget*>(c.get())) {
      // The first widget sets the value, so negative depths survive: -5 and -3 give -3, not 0.
      d = any ? std::max(d, w->depth) : w->depth;
      any = true;
    }
  return d;
}

// Visits parents before children; an inactive node cuts off its whole subtree.
template <typename Visit>
void WalkActive(const Node& node, Walk state, float parentAlpha, Visit&& visit) {
  if (!node.ActiveSelf()) return;
  float alpha = parentAlpha * node.alpha;
  if (auto* panel = node.GetComponent<Panel>()) {
    // An inner panel's depth replaces the outer one, while alphas multiply: 0.5 inside 0.5 gives
    // 0.25.
    state.panelDepth = panel->depth;
    state.panelAlpha *= panel->alpha;
    if (panel->clipping) {
      // Nested clips can only narrow. This runs before the visit, so the panel's own node is
      // clipped as well.
      Rect r = node.WorldRect();
      state.clip = state.clipped ? state.clip.Intersect(r) : r;
      state.clipped = true;
    }
  }
  visit(node, state, alpha);
  for (auto& c : node.Children()) WalkActive(*c, state, alpha, visit);
}

}  // namespace

Scene::Scene()
    : m_Root(std::make_unique<Node>("")),
      m_Assets(std::make_unique<Assets>()),
      m_Pointer(std::make_unique<PointerDispatch>()),
      m_Focus(std::make_unique<KeyboardFocus>()) {
  m_Root->SetSceneRecursive(this);
}

Scene::~Scene() {
  // The tree goes before the assets its widgets may still reference.
  FlushDestroyed();
  m_Root.reset();
  // Destructors run by the reset may have called Destroy, which needs m_Pointer and m_Focus, still
  // alive here.
  FlushDestroyed();
}

// With a UI size of 720x1280 and 1440x2560 pixels, pixel (1080, 640) is the fraction (0.75, 0.25)
// and maps to (180, -320). A zero pixel extent counts as fraction 0 instead of dividing by zero.
Vec2 Scene::PixelToUi(Vec2 pixel) const {
  Vec2 half = m_UiSize * 0.5f;
  float nx = std::clamp(m_PixelSize.x > 0 ? pixel.x / m_PixelSize.x : 0.f, 0.f, 1.f);
  float ny = std::clamp(m_PixelSize.y > 0 ? pixel.y / m_PixelSize.y : 0.f, 0.f, 1.f);
  return {2 * half.x * nx - half.x, 2 * half.y * ny - half.y};
}

// Not clamped, unlike PixelToUi: points off the screen give pixels outside it. Both UI extents
// must be non-zero.
Vec2 Scene::UiToPixel(Vec2 ui) const {
  return {(ui.x / m_UiSize.x + 0.5f) * m_PixelSize.x, (ui.y / m_UiSize.y + 0.5f) * m_PixelSize.y};
}

void Scene::Update(const platform::FrameTime& time) {
  m_FrameCount = time.frameCount;
  // Components may add, destroy or deactivate nodes while updating, so the tree is not walked
  // during the calls.
  std::vector<std::pair<Component*, const Node*>> snapshot;
  snapshot.reserve(256);
  WalkActive(*m_Root, Walk{}, 1.f, [&](const Node& node, const Walk&, float) {
    for (auto& c : node.Components()) snapshot.emplace_back(c.get(), &node);
  });
  std::unordered_set<const Node*> destroyed;
  auto* previous = t_Destroyed;
  t_Destroyed = &destroyed;
  for (auto& [component, node] : snapshot) {
    // Must come before `node` is dereferenced, as the entry may point to a node already freed.
    if (!destroyed.empty() && destroyed.count(node)) continue;
    // An earlier component may have deactivated this node or an ancestor since the snapshot.
    if (!node->ActiveInHierarchy()) continue;
    component->Update(time);
  }
  t_Destroyed = previous;
}

void Scene::ProcessInput(platform::Input& input, const platform::FrameTime& time) {
  m_Pointer->Process(*this, input, time);
  m_Focus->Process(*this, input);
}

std::vector<DrawItem> Scene::CollectDrawList() const {
  std::vector<DrawItem> items;
  WalkActive(*m_Root, Walk{}, 1.f, [&](const Node& node, const Walk& w, float alpha) {
    for (auto& c : node.Components())
      if (auto* widget = dynamic_cast<Widget*>(c.get()))
        items.push_back({widget, w.panelDepth, w.clip, w.clipped, alpha * w.panelAlpha});
  });
  // Panel depth outranks widget depth. The stable sort keeps tree order on ties, so children draw
  // over their parents.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
    return a.widget->depth < b.widget->depth;
  });
  return items;
}

void Scene::Draw(Renderer& renderer) {
  renderer.SetMapping(m_UiSize, m_PixelSize);
  for (auto& item : CollectDrawList()) {
    DrawContext ctx{renderer, item.clipped ? &item.clip : nullptr, item.alpha};
    item.widget->Draw(ctx);
  }
}

std::vector<Collider*> Scene::HitTestAll(Vec2 p) const {
  struct Hit {
    Collider* collider;
    int panelDepth, widgetDepth, order;
  };
  std::vector<Hit> hits;
  int order = 0;
  WalkActive(*m_Root, Walk{}, 1.f, [&](const Node& node, const Walk& w, float) {
    // Counted before the early returns, so a later node in the walk has the higher number.
    ++order;
    auto* collider = node.GetComponent<Collider>();
    if (!collider || !collider->enabled) return;
    if (w.clipped && !w.clip.Contains(p)) return;
    if (!collider->WorldBox().Contains(p)) return;
    hits.push_back({collider, w.panelDepth, MaxWidgetDepth(node), order});
  });
  // Mirrors the draw order, topmost first. Each node adds at most one hit, so `order` settles
  // every tie.
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.panelDepth != b.panelDepth) return a.panelDepth > b.panelDepth;
    if (a.widgetDepth != b.widgetDepth) return a.widgetDepth > b.widgetDepth;
    return a.order > b.order;
  });
  std::vector<Collider*> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.collider);
  return out;
}

Collider* Scene::HitTest(Vec2 p) const {
  auto all = HitTestAll(p);
  return all.empty() ? nullptr : all.front();
}

void Scene::Destroy(Node* node) {
  if (!node || node == m_Root.get() || !node->Parent()) return;
  std::unique_ptr<Node> gone = node->Parent()->Detach(node);
  if (!gone) return;
  // Runs while the detached subtree is still whole, because it follows child and parent links.
  OnNodeDestroyed(gone.get());
  m_Graveyard.push_back(std::move(gone));
}

void Scene::FlushDestroyed() {
  // Destructors may destroy more nodes; keep going until none are left.
  while (!m_Graveyard.empty()) {
    // Swapping first lets nodes destroyed by these destructors land in an empty m_Graveyard, not
    // in the vector being cleared.
    std::vector<std::unique_ptr<Node>> batch;
    batch.swap(m_Graveyard);
  }
}

void Scene::OnNodeDestroyed(Node* node) {
  if (t_Destroyed) CollectDestroyed(node, *t_Destroyed);
  if (m_TextFocus) {
    // Searching upwards from the focused node also catches the case where one of its ancestors is
    // destroyed.
    for (Node* n = m_TextFocus; n; n = n->Parent())
      if (n == node) {
        m_TextFocus = nullptr;
        break;
      }
  }
  m_Pointer->Forget(node);
  m_Focus->Forget(node);
}

}  // namespace ui
