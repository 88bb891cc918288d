#pragma once
// The affection gauge: a character's portrait and affection against its maximum, shown for
// kTIME seconds after a reply raised it; then it closes itself and runs its continuation.
//
// Template nodes: "Portrait" (sprite), "Gauge/Fill" (filled sprite), "Value" (label).
#include <cstdint>
#include <functional>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

class UIDMAffection : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_DM_AFFECTION;
  static constexpr float kTIME = 1;

  // The bar's fill: affection over the maximum, 0 without a maximum.
  static float Fill(int32_t affection, int32_t max);

  void Initialization() override;
  void Update(const platform::FrameTime& time) override;
  void UpdateUI(int32_t charCode, std::function<void()> onClose);
  float FillAmount() const;

 private:
  ui::Sprite* m_SpritePortrait = nullptr;
  ui::Sprite* m_SpriteFill = nullptr;
  ui::Label* m_LabelValue = nullptr;
  float m_fTime = 0;
  bool m_bRunning = false;
  std::function<void()> m_OnClose;
};
