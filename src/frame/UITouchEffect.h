#pragma once
// The pooled sparkle shown where a touch ends; it goes back to its pool once its particles
// have stopped.
#include "frame/TxObject.h"
#include "platform/Geometry.h"

namespace ui {
class ParticleEmitter;
}

class UITouchEffect : public Tirvex::TxObject {
 public:
  // Places the effect at a UI position (in its parent's space) and plays it.
  void Play(platform::Vec2 uiPosition);
  void Update(const platform::FrameTime& time) override;

 private:
  ui::ParticleEmitter* Emitter();
  bool m_Playing = false;
};
