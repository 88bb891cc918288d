/*
 * Plays a short effect for a change in one character's preference: a face, a gauge moving from the
 * old share to the new one, and a particle burst. Open pushes a fresh layer, places the gauge if a
 * row was given, and hands over to UpdateUI, which works out both ends of the gauge and starts the
 * particles. Update then moves the gauge by elapsed time, while the end comes from the emitter:
 * its stop handler calls Close, which pops the layer and runs the caller's callback.
 */
#include "story/UIPreferenceDegreeEffect.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "frame/GameManager.h"
#include "platform/Host.h"
#include "platform/ui/Node.h"
#include "platform/ui/ParticleEmitter.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Template.h"
#include "server/DataManager.h"
#include "story/StoryManager.h"

using Tirvex::GameManager;

namespace {
constexpr const char* kFACE_ATLAS = "Portrait";
constexpr float kFALLBACK_DURATION = 1;
}  // namespace

void UIPreferenceDegreeEffect::RegisterTemplateClasses() {
  ui::Factory::Bind<UIPreferenceDegreeEffect>("UIPreferenceDegreeEffect");
}

// NaN stands for "no row given", since every real number, 0 included, is a possible row.
void UIPreferenceDegreeEffect::Open(int charCode, int addValue, std::function<void()> callback) {
  Open(charCode, addValue, std::nanf(""), std::move(callback));
}

void UIPreferenceDegreeEffect::Open(int charCode, int addValue, float rowY,
                                    std::function<void()> callback) {
  auto& gm = GameManager::Instance();
  // One at a time: an effect still open ends (and runs its callback) before the new one.
  if (auto* open = gm.GetObject<UIPreferenceDegreeEffect>()) open->Close();
  // Set by the setup function below. It is read right after Push, and it decides who owns the
  // callback: once setup has run, the callback has been moved into the layer and must not be
  // called from here.
  bool opened = false;
  gm.Push<UIPreferenceDegreeEffect>(
      [&](UIPreferenceDegreeEffect* effect) {
        opened = true;
        if (!std::isnan(rowY)) effect->PlaceGaugeAt(rowY);
        effect->UpdateUI(charCode, addValue, std::move(callback));
      },
      kPREFAB);
  if (!opened && callback) callback();  // no effect screen: go straight on
}

// Solves for the layer's own y so that parent, layer and gauge offsets add up to the row. With
// rowY 300, a parent at 100 and the gauge at -50 inside the layer, y becomes 250, and 100 + 250 -
// 50 is 300 again. The sum ignores any scaling between them.
void UIPreferenceDegreeEffect::PlaceGaugeAt(float rowY) {
  ui::Node* node = GetNode();
  if (!node || !m_SpriteGauge) return;
  const float parentY = node->Parent() ? node->Parent()->WorldPosition().y : 0;
  node->position.y = rowY - parentY - m_SpriteGauge->GetNode()->position.y;
}

void UIPreferenceDegreeEffect::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  ui::Node* node = GetNode();
  auto sprite = [&](const char* path) -> ui::Sprite* {
    ui::Node* found = node->Find(path);
    ui::Sprite* s = found ? found->GetComponent<ui::Sprite>() : nullptr;
    if (!s) ReportBindFailure(path);
    return s;
  };
  m_SpriteFace = sprite("Face");
  m_SpriteGauge = sprite("Gauge");
  if (ui::Node* p = node->Find("Particle")) m_Particle = p->GetComponent<ui::ParticleEmitter>();
  if (!m_Particle) ReportBindFailure("Particle");
}

void UIPreferenceDegreeEffect::DisposeObject() {
  // The handler captures this, so it is cleared before the layer goes away; a later stop of the
  // emitter would otherwise call into a disposed layer.
  if (m_Particle) m_Particle->onStopped = nullptr;
  TxLayer::DisposeObject();
}

float UIPreferenceDegreeEffect::FillOf(int degree, int endingValue) {
  if (endingValue <= 0) return 0;
  // The clamp matters at both ends: 90 of 60 gives 1, and a negative degree, possible when the
  // raise is larger than the held value, gives 0.
  return std::clamp(static_cast<float>(degree) / static_cast<float>(endingValue), 0.f, 1.f);
}

float UIPreferenceDegreeEffect::EmissionRateOf(int addValue) const {
  // Raises are matched exactly, not by range: 15 gives 30, but 14 falls to the default of 5.
  switch (addValue) {
    case 20: return kEMISSION_RATE_OVER_TIME[0];
    case 15: return kEMISSION_RATE_OVER_TIME[1];
    case 7: return kEMISSION_RATE_OVER_TIME[2];
    case 1: return kEMISSION_RATE_OVER_TIME[3];
    default: return kDEFAULT_RATE;
  }
}

