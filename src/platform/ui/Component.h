#pragma once
// Base of everything attached to a node. A component is updated once per frame while its node
// is active in the hierarchy; it is destroyed with its node.
#include <string>

namespace platform {
struct FrameTime;
}

namespace ui {

class Node;

class Component {
 public:
  virtual ~Component() = default;
  Node* GetNode() const { return m_Node; }
  virtual void Update(const platform::FrameTime& /*time*/) {}
  // Called once when attached to a node (the node may still lack its children).
  virtual void OnAttach() {}
  // Called when the node becomes active or inactive in the hierarchy through SetActive.
  virtual void OnActiveChanged(bool /*active*/) {}

 private:
  friend class Node;
  Node* m_Node = nullptr;
};

// A component that receives named events: button clicks (the handler name of the button) and
// animation events. Events go to the nearest behaviour up the tree that handles the name.
class Behaviour : public Component {
 public:
  // Returns true when the name was handled.
  virtual bool OnEvent(const char* /*name*/) { return false; }
  // A numeric setting from the template ("settings": {"kNAME": value}), applied before the
  // behaviour is attached. Returns false for a name the class does not know.
  virtual bool ApplySetting(const std::string& /*name*/, float /*value*/) { return false; }
};

// Sends a named event from `from` up the tree; true when some behaviour handled it.
bool SendEvent(Node* from, const char* name);

}  // namespace ui
