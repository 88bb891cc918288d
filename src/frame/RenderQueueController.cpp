/*
 * Each frame the wanted depth is worked out from the followed widget, and written only when
 * something moved.
 */
#include "frame/RenderQueueController.h"

#include "platform/ui/Node.h"
#include "platform/ui/ParticleEmitter.h"

namespace Tirvex {

ui::Widget* RenderQueueController::Renderer() {
  if (!m_Renderer && GetNode()) m_Renderer = GetNode()->GetComponent<ui::ParticleEmitter>();
  return m_Renderer;
}

void RenderQueueController::UpdateController(ui::Widget* widget, kTYPE type) {
  m_Widget = widget;
  m_Type = type;
  m_nCurrentRenderQueue = -1;  // place it again on the next frame
  if (!widget)
    if (ui::Widget* renderer = Renderer()) renderer->depth = kUNANCHORED_DEPTH;
}

void RenderQueueController::Update(const platform::FrameTime& /*time*/) {
  ui::Widget* renderer = Renderer();
  if (!m_Widget || !renderer) return;
  // A widget at depth 10 puts the emitter at 11 for Front, at 9 otherwise.
  int order = m_Widget->depth + (m_Type == kTYPE::Front ? 1 : -1);
  // The second test catches a renderer depth changed elsewhere, which the remembered order alone
  // would miss.
  if (order == m_nCurrentRenderQueue && renderer->depth == order) return;
  m_nCurrentRenderQueue = order;
  renderer->depth = order;
}

}  // namespace Tirvex
