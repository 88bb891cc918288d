/*
 * Takes a layer's depth from its node's panel and runs its dispose action.
 */
#include "frame/TxLayer.h"

#include "platform/ui/Node.h"
#include "platform/ui/Panel.h"

namespace Tirvex {

void TxLayer::Initialization() {
  TopCheckable = true;
  UpdateDepth();
}

void TxLayer::DisposeObject() {
  if (m_ActionOfDispose) {
    // Cleared before the call, so a disposal started inside the action does not run it again.
    auto action = std::move(m_ActionOfDispose);
    m_ActionOfDispose = nullptr;
    action();
  }
}

ui::Panel* TxLayer::GetPanel() {
  if (!m_Panel && GetNode()) m_Panel = GetNode()->GetComponent<ui::Panel>();
  return m_Panel;
}

void TxLayer::UpdateDepth() {
  if (ui::Panel* panel = GetPanel()) Depth = panel->depth;
}

}  // namespace Tirvex
