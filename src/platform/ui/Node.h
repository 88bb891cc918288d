#pragma once
// A node of the retained UI tree: the stand-in for the engine's scene object.
//
// A node has a name, an optional tag, an own active flag (it is active in the hierarchy only
// when all its ancestors are too), a local position (of its centre, relative to its parent's
// centre, y up), a local scale, a size, a rotation (degrees, counter-clockwise; it turns only
// the node's own widget, not its children), an alpha multiplied down the tree, and an ordered
// list of children that it owns. Behaviour is attached as components, which the node owns.
//
// Nodes are destroyed by their parent (RemoveChild / DestroyChildren) or with the scene.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"
#include "platform/ui/Component.h"

namespace ui {

using platform::Color;
using platform::Rect;
using platform::Vec2;

class Scene;

class Node {
 public:
  explicit Node(std::string name = {});
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- identity
  const std::string& Name() const { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }
  const std::string& Tag() const { return m_Tag; }
  void SetTag(std::string tag) { m_Tag = std::move(tag); }
  // Path from the scene root's child down to this node, "A/B/C" (for messages).
  std::string Path() const;

  // --- activity
  bool ActiveSelf() const { return m_Active; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // --- transform (local)
  Vec2 position;
  Vec2 scale{1, 1};
  Vec2 size;
  float rotation = 0;
  float alpha = 1;

  // World values, composed up the tree.
  Vec2 WorldPosition() const;
  Vec2 WorldScale() const;
  float WorldAlpha() const;
  // The node's size-rectangle in UI space, centred on its world position.
  Rect WorldRect() const;

  // --- hierarchy
  Node* Parent() const { return m_Parent; }
  const std::vector<std::unique_ptr<Node>>& Children() const { return m_Children; }
  Node* AddChild(std::unique_ptr<Node> child);
  Node* AddChild(std::string name) { return AddChild(std::make_unique<Node>(std::move(name))); }
  // Moves this node under `parent` (keeping its local values); no-op for a null parent or a
  // parent inside this node's subtree.
  void SetParent(Node* parent);
  // Detaches a child and hands its ownership back.
  std::unique_ptr<Node> Detach(Node* child);
  // Destroys a child and its subtree.
  void RemoveChild(Node* child);
  void DestroyChildren();
  int SiblingIndex() const;
  // Finds a descendant by a "/"-separated path of names, first match at every step.
  Node* Find(std::string_view path) const;
  // Depth-first search of this subtree (this node included) for a name or a tag.
  Node* FindDeep(std::string_view name);
  Node* FindWithTag(std::string_view tag);
  void FindAllWithTag(std::string_view tag, std::vector<Node*>& out);
  Scene* GetScene() const;

  // --- components
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* Attach(std::unique_ptr<Component> component);
  template <typename T>
  T* GetComponent() const {
    for (auto& c : m_Components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // This node's or the nearest ancestor's component of type T.
  template <typename T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->m_Parent)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !m_Active) return;
    for (auto& c : m_Components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : m_Children) ch->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

  // Ties a detached subtree to a scene before it is attached (template building).
  void SetSceneRecursive(Scene* scene);

 private:
  friend class Scene;

  std::string m_Name;
  std::string m_Tag;
  bool m_Active = true;
  Node* m_Parent = nullptr;
  Scene* m_Scene = nullptr;
  std::vector<std::unique_ptr<Node>> m_Children;
  std::vector<std::unique_ptr<Component>> m_Components;
};

}  // namespace ui
