#pragma once
// One character on the lobby map: the face, the name, the preference gauge (the preference
// degree over the degree the character's ending needs) and a particle effect that plays while
// the gauge is full. Touching it chooses the character for the visit or memory at hand.
//
// The slot's node is named by the character code. Template nodes: "Gauge" (filled sprite),
// "Particle" (particle emitter); the node itself is a button (OnBtnSpinOff).
#include <cstdint>

#include "frame/TxObject.h"

namespace ui {
class Sprite;
class ParticleEmitter;
}  // namespace ui

class UIMapSlot : public Tirvex::TxObject {
 public:
  int32_t m_CharCode = 0;
  ui::Sprite* m_SpriteGauge = nullptr;
  ui::ParticleEmitter* m_Particle = nullptr;
  float m_fFill = 0;

  void Initialization() override;
  void UpdateUI();
  // Particles play only with a full gauge and nothing over the map.
  void UpdateParticle(bool covered);
  void OnBtnSpinOff();
};
