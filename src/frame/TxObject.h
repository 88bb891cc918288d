#pragma once
// The base of every screen object and of many widgets: a behaviour on a node of the scene,
// with the game's life-cycle calls. Button handlers and animation events named in templates
// reach it by name through the handlers it binds.
#include <functional>
#include <map>
#include <string>

#include "platform/ui/Component.h"

namespace ui {
class Node;
}

namespace Tirvex {

class TxObject : public ui::Behaviour {
 public:
  ~TxObject() override;

  // --- life cycle, in slot order
  virtual void DisposeObject() {}
  virtual void Initialization() {}
  virtual void Show();
  virtual void Hide();
  virtual void Notify(int /*value*/) {}
  virtual bool CheckResult(int /*value*/) { return false; }

  // --- placement
  // Re-parents the node; with `init`, local position 0, rotation 0 and scale 1.
  void SetParent(ui::Node* parent, bool init);
  // The same under the object carrying `tag`; nothing when the tag is empty or not found.
  void SetParent(const std::string& tag, bool init);
  void SetTag(const std::string& tagName);
  // Render layer of the node (and, if asked, of its subtree); kept for callers that sort by it.
  void SetLayer(int layerIndex, bool includeChild);
  int Layer() const { return m_Layer; }

  bool IsActive() const;

  // A screen that cannot find a node or widget its template must have reports it here; a
  // screen that reported one is not registered (its template is unusable).
  void ReportBindFailure(const std::string& what);
  bool BindFailed() const { return m_bBindFailed; }
  // The node at `path` below this object's node; a missing one is reported as above.
  ui::Node* FindPart(const char* path);

  // Binds a handler name used by templates (button "onClick", animation events).
  void BindHandler(const std::string& name, std::function<void()> handler);
  bool OnEvent(const char* name) override;

 private:
  std::map<std::string, std::function<void()>, std::less<>> m_Handlers;
  int m_Layer = 0;
  bool m_bBindFailed = false;
};

}  // namespace Tirvex