void UIPreferenceDegreeEffect::UpdateUI(int charCode, int addValue,
                                        std::function<void()> callback) {
  // During a story the raise is only collected (the server applies it when the story ends),
  // so the gauge ends at the held degree plus what this run has collected.
  int degree = DataManager::Instance().GetItemCount(charCode);
  if (StoryManager::Exists() && StoryManager::Instance().IsPlay()) {
    const auto& collected = StoryManager::Instance().GetPreferenceDegrees();
    // The raise being shown must already be in the collected amount, because the overload below
    // finds the starting point by subtracting addValue. Held 40 with 7 collected ends the gauge at
    // 47.
    if (auto it = collected.find(charCode); it != collected.end()) degree += it->second;
  }
  UpdateUI(charCode, addValue, degree, std::move(callback));
}

void UIPreferenceDegreeEffect::UpdateUI(int charCode, int addValue, int heldDegree,
                                        std::function<void()> callback) {
  m_Callback = std::move(callback);
  m_bClosing = false;
  // The last digit of the code picks the portrait: a code ending in 3 shows MAP_FACE_3, while
  // endings of 0 or 6 to 9 hide the face.
  const int digit = charCode % 10;
  const bool character = digit >= 1 && digit <= 5 && charCode != 0;
  m_SpriteFace->GetNode()->SetActive(character);
  if (character) {
    // The portraits come with the content bundles, not with the built-in pictures.
    Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas, kFACE_ATLAS);
    m_SpriteFace->Set(kFACE_ATLAS, "MAP_FACE_" + std::to_string(digit));
  }

  int endingValue = 0;
  if (StoryManager::Exists()) {
    auto& story = StoryManager::Instance();
    if (const auto* row = story.GetDirectionSeqData(
            story.GetEndingIndex(charCode, Tirvex::kEPISODE_TYPE::Ending)))
      endingValue = row->ENDING_VALUE;
  }
  // Without an ending threshold (every character at once, or a character without an ending)
  // there is no share to show: the gauge stays hidden instead of dividing by zero.
  m_SpriteGauge->GetNode()->SetActive(endingValue > 0);
  // The start is the end value less the raise. With 30 held, a raise of 15 and a threshold of 60,
  // the gauge runs from 0.25 to 0.5.
  m_fDefaulFillAmount = FillOf(heldDegree - addValue, endingValue);
  m_fTargetFillAmount = FillOf(heldDegree, endingValue);
  m_SpriteGauge->fillAmount = m_fDefaulFillAmount;

  m_Particle->rate = EmissionRateOf(addValue);
  // A duration of zero or less would make Update return at once and leave the gauge at its
  // starting fill, so one second is used instead.
  if (m_Particle->duration <= 0) m_Particle->duration = kFALLBACK_DURATION;
  m_fEffectTime = m_fRemainEffectTime = m_Particle->duration;
  // Set before Play, so that the stop of this run finds its handler.
  m_Particle->onStopped = [this] { Close(); };
  Show();
  m_Particle->Play();
}

void UIPreferenceDegreeEffect::Update(const platform::FrameTime& time) {
  if (m_bClosing || m_fEffectTime <= 0) return;
  m_fRemainEffectTime = std::max(0.f, m_fRemainEffectTime - time.deltaTime);
  // Goes from 0 to 1 over the effect: with 1.5 of 2 seconds left, t is 0.25. The remaining time is
  // held at 0, so the gauge rests on its target if the particles outlast it.
  const float t = 1 - m_fRemainEffectTime / m_fEffectTime;
  if (m_SpriteGauge)
    m_SpriteGauge->fillAmount = m_fDefaulFillAmount + (m_fTargetFillAmount - m_fDefaulFillAmount) * t;
}

void UIPreferenceDegreeEffect::Close() {
  if (m_bClosing) return;
  // Set before anything else, so a second call, for instance from the emitter stopping during the
  // pop, returns without running the callback twice.
  m_bClosing = true;
  if (m_Particle) m_Particle->onStopped = nullptr;
  // Moved to a local because Pop may destroy this layer; no member is touched after it. Running
  // the callback last also lets it open another effect without finding this one still on the
  // stack.
  auto callback = std::move(m_Callback);
  m_Callback = nullptr;
  GameManager::Instance().Pop<UIPreferenceDegreeEffect>();
  if (callback) callback();
}
