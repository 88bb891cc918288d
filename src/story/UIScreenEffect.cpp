/*
 * Runs one screen effect at a time for a story line and tells StoryManager when it ends. UpdateUI
 * resets the widgets, starts the effect and runs the continuation, whose two flags choose the
 * direction and the talk; the fades hold it back until the screen is dark or clear again. Update
 * advances timed effects, while doors end through their animation event. EndEffect finishes an
 * effect with a notification, whereas Hide drops it silently.
 */
#include "story/UIScreenEffect.h"

#include <cmath>
#include <random>

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "frame/GameManager.h"
#include "platform/Host.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "story/StoryManager.h"
#include "story/UITalkBox.h"

namespace {

void NotifyEnd() {
  if (StoryManager::Exists()) StoryManager::Instance().Notify(StoryManager::kNOTIFY::EndScreenEffect);
}

// One generator, seeded on first use, serves all shakes.
std::mt19937& ShakeRandom() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

}  // namespace

void UIScreenEffect::Initialization() {
  TxLayer::Initialization();
  TopCheckable = false;
  EscapeEvent = false;
  ui::Node* sheet = GetNode()->Find("Sheet");
  ui::Node* picture = GetNode()->Find("Picture");
  m_RootOfDoor = GetNode()->Find("Door");
  m_SpriteSheet = sheet ? sheet->GetComponent<ui::Sprite>() : nullptr;
  m_TexturePicture = picture ? picture->GetComponent<ui::Texture>() : nullptr;
  m_AnimatorDoor = m_RootOfDoor ? m_RootOfDoor->GetComponent<ui::Animator>() : nullptr;
  ui::Node* door = GetNode()->Find("Door/Picture");
  m_TextureDoor = door ? door->GetComponent<ui::Texture>() : nullptr;
  if (!m_TextureDoor) ReportBindFailure("Door/Picture (texture)");
  if (!m_SpriteSheet) ReportBindFailure("Sheet (sprite)");
  if (!m_TexturePicture) ReportBindFailure("Picture (texture)");
  if (!m_AnimatorDoor) ReportBindFailure("Door (animator)");
  BindHandler("END_ANIMATION", [this] { EndAnimation(); });
  // The layer stays hidden until UpdateUI shows it. The base version is enough here, as there is
  // no effect to undo yet.
  TxObject::Hide();
}

ui::Node* UIScreenEffect::Camera() {
  // A camera that has been set takes precedence; otherwise the UI root is what gets moved and
  // scaled. Callers must handle null.
  if (m_Camera) return m_Camera;
  if (Tirvex::GameManager::Exists()) return Tirvex::GameManager::Instance().GetUIRoot();
  return nullptr;
}

void UIScreenEffect::RestoreCamera() {
  // The flag lets several ending paths call this freely: the saved view is put back once, and
  // later calls leave the camera alone.
  if (!m_bCameraSaved) return;
  m_bCameraSaved = false;
  if (ui::Node* camera = Camera()) {
    camera->position = m_vCameraPos;
    camera->scale = m_vCameraScale;
  }
}

bool UIScreenEffect::ShowPicture(const std::string& name, platform::Color tint,
                                 ui::Texture* texture) {
  if (!texture) texture = m_TexturePicture;
  auto image = Tirvex::ResourceManager::Instance()
                   .LoadBundleResource<Tirvex::ResourceManager::ImagePtr>(
                       kBUNDLE_NAME::Textures, kFOLDER + name + ".png");
  texture->SetImage(image);
  texture->color = tint;
  // A picture that fails to load hides its node, so no stale or blank picture covers the scene.
  texture->GetNode()->SetActive(image != nullptr);
  return image != nullptr;
}

void UIScreenEffect::ShowSheet(platform::Color color) {
  m_SpriteSheet->color = color;
  // An earlier fade may have left the sheet transparent, so alpha is reset here. The fades set it
  // to 0 after this call.
  m_SpriteSheet->GetNode()->alpha = 1;
  m_SpriteSheet->GetNode()->SetActive(true);
}

void UIScreenEffect::RunAction(bool isPlayDirection, bool isPlayTalk) {
  // A copy is run because the action may hide this layer or start another effect, and both replace
  // m_Action while the function is still executing. The member is kept, since FadeOutIn needs it
  // twice.
  Continuation action = m_Action;
  if (action) action(isPlayDirection, isPlayTalk);
}

