#pragma once
// The illustration layer: a full-screen story picture ("Textures/Illustration/<name>.png" from
// the Textures bundle) that fades in over kFADE_IN_TIME, or an item picture ("ITEM_<code>") shown
// while a choice is open. A line that names the picture already on screen shows it at once;
// hiding the layer forgets it, so the same picture after a hidden step fades in again.
//
// Template nodes: "Picture" (texture), "Item" (sprite).
#include <cstdint>
#include <string>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Sprite;
class Texture;
}  // namespace ui

class UIAnimationEffect : public Tirvex::TxLayer {
 public:
  enum class kNOTIFY { EndEffect = 0 };

  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_ANI_EFFECT;
  static constexpr const char* kFOLDER = "Textures/Illustration/";

  // --- settings
  float kFADE_IN_TIME = 1.0f;

  // --- bound to the template
  ui::Texture* m_TexturePicture = nullptr;
  ui::Sprite* m_SpriteItem = nullptr;

  // --- state
  bool m_bFadeEffect = false;
  float m_fFadeTime = 0;
  std::string m_sPrevTextureName;

  void Initialization() override;
  void Update(const platform::FrameTime& time) override;
  // A story picture.
  void UpdateUI(const std::string& animationEffect);
  // An item picture.
  void UpdateUI(int32_t itemCode);
  void Notify(int value) override;
  void Hide() override;

 private:
  void EndAnimationEffect();
};
