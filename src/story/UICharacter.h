#pragma once
// The character on stage: a body picture, a face picture laid over it at the character's face
// position, and an emotion mark above the head, all from the character's atlas "Cha_<code>"
// (the mark from atlas "Emotions"). Each direction line may bring the character in with an
// entry effect (fade in, fade out, zoom in); the story engine waits for it to end.
//
// Within one character a change of face cross-fades (the face fades out to none, or the new
// face fades in); a new character shows its face at once.
//
// Not a layer: it never counts in the top-layer test or the back-key dispatch.
//
// Template nodes: "Character" (the stage root: scale and alpha of the entry effects),
// "Character/Body", "Character/Body/Face", "Character/Emotion" (sprites).
#include <cstdint>

#include "content/Constants.h"
#include "frame/EnumName.h"
#include "frame/TxObject.h"
#include "story/CharacterExpressions.h"

namespace ui {
class Node;
class Sprite;
}  // namespace ui

namespace Tirvex {
struct EPISODE_DATA;
}

class UICharacter : public Tirvex::TxObject {
 public:
  enum class kEFFECT { None = 0, FadeIn = 1, FadeOut = 2, ZoomIn = 3 };
  TX_ENUM_NAMES_IN_CLASS(kEFFECT, None, FadeIn, FadeOut, ZoomIn)
  // The faces and emotion marks a story line names (CharacterExpressions.h).
  using kFACE = CharacterExpressions::kFACE;
  using kEMOTION = CharacterExpressions::kEMOTION;
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_CHARACTER;
  static constexpr const char* kEMOTION_ATLAS = CharacterExpressions::kEMOTION_ATLAS;

  // --- settings
  float kMAX_FADE_TIME = 1.0f;
  float kMAX_SCALE_TIME = 0.5f;
  float kMAX_SCALE = 1.5f;
  // Length of the face cross-fade within one character.
  float kFACE_FADE_TIME = 0.25f;

  // --- bound to the template
  ui::Node* m_RootOfCharacter = nullptr;
  ui::Sprite* m_SpriteBody = nullptr;
  ui::Sprite* m_SpriteFace = nullptr;
  ui::Sprite* m_SpriteEmotion = nullptr;

  // --- state
  int32_t m_nPrevCharCode = 0;
  int32_t m_nPrevFaceCode = 0;
  int32_t m_nPrevEmotion = 0;
  float m_fEffectProgressTime = 0;
  kEFFECT m_EffectType = kEFFECT::None;
  bool m_bEffect = false;
  // The face fade: alpha from → to over kFACE_FADE_TIME.
  bool m_bFaceFade = false;
  float m_fFaceFadeTime = 0;
  float m_fFaceFrom = 0;
  float m_fFaceTo = 1;

  void Initialization() override;
  void Update(const platform::FrameTime& time) override;
  // A direction line: who stands on stage, with which body, face, mark and entry effect.
  void UpdateUI(const Tirvex::EPISODE_DATA& line);
  // A standing character with body "1" and no face (the lobby map).
  void UpdateUI(int32_t charCode);
  // EndEffect (0) finishes the entry effect at once.
  void Notify(int value) override;
  void Hide() override;

  static std::string AtlasName(int32_t charCode) { return "Cha_" + std::to_string(charCode); }
  // The picture name of a face or mark code; empty for a code that names none.
  static std::string FaceName(int32_t face);
  static std::string EmotionName(int32_t mark);

 private:
  bool LoadAtlas(int32_t charCode);
  void UpdateFace(int32_t charCode, int32_t face, bool sameCharacter);
  void UpdateEmotion(int32_t mark);
  void EndCharacterEffect();
};
