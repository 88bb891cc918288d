#pragma once
// The floating change indicator of the currency bar: the item's icon and the signed change
// ("+5", "-30") rise from the count's label and fade out, then go back to their pool.
#include <cstdint>
#include <string>

#include "frame/TxObject.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

namespace Tirvex {

class UIAssetDirection : public TxObject {
 public:
  static constexpr float kDURATION = 0.8f;
  static constexpr float kRISE = 60;

  ui::Sprite* m_SpriteIcon = nullptr;
  ui::Label* m_LabelValue = nullptr;

  static std::string DifferenceText(int64_t difference);

  // Starts the indicator at its node's current place.
  void Show(int32_t itemCode, int64_t difference);
  void Update(const platform::FrameTime& time) override;
  void DisposeObject() override;
  bool IsPlaying() const { return m_bPlaying; }

 private:
  void Bind();

  bool m_bBound = false;
  bool m_bPlaying = false;
  float m_fElapsed = 0;
  float m_fStartY = 0;
};

}  // namespace Tirvex
