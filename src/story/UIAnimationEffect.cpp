/*
 * Shows a story picture with a fade-in, or an item picture without one, and tells the story
 * manager when a story picture has settled. UpdateUI with a name loads the picture and arms the
 * fade, Update raises the alpha frame by frame, and EndAnimationEffect sends the report.
 * m_bFadeEffect marks a fade whose end is still owed.
 */
#include "story/UIAnimationEffect.h"

#include <algorithm>

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "delivery/SpriteManager.h"
#include "platform/Host.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "story/StoryManager.h"

void UIAnimationEffect::Initialization() {
  TxLayer::Initialization();
  TopCheckable = false;
  EscapeEvent = false;
  ui::Node* picture = GetNode()->Find("Picture");
  ui::Node* item = GetNode()->Find("Item");
  m_TexturePicture = picture ? picture->GetComponent<ui::Texture>() : nullptr;
  m_SpriteItem = item ? item->GetComponent<ui::Sprite>() : nullptr;
  if (!m_TexturePicture) ReportBindFailure("Picture (texture)");
  if (!m_SpriteItem) ReportBindFailure("Item (sprite)");
  TxObject::Hide();
}

void UIAnimationEffect::UpdateUI(const std::string& animationEffect) {
  // The end is reported even without the nodes, so a story waiting for it is not held up.
  if (!m_TexturePicture || !m_SpriteItem) {
    EndAnimationEffect();
    return;
  }
  m_SpriteItem->GetNode()->SetActive(false);
  ui::Node* node = m_TexturePicture->GetNode();
  node->SetActive(true);
  TxObject::Show();
  // A fade still running for this picture is cut short at full alpha, and the end is reported now
  // instead of by Update.
  if (!m_sPrevTextureName.empty() && animationEffect == m_sPrevTextureName) {
    m_bFadeEffect = false;
    node->alpha = 1;
    EndAnimationEffect();
    return;
  }
  auto image = Tirvex::ResourceManager::Instance()
                   .LoadBundleResource<Tirvex::ResourceManager::ImagePtr>(
                       kBUNDLE_NAME::Textures, kFOLDER + animationEffect + ".png");
  m_TexturePicture->SetImage(image);
  m_sPrevTextureName = animationEffect;
  node->alpha = 0;
  m_fFadeTime = 0;
  m_bFadeEffect = true;
}

void UIAnimationEffect::UpdateUI(int32_t itemCode) {
  if (!m_TexturePicture || !m_SpriteItem) return;
  m_bFadeEffect = false;
  // Forgetting the name makes the next story picture load and fade in, even if it was the last one
  // shown.
  m_sPrevTextureName.clear();
  m_TexturePicture->GetNode()->SetActive(false);
  Tirvex::SpriteManager::Instance().UpdateItemIcon(m_SpriteItem, itemCode);
  m_SpriteItem->GetNode()->alpha = 1;
  m_SpriteItem->GetNode()->SetActive(true);
  TxObject::Show();
}

void UIAnimationEffect::Update(const platform::FrameTime& time) {
  if (!m_bFadeEffect) return;
  m_fFadeTime += time.deltaTime;
  // After 0.25 s of a 1 s fade t is 0.25; a duration of zero gives 1 at once and avoids the
  // division.
  float t = kFADE_IN_TIME > 0 ? std::min(m_fFadeTime / kFADE_IN_TIME, 1.0f) : 1.0f;
  m_TexturePicture->GetNode()->alpha = t;
  if (t >= 1) {
    m_bFadeEffect = false;
    EndAnimationEffect();
  }
}

void UIAnimationEffect::Notify(int value) {
  if (value != static_cast<int>(kNOTIFY::EndEffect) || !m_bFadeEffect) return;
  // Only the clock moves; the next Update sees t reach 1, sets full alpha and reports the end.
  m_fFadeTime = kFADE_IN_TIME;
}

void UIAnimationEffect::Hide() {
  m_sPrevTextureName.clear();
  if (m_bFadeEffect) {
    // Cleared before the report, so a Hide called from within it does not report twice.
    m_bFadeEffect = false;
    EndAnimationEffect();
  }
  TxObject::Hide();
}

void UIAnimationEffect::EndAnimationEffect() {
  if (StoryManager::Exists())
    StoryManager::Instance().Notify(StoryManager::kNOTIFY::EndAnimationEffect);
}
