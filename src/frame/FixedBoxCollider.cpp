/*
 * Cancels a node's movement by writing the opposite offset into a collider's centre. The first
 * Update runs Start, which fills in missing references and records a baseline; later frames write
 * only when the node has moved since the last one.
 */
#include "frame/FixedBoxCollider.h"

#include "platform/ui/Collider.h"
#include "platform/ui/Node.h"
#include "platform/ui/ScrollView.h"

void FixedBoxCollider::Setup(ui::Node* scrollContent, ui::Collider* boxCollider,
                             platform::Vec2 fixedPosition) {
  m_ScrollView = scrollContent;
  m_BoxCollider = boxCollider;
  m_vFixedPosition = fixedPosition;
  m_bFixedSet = true;
  // Makes the next Update run Start again, so the baseline is read from the new node.
  m_bStarted = false;
}

void FixedBoxCollider::Start() {
  m_bStarted = true;
  if (!m_ScrollView && GetNode())
    if (auto* scroll = GetNode()->GetComponentInParent<ui::ScrollView>())
      m_ScrollView = scroll->Content();
  if (!m_BoxCollider && GetNode()) m_BoxCollider = GetNode()->GetComponent<ui::Collider>();
  if (!m_ScrollView) return;
  m_vPrevPosition = m_ScrollView->position;
  if (!m_bFixedSet && m_BoxCollider) {
    // With centre (0, 50) and content at (0, 100) the sum is (0, 150); once the content is at (0,
    // 130), Update sets the centre to (0, 20).
    m_vFixedPosition = m_BoxCollider->center + m_vPrevPosition;
    m_bFixedSet = true;
  }
}

void FixedBoxCollider::Update(const platform::FrameTime& /*time*/) {
  if (!m_bStarted) Start();
  if (!m_ScrollView || !m_BoxCollider) return;
  platform::Vec2 now = m_ScrollView->position;
  if (now == m_vPrevPosition) return;
  m_vPrevPosition = now;
  m_BoxCollider->center = m_vFixedPosition - now;
}
