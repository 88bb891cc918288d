#pragma once
// The scene: the root of the UI tree, the mapping between UI space and device pixels, the
// per-frame update of every component, drawing and hit tests.
//
// UI space has its origin at the screen centre and y pointing up; its extent is set by the
// game (the reference size times the screen ratio). Device pixels have the origin at the
// lower-left corner, y up, as input events report them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Input.h"
#include "platform/ui/Node.h"

namespace platform {
struct FrameTime;
}

namespace ui {

class Renderer;
class Widget;
class Collider;
class Assets;
class PointerDispatch;
class KeyboardFocus;

// One widget in draw order, with what it needs to draw.
struct DrawItem {
  Widget* widget;
  int panelDepth;
  Rect clip;
  bool clipped;
  float alpha;
};

class Scene {
 public:
  Scene();
  ~Scene();

  Node& Root() { return *m_Root; }
  Assets& GetAssets() { return *m_Assets; }

  // UI-space extent and device pixel size.
  void SetUiSize(Vec2 uiSize) { m_UiSize = uiSize; }
  Vec2 UiSize() const { return m_UiSize; }
  void SetPixelSize(Vec2 pixels) { m_PixelSize = pixels; }
  Vec2 PixelSize() const { return m_PixelSize; }
  // Device pixel (origin lower left) to UI space, clamped to the screen, and back.
  Vec2 PixelToUi(Vec2 pixel) const;
  Vec2 UiToPixel(Vec2 ui) const;

  // Updates every component of every node active in the hierarchy, in tree order. Nodes
  // added during the update are updated from the next frame on.
  void Update(const platform::FrameTime& time);
  // Feeds this frame's pointer events to colliders, buttons, scroll views and text fields,
  // then the keys, the hover and the wheel to the keyboard focus.
  void ProcessInput(platform::Input& input, const platform::FrameTime& time);
  void Draw(Renderer& renderer);

  // Active widgets in draw order (back to front).
  std::vector<DrawItem> CollectDrawList() const;
  // Active colliders under a UI-space point, topmost first.
  std::vector<Collider*> HitTestAll(Vec2 uiPoint) const;
  Collider* HitTest(Vec2 uiPoint) const;

  Node* FindWithTag(std::string_view tag) { return m_Root->FindWithTag(tag); }

  // Focus ring and hover over buttons (see KeyboardFocus).
  KeyboardFocus& Focus() { return *m_Focus; }

  // The node holding keyboard focus for text entry (a text field), or null.
  Node* FocusedTextField() const { return m_TextFocus; }
  void SetFocusedTextField(Node* node) { m_TextFocus = node; }

  // Frame counter of the last Update, for components that need "this frame" tests.
  uint64_t FrameCount() const { return m_FrameCount; }

  // Takes a node out of the tree at once (it is no longer found, updated, drawn or hit) and
  // frees it at the end of the frame, so a component may destroy its own node safely.
  void Destroy(Node* node);
  // Frees what Destroy took out; the host calls it after drawing.
  void FlushDestroyed();

  // Called by Node when a subtree leaves the scene, so dangling references can be dropped.
  void OnNodeDestroyed(Node* node);

 private:
  std::unique_ptr<Node> m_Root;
  std::unique_ptr<Assets> m_Assets;
  std::unique_ptr<PointerDispatch> m_Pointer;
  std::unique_ptr<KeyboardFocus> m_Focus;
  Vec2 m_UiSize{720, 1280};
  Vec2 m_PixelSize{720, 1280};
  Node* m_TextFocus = nullptr;
  uint64_t m_FrameCount = 0;
  std::vector<std::unique_ptr<Node>> m_Graveyard;
};

}  // namespace ui
