/*
 * Shows one character's degree as a gauge and runs a particle effect while it is full. UpdateUI
 * computes the fill and keeps it in m_fFill; UpdateParticle reads that stored value, so a changed
 * degree reaches the particles only when UpdateUI ran first.
 */
#include "lobby/UIMapSlot.h"

#include <string>

#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "lobby/UILobby.h"
#include "platform/ui/Node.h"
#include "platform/ui/ParticleEmitter.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "services/AppEventManager.h"
#include "story/StoryManager.h"
#include "story/UIPreferenceDegreeEffect.h"

void UIMapSlot::Initialization() {
  // atoi yields 0 for a name that does not start with a number, so 0 counts as a failed bind.
  m_CharCode = std::atoi(GetNode()->Name().c_str());
  if (m_CharCode == 0) ReportBindFailure("a character code as the slot's name");
  if (ui::Node* gauge = FindPart("Gauge")) m_SpriteGauge = gauge->GetComponent<ui::Sprite>();
  if (ui::Node* particle = FindPart("Particle"))
    m_Particle = particle->GetComponent<ui::ParticleEmitter>();
  BindHandler("OnBtnSpinOff", [this] { OnBtnSpinOff(); });
}

void UIMapSlot::UpdateUI() {
  auto& story = StoryManager::Instance();
  // The degree is kept as an item count under the character's own code.
  const int32_t degree = DataManager::Instance().GetItemCount(m_CharCode);
  const auto* ending =
      story.GetDirectionSeqData(story.GetEndingIndex(m_CharCode, kEPISODE_TYPE::Ending));
  // A character without an ending row has no gauge to fill.
  m_fFill = UIPreferenceDegreeEffect::FillOf(degree, ending ? ending->ENDING_VALUE : 0);
  if (m_SpriteGauge) m_SpriteGauge->fillAmount = m_fFill;
}

void UIMapSlot::UpdateParticle(bool covered) {
  if (!m_Particle) return;
  const bool play = m_fFill >= 1 && !covered;
  // Play is skipped while the emitter is running, so repeated refreshes do not start the effect
  // again.
  if (play && !m_Particle->IsEmitting()) m_Particle->Play();
  if (!play) m_Particle->Stop();
}

void UIMapSlot::OnBtnSpinOff() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  AppEventManager::Instance().AppEventButton(AppEventManager::kBUTTON::MapCharacter);
  if (auto* lobby = Tirvex::GameManager::Instance().GetObject<UILobby>())
    lobby->SelectSpinOffCharacter(m_CharCode);
}
