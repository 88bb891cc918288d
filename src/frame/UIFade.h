#pragma once
// The one full-screen transition: the screen darkens over the first half of kDURING, the
// callback runs once on the first frame at full darkness (to swap what lies behind), the screen
// brightens over the second half, and the fade pops itself from the registry. It blocks input
// while it runs and swallows the back key when it is the highest escape-enabled layer.
//
// Open it with Push<UIFade>(kPREFAB_UI_FADE), then set the callback on GetObject<UIFade>(); a
// second push while one runs is ignored, so its caller sets the callback of the running fade.
//
// Template node: "BG" (the full-screen picture, tinted; its alpha is driven here).
#include <functional>

#include "frame/TxLayer.h"

namespace ui {
class Sprite;
}

class UIFade : public Tirvex::TxLayer {
 public:
  // Seconds of the whole fade.
  float kDURING = 1.5f;
  ui::Sprite* m_SpriteBG = nullptr;
  float m_During = 0;
  float m_RemainTime = 0;
  std::function<void()> m_Callback;

  void Initialization() override;
  void Update(const platform::FrameTime& time) override;
  void SetCallback(std::function<void()> callback) { m_Callback = std::move(callback); }

 private:
  void SetAlpha(float alpha);
  // Time summed in double precision, so that the midpoint and the end land on the frame at
  // which they are reached rather than one late through rounding.
  double m_Elapsed = 0;
};
