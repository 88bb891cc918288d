#pragma once
// Keeps a particle emitter drawn just in front of (Front) or just behind (Back, and None) a UI
// widget. Draw order here is the widget depth inside a panel: each frame in which the widget's
// depth has moved, the emitter takes that depth + 1 (Front) or − 1 (otherwise). Both must sit
// under the same panel, since panel depth decides before widget depth. Without a widget the
// emitter is sent to depth 3000, in front of everything in its panel.
//
// The emitter is the one on this behaviour's node unless set otherwise.
#include "frame/TxObject.h"

namespace ui {
class Widget;
}

namespace Tirvex {

class RenderQueueController : public TxObject {
 public:
  enum class kTYPE { None = 0, Front = 1, Back = 2 };
  static constexpr int kUNANCHORED_DEPTH = 3000;

  ui::Widget* m_Widget = nullptr;
  kTYPE m_Type = kTYPE::Front;
  ui::Widget* m_Renderer = nullptr;
  int m_nCurrentRenderQueue = -1;

  void UpdateController(ui::Widget* widget, kTYPE type);
  void SetRenderer(ui::Widget* renderer) { m_Renderer = renderer; }
  void Update(const platform::FrameTime& time) override;

 private:
  ui::Widget* Renderer();
};

}  // namespace Tirvex
