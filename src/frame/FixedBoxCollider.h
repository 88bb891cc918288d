#pragma once
// Keeps a touch area at one place on screen while the scroll list that carries it moves: each
// frame in which the scrolled content has moved, the collider's centre becomes
// m_vFixedPosition minus the content's local position, which cancels the movement.
//
// Defaults, taken on the first frame: the moving node is the content of the nearest scroll
// view above this node, the touch area is the collider on this node, and the fixed position
// is where the touch area stands on that first frame (so it stays there). Setup overrides all
// three. Positions are in the UI's two dimensions.
#include "frame/TxObject.h"
#include "platform/Geometry.h"

namespace ui {
class Collider;
class Node;
}  // namespace ui

class FixedBoxCollider : public Tirvex::TxObject {
 public:
  // --- settings
  ui::Node* m_ScrollView = nullptr;
  ui::Collider* m_BoxCollider = nullptr;
  platform::Vec2 m_vFixedPosition;
  // --- state
  platform::Vec2 m_vPrevPosition;

  void Setup(ui::Node* scrollContent, ui::Collider* boxCollider, platform::Vec2 fixedPosition);
  void Update(const platform::FrameTime& time) override;

 private:
  void Start();
  bool m_bStarted = false;
  bool m_bFixedSet = false;
};
