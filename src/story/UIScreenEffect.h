#pragma once
// Full-screen effects of a story line: shaking the story camera, flicker, fades, overlays
// (highlights, film filter, speed lines, colour sheets), the three-frame "suspected" jitter and
// the door animations.
//
// The effect decides when the line itself plays: it receives the line's continuation and runs
// it at once for most effects; a fade-out-and-in runs the line's direction at its dark midpoint
// and its talk at the end, a fade-out runs both at the end. When the effect ends the story
// engine is told (EndScreenEffect). Overlays that end at once stay on screen until the next
// line's screen effect step hides the layer.
//
// Pictures are "Textures/ScreenEffect/<name>.png" from the Textures bundle.
//
// Template nodes: "Sheet" (a full-screen colour sprite), "Picture" (texture), "Door" (a node
// with an animation clip "Door" whose end event is "END_ANIMATION") and its "Door/Picture".
#include <functional>
#include <string>

#include "content/Constants.h"
#include "frame/EnumName.h"
#include "frame/TxLayer.h"
#include "platform/Geometry.h"

namespace ui {
class Animator;
class Node;
class Sprite;
class Texture;
}  // namespace ui

class UIScreenEffect : public Tirvex::TxLayer {
 public:
  enum class kEFFECT {
    None = 0,
    Shaking = 1,
    Highlighting = 2,
    Flicker = 3,
    FadeOutIn = 4,
    Fillter = 6,
    HighlightingWhite = 7,
    HighlightingLineH = 8,
    HighlightingLineV = 9,
    Suspected = 10,
    Door1 = 11,
    Door2 = 12,
    RedBG = 13,
    DarkBG = 14,
    FadeOut = 99,
  };
  TX_ENUM_NAMES_IN_CLASS(kEFFECT, None, Shaking, Highlighting, Flicker, FadeOutIn, Fillter,
                         HighlightingWhite, HighlightingLineH, HighlightingLineV, Suspected, Door1,
                         Door2, RedBG, DarkBG, FadeOut)
  enum class kNOTIFY { EndEffect = 0 };

  // What the line runs when the effect lets it: its direction, its talk, or both.
  using Continuation = std::function<void(bool isPlayDirection, bool isPlayTalk)>;

  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_SCREEN_EFFECT;
  static constexpr const char* kFOLDER = "Textures/ScreenEffect/";
  static constexpr int kSUSPECTED_FRAMES = 3;

  // --- settings
  float kSUSPECTED_FRAME_INTERVAL = 0.15f;
  float kMAX_EFFECT_PROGRESS_SEC = 1.0f;
  // How far the camera moves each frame while shaking, and its view size meanwhile.
  float kSHAKE_RANGE = 5.0f;
  float kSHAKE_VIEW_SIZE = 0.99f;

  // --- bound to the template
  ui::Sprite* m_SpriteSheet = nullptr;
  ui::Texture* m_TexturePicture = nullptr;
  ui::Node* m_RootOfDoor = nullptr;
  ui::Texture* m_TextureDoor = nullptr;
  ui::Animator* m_AnimatorDoor = nullptr;

  // --- state
  kEFFECT m_EffectType = kEFFECT::None;
  float m_fEffectProgressTime = 0;
  // The node the story is drawn through; shaking moves it. The UI root unless set.
  ui::Node* m_Camera = nullptr;
  Continuation m_Action;
  // FadeOutIn: the midpoint has run the line's direction.
  bool m_bEndFadeOut = false;
  int m_nSuspectedFrameIndex = 1;

  void Initialization() override;
  void Update(const platform::FrameTime& time) override;
  // Plays a line's effect (a kEFFECT number) and runs `callback` as the effect allows.
  void UpdateUI(int screenEffect, bool skipToDistractor, Continuation callback);
  void Notify(int value) override;
  void Hide() override;
  // The door animation's end.
  void EndAnimation();

  // The camera that shaking moves (tests, or a scene with its own story root).
  void SetCamera(ui::Node* camera) { m_Camera = camera; }
  kEFFECT EffectType() const { return m_EffectType; }

 private:
  ui::Node* Camera();
  void RestoreCamera();
  bool ShowPicture(const std::string& name, platform::Color tint, ui::Texture* texture = nullptr);
  void ShowSheet(platform::Color color);
  void EndEffect();
  void RunAction(bool isPlayDirection, bool isPlayTalk);

  bool m_bCameraSaved = false;
  platform::Vec2 m_vCameraPos;
  platform::Vec2 m_vCameraScale{1, 1};
};
