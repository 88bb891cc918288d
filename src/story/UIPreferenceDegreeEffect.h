#pragma once
// The preference effect: after a choice (or a gift) raises the preference towards a
// character, that character's face with a gauge filling from the old to the new share of what
// the character's ending needs, and a burst of particles whose rate grows with the raise. The
// layer closes itself when the particles stop, and closing runs the callback.
//
// Template nodes: "Face" (sprite), "Gauge" (filled sprite), "Particle" (particle emitter; its
// duration is the effect's).
#include <array>
#include <functional>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class ParticleEmitter;
class Sprite;
}  // namespace ui

class UIPreferenceDegreeEffect : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_PREFERENCE_DEGREE_EFFECT;

  // Particle rates for raises of 20, 15, 7 and 1; any other raise uses kDEFAULT_RATE.
  std::array<float, 4> kEMISSION_RATE_OVER_TIME{40, 30, 20, 10};
  static constexpr float kDEFAULT_RATE = 5;

  ui::Sprite* m_SpriteFace = nullptr;
  ui::Sprite* m_SpriteGauge = nullptr;
  ui::ParticleEmitter* m_Particle = nullptr;
  std::function<void()> m_Callback;
  float m_fRemainEffectTime = 0;
  float m_fEffectTime = 0;
  float m_fDefaulFillAmount = 0;
  float m_fTargetFillAmount = 0;

  static void RegisterTemplateClasses();
  // Opens the effect (the layer is created for each use and pops itself).
  // With `rowY` (UI space) the gauge lies on that row, so the raise shows on the option that
  // caused it; otherwise the effect stays where its template puts it.
  static void Open(int charCode, int addValue, std::function<void()> callback);
  static void Open(int charCode, int addValue, float rowY, std::function<void()> callback);

  void Initialization() override;
  void DisposeObject() override;
  void Update(const platform::FrameTime& time) override;
  // `heldDegree` is the preference the gauge ends at.
  void UpdateUI(int charCode, int addValue, std::function<void()> callback);
  void UpdateUI(int charCode, int addValue, int heldDegree, std::function<void()> callback);
  // Share of `endingValue` that `degree` is, in 0..1; 0 when the character has no ending
  // threshold.
  static float FillOf(int degree, int endingValue);
  float EmissionRateOf(int addValue) const;

 private:
  void PlaceGaugeAt(float rowY);
  void Close();
  bool m_bClosing = false;
};