void UIScreenEffect::UpdateUI(int screenEffect, bool skipToDistractor, Continuation callback) {
  // An effect still running is dropped first. This puts a shaken camera back before its position
  // is saved again as the resting one.
  if (IsActive()) Hide();
  // In fast-forward the end is reported before the effect even starts, so the story does not wait
  // for it.
  if (skipToDistractor) NotifyEnd();
  // With a widget missing no effect can run, but the line is still played and the end still
  // reported, or the story would stall.
  if (!m_SpriteSheet || !m_TexturePicture || !m_AnimatorDoor || !m_TextureDoor) {
    if (callback) callback(true, true);
    NotifyEnd();
    return;
  }
  m_SpriteSheet->GetNode()->SetActive(false);
  m_TexturePicture->GetNode()->SetActive(false);
  m_RootOfDoor->SetActive(false);
  m_Action = std::move(callback);
  m_bEndFadeOut = false;
  m_nSuspectedFrameIndex = 1;
  m_EffectType = static_cast<kEFFECT>(screenEffect);
  // Overlays and sheets that stay up for the line but end at once.
  bool endsAtOnce = false;
  switch (m_EffectType) {
    case kEFFECT::Shaking:
      if (ui::Node* camera = Camera()) {
        m_vCameraPos = camera->position;
        m_vCameraScale = camera->scale;
        m_bCameraSaved = true;
        // A view 0.99 the size shows the scene 1 / 0.99 larger.
        camera->scale = m_vCameraScale * (1.0f / kSHAKE_VIEW_SIZE);
      }
      break;
    case kEFFECT::Highlighting:
      ShowPicture("Highlighting", {0, 0, 0, 1});
      endsAtOnce = true;
      break;
    case kEFFECT::HighlightingWhite:
      ShowPicture("Highlighting", {1, 1, 1, 1});
      endsAtOnce = true;
      break;
    case kEFFECT::Fillter:
    case kEFFECT::HighlightingLineH:
    case kEFFECT::HighlightingLineV:
      // The enum member's name is also the picture's file name, so renaming one means renaming the
      // other.
      ShowPicture(std::string(Tirvex::EnumToName(m_EffectType)), {1, 1, 1, 1});
      endsAtOnce = true;
      break;
    case kEFFECT::Flicker:
      ShowSheet({1, 1, 1, 1});
      // ShowSheet is called for its colour and alpha; the sheet then starts switched off and
      // Update blinks it.
      m_SpriteSheet->GetNode()->SetActive(false);
      break;
    case kEFFECT::FadeOutIn:
    case kEFFECT::FadeOut:
      ShowSheet({0, 0, 0, 1});
      m_SpriteSheet->GetNode()->alpha = 0;
      break;
    case kEFFECT::Suspected:
      ShowPicture("Suspected_1", {1, 1, 1, 1});
      break;
    case kEFFECT::Door1:
    case kEFFECT::Door2:
      ShowPicture(m_EffectType == kEFFECT::Door1 ? "Door1" : "Door2", {1, 1, 1, 1},
                  m_TextureDoor);
      m_RootOfDoor->SetActive(true);
      m_AnimatorDoor->Play("Door");
      break;
    case kEFFECT::RedBG:
      ShowSheet({1, 0, 0, 0.3f});
      endsAtOnce = true;
      break;
    case kEFFECT::DarkBG:
      ShowSheet({0, 0, 0, 0.3f});
      endsAtOnce = true;
      break;
    default:
      // A number without an effect (0, or one the table does not have) would never end and
      // leave the story waiting: it plays the line at once.
      endsAtOnce = true;
      break;
  }

  // The two fades keep the line for later, whereas the other effects play it straight away.
  if (m_EffectType == kEFFECT::FadeOutIn || m_EffectType == kEFFECT::FadeOut) {
    if (skipToDistractor) {
      // Fast-forward plays the line now; keeping the continuation would play it a second time.
      Continuation action = std::move(m_Action);
      m_Action = nullptr;
      if (action) action(true, true);
    }
  } else {
    RunAction(true, true);
  }
  m_fEffectProgressTime = 0;
  TxObject::Show();
  if (endsAtOnce) {
    // Clearing the type makes Update leave the overlay alone, so it stays visible until Hide or
    // the next UpdateUI.
    m_EffectType = kEFFECT::None;
    m_Action = nullptr;
    NotifyEnd();
  }
}

void UIScreenEffect::EndEffect() {
  RestoreCamera();
  if (m_AnimatorDoor) m_AnimatorDoor->Stop();
  // The type is cleared before the notification, so an EndEffect message sent back in response
  // finds nothing to end.
  m_EffectType = kEFFECT::None;
  m_Action = nullptr;
  NotifyEnd();
  TxObject::Hide();
}

