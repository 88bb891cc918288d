/*
 * Turns a story line into what stands on stage: body, face, emotion mark and entry effect.
 * UpdateUI compares the line with the m_nPrev codes to choose between swapping pictures at once
 * and fading, then arms an entry effect that Update plays out frame by frame. A line without an
 * effect reports its end to StoryManager at once; one with an effect reports when it runs out,
 * also after Notify has skipped it, or when Hide cuts it off. The face fade has its own clock and
 * is not reported.
 */
#include "story/UICharacter.h"

#include <algorithm>

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "localization/CharacterConstants.h"
#include "platform/Host.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "story/StoryData.h"
#include "story/StoryManager.h"

namespace {
template <typename E>
std::string MemberName(int32_t value) {
  return std::string(Tirvex::EnumToName(static_cast<E>(value)));
}
}  // namespace

std::string UICharacter::FaceName(int32_t face) {
  return MemberName<kFACE>(face);
}

std::string UICharacter::EmotionName(int32_t mark) {
  // Code 0 means no mark and is not looked up; for faces UpdateFace makes the same test before it
  // calls FaceName.
  return mark == 0 ? std::string() : MemberName<kEMOTION>(mark);
}

void UICharacter::Initialization() {
  m_RootOfCharacter = GetNode()->Find("Character");
  ui::Node* body = GetNode()->Find("Character/Body");
  ui::Node* face = GetNode()->Find("Character/Body/Face");
  ui::Node* emotion = GetNode()->Find("Character/Emotion");
  m_SpriteBody = body ? body->GetComponent<ui::Sprite>() : nullptr;
  m_SpriteFace = face ? face->GetComponent<ui::Sprite>() : nullptr;
  m_SpriteEmotion = emotion ? emotion->GetComponent<ui::Sprite>() : nullptr;
  if (!m_RootOfCharacter) ReportBindFailure("Character");
  if (!m_SpriteBody) ReportBindFailure("Character/Body (sprite)");
  if (!m_SpriteFace) ReportBindFailure("Character/Body/Face (sprite)");
  if (!m_SpriteEmotion) ReportBindFailure("Character/Emotion (sprite)");
  Hide();
}

bool UICharacter::LoadAtlas(int32_t charCode) {
  return Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas,
                                                         AtlasName(charCode)) != nullptr;
}

void UICharacter::UpdateUI(const Tirvex::EPISODE_DATA& line) {
  if (!m_SpriteBody || !m_SpriteFace || !m_SpriteEmotion) return;
  // Code 0 with, say, only a mark still shows that mark without a body; only a line with nothing
  // set clears the stage.
  bool anyPart =
      line.CHA_BODY != 0 || line.CHA_FACE != 0 || line.STANDING_EFFECT != 0 || line.CHA_MARK != 0;
  if (line.CHA_CODE == 0 && !anyPart) {
    Hide();
    return;
  }
  ui::Node* body = m_SpriteBody->GetNode();
  if (line.CHA_CODE != 0) {
    // Has to be worked out before the body is activated and m_nPrevCharCode is replaced below, or
    // every character would count as the same. One that was hidden in between counts as new.
    bool same = line.CHA_CODE == m_nPrevCharCode && body->ActiveSelf() && IsActive();
    LoadAtlas(line.CHA_CODE);
    std::string atlas = AtlasName(line.CHA_CODE);
    if (m_SpriteBody->AtlasName() != atlas) m_SpriteBody->Set(atlas, "1");
    // Body code 0 keeps the current picture, which is "1" right after a change of atlas.
    if (line.CHA_BODY != 0) m_SpriteBody->SetSpriteName(std::to_string(line.CHA_BODY));
    m_SpriteBody->MakePixelPerfect();
    body->SetActive(true);
    m_SpriteFace->SetAtlas(atlas);
    platform::Vec2 facePos = CharacterConstants::Instance().GetFacePos(line.CHA_CODE);
    m_SpriteFace->GetNode()->position = facePos;
    UpdateFace(line.CHA_CODE, line.CHA_FACE, same);
    m_nPrevCharCode = line.CHA_CODE;
  } else {
    body->SetActive(false);
    // With the code forgotten, the next line that names a character, even the same one, shows its
    // face without a fade.
    m_nPrevCharCode = 0;
    m_nPrevFaceCode = 0;
    m_bFaceFade = false;
  }
  UpdateEmotion(line.CHA_MARK);

  int effect = line.STANDING_EFFECT;
  // An unknown entry effect would leave the engine waiting for an end that never comes.
  m_EffectType = effect >= 0 && effect <= 3 ? static_cast<kEFFECT>(effect) : kEFFECT::None;
  m_fEffectProgressTime = 0;
  if (m_RootOfCharacter) {
    // A finished zoom leaves the stage at kMAX_SCALE, so the next line has to reset it.
    m_RootOfCharacter->scale = {1, 1};
    if (m_EffectType == kEFFECT::FadeIn || m_EffectType == kEFFECT::FadeOut)
      m_RootOfCharacter->alpha = 0;
    else if (m_EffectType == kEFFECT::None)
      m_RootOfCharacter->alpha = 1;
  }
  m_bEffect = m_EffectType != kEFFECT::None;
  TxObject::Show();
  // Update returns early while m_bEffect is false, so without this call the end would never be
  // reported.
  if (!m_bEffect) EndCharacterEffect();
}

