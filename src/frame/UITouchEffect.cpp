/*
 * Moves a particle effect to a point and plays it, then pushes it back to its pool once Update
 * finds the emitter stopped; m_Playing limits that to one push per Play.
 */
#include "frame/UITouchEffect.h"

#include "frame/PoolManager.h"
#include "platform/ui/Node.h"
#include "platform/ui/ParticleEmitter.h"

ui::ParticleEmitter* UITouchEffect::Emitter() {
  ui::Node* node = GetNode();
  if (!node) return nullptr;
  std::vector<ui::ParticleEmitter*> emitters;
  node->GetComponentsInChildren(emitters, true);
  return emitters.empty() ? nullptr : emitters.front();
}

void UITouchEffect::Play(platform::Vec2 uiPosition) {
  GetNode()->position = uiPosition;
  Show();
  if (auto* e = Emitter()) e->Play();
  m_Playing = true;
}

void UITouchEffect::Update(const platform::FrameTime&) {
  if (!m_Playing) return;
  auto* e = Emitter();
  // Without an emitter the effect goes back on the first Update.
  if (e && e->IsPlaying()) return;
  m_Playing = false;
  Tirvex::PoolManager::Instance().Push<UITouchEffect>(this);
}