void UIScreenEffect::Update(const platform::FrameTime& time) {
  if (m_EffectType == kEFFECT::None) return;
  m_fEffectProgressTime += time.deltaTime;
  // A length of zero or less becomes a tiny one, which avoids a division by zero and ends the
  // timed effects on the next frame that takes any time.
  float max = kMAX_EFFECT_PROGRESS_SEC > 0 ? kMAX_EFFECT_PROGRESS_SEC : 1e-6f;
  float p = m_fEffectProgressTime / max;
  switch (m_EffectType) {
    case kEFFECT::Shaking: {
      if (p >= 1) {
        EndEffect();
        return;
      }
      if (ui::Node* camera = Camera()) {
        std::uniform_real_distribution<float> offset(-kSHAKE_RANGE, kSHAKE_RANGE);
        // The offset is added to the saved position, not the current one, so the shake stays
        // within kSHAKE_RANGE on each axis and does not drift.
        camera->position = m_vCameraPos + platform::Vec2{offset(ShakeRandom()), offset(ShakeRandom())};
      }
      break;
    }
    case kEFFECT::Flicker:
      if (p >= 1) {
        EndEffect();
        return;
      }
      // The effect is cut into tenths and the sheet shows in the odd ones: at 0.25 it is off, at
      // 0.35 on, which makes five flashes in all.
      m_SpriteSheet->GetNode()->SetActive(static_cast<int>(std::floor(p * 10)) % 2 == 1);
      break;
    case kEFFECT::FadeOutIn:
      // Rises to full black at half time and falls again: 0.25 and 0.75 both give 0.5.
      m_SpriteSheet->GetNode()->alpha = p <= 0.5f ? 2 * p : std::max(0.0f, 2 - 2 * p);
      // The flag makes the scene change happen once, on the first frame at or past the middle.
      // Alpha is forced to 1 so the change is covered even when a long frame overshoots the
      // middle.
      if (p >= 0.5f && !m_bEndFadeOut) {
        m_bEndFadeOut = true;
        m_SpriteSheet->GetNode()->alpha = 1;
        Tirvex::GameManager::Instance().Notify<UITalkBox>(UITalkBox::kNOTIFY::HideTalkBox);
        RunAction(true, false);
        if (m_EffectType != kEFFECT::FadeOutIn) return;  // the direction hid the layer
      }
      if (p >= 1) {
        // The second half of the continuation: the direction already ran in the dark, so just the
        // talk is played now. It must come before EndEffect, which clears the action.
        RunAction(false, true);
        EndEffect();
        return;
      }
      break;
    case kEFFECT::FadeOut:
      m_SpriteSheet->GetNode()->alpha = std::min(p, 1.0f);
      if (p >= 1) {
        // Taken out first because EndEffect clears the member. Running it afterwards lets the line
        // begin a new effect without this one's clean-up wiping it.
        Continuation action = std::move(m_Action);
        EndEffect();
        if (action) action(true, true);
        return;
      }
      break;
    case kEFFECT::Suspected:
      // Here the progress time counts a single picture and restarts with each one, so p plays no
      // part. The last picture is also held for a full interval before the effect ends.
      if (m_fEffectProgressTime >= kSUSPECTED_FRAME_INTERVAL) {
        m_fEffectProgressTime = 0;
        if (m_nSuspectedFrameIndex >= kSUSPECTED_FRAMES) {
          EndEffect();
          return;
        }
        ++m_nSuspectedFrameIndex;
        ShowPicture("Suspected_" + std::to_string(m_nSuspectedFrameIndex), {1, 1, 1, 1});
      }
      break;
    default:
      break;
  }
}

void UIScreenEffect::Notify(int value) {
  if (value != static_cast<int>(kNOTIFY::EndEffect)) return;
  switch (m_EffectType) {
    case kEFFECT::None:
    case kEFFECT::FadeOutIn:
      // The fade always runs its full length; the engine keeps waiting.
      return;
    case kEFFECT::Shaking:
      // The shake stops at once, with the camera put back, instead of running out its time.
      RestoreCamera();
      m_EffectType = kEFFECT::None;
      m_Action = nullptr;
      NotifyEnd();
      return;
    case kEFFECT::Door1:
    case kEFFECT::Door2:
      EndEffect();
      return;
    default:
      // Moving the clock to the end lets Update do the finishing: a FadeOut then reaches full
      // black on the next frame and plays its held line there. The story is told now and does not
      // wait for that frame.
      m_fEffectProgressTime = m_EffectType == kEFFECT::Suspected
                                  ? std::max(kMAX_EFFECT_PROGRESS_SEC, kSUSPECTED_FRAME_INTERVAL)
                                  : kMAX_EFFECT_PROGRESS_SEC;
      NotifyEnd();
      return;
  }
}

void UIScreenEffect::EndAnimation() {
  // An animation event that arrives when another effect has taken over must not end that one.
  if (m_EffectType == kEFFECT::Door1 || m_EffectType == kEFFECT::Door2) EndEffect();
}

// Unlike EndEffect, this sends no end notification, and a continuation still held back is dropped
// without being run.
void UIScreenEffect::Hide() {
  RestoreCamera();
  if (m_AnimatorDoor) m_AnimatorDoor->Stop();
  m_EffectType = kEFFECT::None;
  m_Action = nullptr;
  TxObject::Hide();
}