// A new character gets its face at once. For the same one, face 0 fades the old face out, another
// face fades in from nothing, and an unchanged face that is fully visible is left alone.
void UICharacter::UpdateFace(int32_t charCode, int32_t face, bool sameCharacter) {
  (void)charCode;
  ui::Node* node = m_SpriteFace->GetNode();
  node->SetActive(true);
  std::string name = face != 0 ? FaceName(face) : std::string();
  if (!sameCharacter) {
    m_bFaceFade = false;
    if (!name.empty()) {
      m_SpriteFace->SetSpriteName(name);
      m_SpriteFace->MakePixelPerfect();
    }
    // A new character without a face keeps the node active but invisible, so the last character's
    // face does not show.
    node->alpha = name.empty() ? 0 : 1;
  } else if (face == 0) {
    if (m_nPrevFaceCode != 0) {
      m_bFaceFade = true;
      m_fFaceFadeTime = 0;
      // Starting from the current alpha avoids a jump: a fade-in stopped at 0.5 goes down from
      // 0.5.
      m_fFaceFrom = node->alpha;
      m_fFaceTo = 0;
    }
  } else if (face != m_nPrevFaceCode || node->alpha < 1 || m_bFaceFade) {
    m_SpriteFace->SetSpriteName(name);
    m_SpriteFace->MakePixelPerfect();
    node->alpha = 0;
    m_bFaceFade = true;
    m_fFaceFadeTime = 0;
    m_fFaceFrom = 0;
    m_fFaceTo = 1;
  }
  m_nPrevFaceCode = face;
}

void UICharacter::UpdateEmotion(int32_t mark) {
  ui::Node* node = m_SpriteEmotion->GetNode();
  if (mark == 0) {
    node->SetActive(false);
    m_nPrevEmotion = 0;
    return;
  }
  // A mark that is repeated and still showing does not pop again.
  if (mark == m_nPrevEmotion && node->ActiveSelf()) return;
  std::string name = EmotionName(mark);
  Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas, kEMOTION_ATLAS);
  m_SpriteEmotion->Set(kEMOTION_ATLAS, name);
  m_SpriteEmotion->MakePixelPerfect();
  // Above the head: the face position of the character on stage, raised by the mark's size.
  if (m_nPrevCharCode != 0 || m_SpriteBody->GetNode()->ActiveSelf()) {
    platform::Vec2 face = m_SpriteFace->GetNode()->position;
    platform::Vec2 body = m_SpriteBody->GetNode()->position;
    // The offset is fixed: a body at {0, 0} with its face at {10, 200} puts the mark at {160,
    // 290}. UpdateUI has placed the face by now, so this follows the current character; with
    // nobody on stage the mark stays where it was.
    node->position = {body.x + face.x + 150, body.y + face.y + 90};
  }
  node->SetActive(true);
  if (auto* animator = node->GetComponent<ui::Animator>()) animator->Play("Pop");
  m_nPrevEmotion = mark;
}

