#pragma once
// A scrolling list: a node with a clipping panel (the view, its rectangle is the node's size)
// and a content child that the player drags along one axis.
//
// The content's extent is the union of the rectangles of its active children (a child without
// a size counts through its own children; a child's own scale is left out, so a pressed slot
// does not shift the list) and of the content node itself when it has a size.
// In bounds means: along the moving axis, a content that fits in the view sits at the view's
// top (vertical) or left (horizontal) edge; a larger one covers the view fully. Dragging past
// the bounds moves at half speed; on release the content keeps its speed (with `momentum`),
// slowing down with `deceleration`, and springs back into bounds.
//
// The drag amount is the normalised position: 0 with the content's top (left) edge at the
// view's top (left) edge, 1 with its bottom (right) edge at the view's bottom (right) edge.
//
// The pointer dispatcher starts drags: a press on a collider inside the view that moves
// further than the drag threshold.
//
// Template key "scroll": {"movement": "vertical"|"horizontal", "content": "ChildName",
//   "momentum": bool}; the content defaults to the first child.
#include <string>

#include "platform/Geometry.h"
#include "platform/Json.h"
#include "platform/ui/Component.h"

namespace ui {

class Node;
struct LoadContext;

class ScrollView : public Component {
 public:
  enum class Movement { Vertical, Horizontal };

  // --- settings
  Movement movement = Movement::Vertical;
  bool momentum = true;
  // Speed kept per second after release (0.135: ~13 %).
  float deceleration = 0.135f;
  // Rate of the spring back into bounds, per second.
  float spring = 14;

  // --- content
  Node* Content() const;
  void SetContent(Node* child);
  // The content's extent in the view node's local space, and whether it has one.
  bool ContentBounds(platform::Rect& out) const;

  // --- position
  // Places the content at drag amount 0 and stops any motion.
  void ResetPosition() { SetDragAmount(0, 0); }
  // Places the content at a drag amount (each clamped to [0, 1]; only the moving axis counts).
  void SetDragAmount(float x, float y);
  platform::Vec2 DragAmount() const;
  // Moves the view `amount` UI points towards the content's top (left) edge, negative towards
  // its bottom (right), staying in bounds (the mouse wheel, page keys).
  void Scroll(float amount);
  // Stops momentum and the spring, leaving the content where it is.
  void StopMotion();
  // Starts the spring back when the content lies out of bounds (after code moved it).
  void RestrictWithinBounds();
  bool IsDragging() const { return m_Dragging; }
  bool IsMoving() const { return m_Dragging || m_Settling; }

  // --- pointer (UI space)
  void BeginDrag(platform::Vec2 pointer);
  void Drag(platform::Vec2 pointer);
  void EndDrag(bool keepMomentum = true);
  // A press landed inside the view: a list that is coasting stops under the finger.
  void OnPress();

  // --- component
  void Update(const platform::FrameTime& time) override;
  void OnActiveChanged(bool active) override;
  void Configure(const platform::Json& j, LoadContext& ctx);

 private:
  // The content's extent around its own position.
  bool LocalBounds(const Node& content, platform::Rect& out) const;
  // The range of content positions along the moving axis that are in bounds.
  bool Limits(float& lo, float& hi) const;
  float Axis(platform::Vec2 v) const { return movement == Movement::Vertical ? v.y : v.x; }

  Node* m_Content = nullptr;
  std::string m_ContentName;
  bool m_Dragging = false;
  bool m_Settling = false;
  platform::Vec2 m_LastPointer;
  float m_Velocity = 0;   // along the axis, local units per second
  float m_DragMoved = 0;  // moved since the last update while dragging
  float m_Raw = 0;        // the finger's position along the axis, before the pull-back
};

}  // namespace ui
