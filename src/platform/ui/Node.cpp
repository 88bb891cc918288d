/*
 * Implements the ownership, activity, transform and search logic of the UI tree. A node enters a
 * parent through AddChild, which takes ownership, sets the parent pointer and passes the parent's
 * scene down the subtree; Detach takes it out again. SetParent and RemoveChild are built on these
 * two. World values are not stored but recomputed on every call by walking the parent pointers, so
 * changing a local value needs no invalidation.
 */
#include "platform/ui/Node.h"

#include <algorithm>

#include "platform/ui/Scene.h"

namespace ui {

Node::Node(std::string name) : m_Name(std::move(name)) {}

Node::~Node() {
  // Children go first so that components can still reach their ancestors while dying.
  m_Children.clear();
  m_Components.clear();
}

std::string Node::Path() const {
  if (!m_Parent) return m_Name;
  // The root's own name is left out: in root > A > B, A has a parent without a parent and gives
  // "A", so B gives "A/B". A node without a parent gives just its name.
  std::string parent = m_Parent->m_Parent ? m_Parent->Path() + "/" : std::string();
  return parent + m_Name;
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->m_Parent)
    if (!n->m_Active) return false;
  return true;
}

namespace {
// Stops at a node whose own flag is off: its subtree was inactive before the change and stays so,
// and its components must not be told otherwise.
void NotifyActive(Node& node, bool active) {
  if (!node.ActiveSelf()) return;
  for (auto& c : node.Components()) c->OnActiveChanged(active);
  for (auto& ch : node.Children()) NotifyActive(*ch, active);
}
}  // namespace

void Node::SetActive(bool active) {
  if (m_Active == active) return;
  bool parentActive = !m_Parent || m_Parent->ActiveInHierarchy();
  // Switching off notifies before the flag changes and switching on after it, because NotifyActive
  // returns at once for a node whose flag is off. Under an inactive ancestor only the flag
  // changes, as the effective state stays the same.
  if (!active && parentActive) NotifyActive(*this, false);
  m_Active = active;
  if (active && parentActive) NotifyActive(*this, true);
}

Vec2 Node::WorldScale() const {
  Vec2 s = scale;
  for (const Node* n = m_Parent; n; n = n->m_Parent) s = s * n->scale;
  return s;
}

Vec2 Node::WorldPosition() const {
  if (!m_Parent) return position;
  // The offset is scaled by the parent, not by the node's own scale: with a parent at x 100 and
  // scale 2, a child at x 10 lands at 120. Rotation takes no part.
  return m_Parent->WorldPosition() + position * m_Parent->WorldScale();
}

float Node::WorldAlpha() const {
  float a = 1;
  for (const Node* n = this; n; n = n->m_Parent) a *= n->alpha;
  return a;
}

Rect Node::WorldRect() const {
  Vec2 p = WorldPosition();
  Vec2 s = size * WorldScale();
  return {p.x - s.x * 0.5f, p.y - s.y * 0.5f, s.x, s.y};
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
  if (!child) return nullptr;
  child->m_Parent = this;
  Node* raw = child.get();
  m_Children.push_back(std::move(child));
  raw->SetSceneRecursive(m_Scene);
  return raw;
}

void Node::SetParent(Node* parent) {
  if (!parent || parent == m_Parent) return;
  // Moving a node below itself would make a cycle of owning pointers cut off from the tree. A node
  // without a parent cannot be moved either, as there is no owner to take it from.
  for (Node* n = parent; n; n = n->m_Parent)
    if (n == this) return;
  std::unique_ptr<Node> self = m_Parent ? m_Parent->Detach(this) : nullptr;
  if (!self) return;
  parent->AddChild(std::move(self));
}

std::unique_ptr<Node> Node::Detach(Node* child) {
  auto it = std::find_if(m_Children.begin(), m_Children.end(),
                         [&](auto& c) { return c.get() == child; });
  if (it == m_Children.end()) return nullptr;
  std::unique_ptr<Node> out = std::move(*it);
  m_Children.erase(it);
  out->m_Parent = nullptr;
  return out;
}

void Node::RemoveChild(Node* child) {
  std::unique_ptr<Node> gone = Detach(child);
  // The scene is told while the node still exists; the subtree dies when `gone` leaves scope.
  if (gone && m_Scene) m_Scene->OnNodeDestroyed(gone.get());
}

void Node::DestroyChildren() {
  std::vector<std::unique_ptr<Node>> gone;
  // Emptying the list first means the scene no longer sees these children in the tree, and none is
  // destroyed until it has been told of all of them.
  gone.swap(m_Children);
  if (m_Scene)
    for (auto& g : gone) m_Scene->OnNodeDestroyed(g.get());
}

int Node::SiblingIndex() const {
  if (!m_Parent) return 0;
  auto& v = m_Parent->m_Children;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == this) return static_cast<int>(i);
  return 0;
}

// An empty path gives this node. There is no backtracking: with two children named A, "A/B" looks
// for B in the first one only.
Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (auto& c : cur->m_Children)
      if (c->m_Name == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view name) {
  if (m_Name == name) return this;
  for (auto& c : m_Children)
    if (Node* n = c->FindDeep(name)) return n;
  return nullptr;
}

Node* Node::FindWithTag(std::string_view tag) {
  if (!tag.empty() && m_Tag == tag) return this;
  for (auto& c : m_Children)
    if (Node* n = c->FindWithTag(tag)) return n;
  return nullptr;
}

void Node::FindAllWithTag(std::string_view tag, std::vector<Node*>& out) {
  if (!tag.empty() && m_Tag == tag) out.push_back(this);
  for (auto& c : m_Children) c->FindAllWithTag(tag, out);
}

Scene* Node::GetScene() const { return m_Scene; }

Component* Node::Attach(std::unique_ptr<Component> component) {
  component->m_Node = this;
  Component* raw = component.get();
  m_Components.push_back(std::move(component));
  // Runs last, so that OnAttach already has its node and can be found among the node's components.
  raw->OnAttach();
  return raw;
}

void Node::SetSceneRecursive(Scene* scene) {
  m_Scene = scene;
  for (auto& c : m_Children) c->SetSceneRecursive(scene);
}

}  // namespace ui