// Puts the stage at rest: a running fade or entry effect is dropped without a report to
// StoryManager, and the old face and mark are hidden and forgotten.
void UICharacter::UpdateUI(int32_t charCode) {
  if (!m_SpriteBody || !m_SpriteFace || !m_SpriteEmotion) return;
  LoadAtlas(charCode);
  m_SpriteBody->Set(AtlasName(charCode), "1");
  m_SpriteBody->MakePixelPerfect();
  m_SpriteBody->GetNode()->SetActive(true);
  m_SpriteFace->GetNode()->SetActive(false);
  m_SpriteEmotion->GetNode()->SetActive(false);
  m_nPrevCharCode = charCode;
  m_nPrevFaceCode = 0;
  m_nPrevEmotion = 0;
  m_bFaceFade = false;
  m_bEffect = false;
  m_EffectType = kEFFECT::None;
  if (m_RootOfCharacter) {
    m_RootOfCharacter->alpha = 1;
    m_RootOfCharacter->scale = {1, 1};
  }
  TxObject::Show();
}

void UICharacter::Update(const platform::FrameTime& time) {
  if (m_bFaceFade && m_SpriteFace) {
    m_fFaceFadeTime += time.deltaTime;
    // A length of zero or less finishes the fade in one step and avoids the division.
    float t = kFACE_FADE_TIME > 0 ? std::min(m_fFaceFadeTime / kFACE_FADE_TIME, 1.0f) : 1.0f;
    m_SpriteFace->GetNode()->alpha = m_fFaceFrom + (m_fFaceTo - m_fFaceFrom) * t;
    if (t >= 1) m_bFaceFade = false;
  }
  if (!m_bEffect) return;
  m_fEffectProgressTime += time.deltaTime;
  float duration = m_EffectType == kEFFECT::ZoomIn ? kMAX_SCALE_TIME : kMAX_FADE_TIME;
  float progress = duration > 0 ? std::min(m_fEffectProgressTime / duration, 1.0f) : 1.0f;
  if (m_RootOfCharacter) {
    switch (m_EffectType) {
      case kEFFECT::ZoomIn: {
        // With the default settings, 0.25 s into the zoom progress is 0.5 and the scale is 1.25.
        float s = 1 + progress * (kMAX_SCALE - 1);
        m_RootOfCharacter->scale = {s, s};
        break;
      }
      case kEFFECT::FadeOut:
        m_RootOfCharacter->alpha = 1 - progress;
        break;
      case kEFFECT::FadeIn:
        m_RootOfCharacter->alpha = progress;
        break;
      case kEFFECT::None:
        break;
    }
  }
  if (progress >= 1) {
    // Cleared before the report, so that an effect started in answer to it is not switched off
    // again.
    m_bEffect = false;
    EndCharacterEffect();
  }
}

void UICharacter::Notify(int value) {
  if (value != 0 || !m_bEffect) return;
  // Only the clock moves. The next Update draws the final state and reports the end, so a skipped
  // effect finishes the same way as one that ran out.
  m_fEffectProgressTime = m_EffectType == kEFFECT::ZoomIn ? kMAX_SCALE_TIME : kMAX_FADE_TIME;
}

void UICharacter::Hide() {
  TxObject::Hide();
  m_nPrevCharCode = 0;
  m_nPrevFaceCode = 0;
  m_nPrevEmotion = 0;
  m_bFaceFade = false;
  if (m_bEffect) {
    // A hidden character has no effect to wait for.
    m_bEffect = false;
    EndCharacterEffect();
  }
}

void UICharacter::EndCharacterEffect() {
  if (StoryManager::Exists())
    StoryManager::Instance().Notify(StoryManager::kNOTIFY::EndCharacterEffect);
}
