/*
 * Runs one floating change indicator: Show fills in the icon and text and arms the motion, Update
 * moves and fades it by elapsed time, and DisposeObject hands it back to its pool. They share
 * m_bPlaying, which makes an idle object ignore Update and keeps a repeated disposal from pushing
 * it twice.
 */
#include "story/UIAssetDirection.h"

#include "delivery/SpriteManager.h"
#include "frame/PoolManager.h"
#include "platform/Host.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"

namespace Tirvex {

std::string UIAssetDirection::DifferenceText(int64_t difference) {
  // The minus sign comes from to_string, so only a gain needs a prefix: 5 gives "+5", -30 gives
  // "-30" and 0 gives "0".
  return (difference > 0 ? "+" : "") + std::to_string(difference);
}

void UIAssetDirection::Bind() {
  if (m_bBound || !GetNode()) return;
  m_bBound = true;
  if (ui::Node* n = GetNode()->Find("Icon")) m_SpriteIcon = n->GetComponent<ui::Sprite>();
  if (ui::Node* n = GetNode()->Find("Value")) m_LabelValue = n->GetComponent<ui::Label>();
  if (!m_SpriteIcon) ReportBindFailure("Icon");
  if (!m_LabelValue) ReportBindFailure("Value");
}

void UIAssetDirection::Show(int32_t itemCode, int64_t difference) {
  Bind();
  if (m_SpriteIcon) SpriteManager::Instance().UpdateItemIcon(m_SpriteIcon, itemCode, 40);
  if (m_LabelValue) m_LabelValue->SetText(DifferenceText(difference));
  m_fElapsed = 0;
  m_fStartY = GetNode()->position.y;
  GetNode()->alpha = 1;
  m_bPlaying = true;
  GetNode()->SetActive(true);
}

void UIAssetDirection::Update(const platform::FrameTime& time) {
  if (!m_bPlaying) return;
  m_fElapsed += time.unscaledDeltaTime;
  float t = m_fElapsed >= kDURATION ? 1.f : m_fElapsed / kDURATION;
  GetNode()->position.y = m_fStartY + kRISE * t;
  // The square keeps the text readable for longer: half way, at 0.4 s, it has risen 30 and alpha
  // is still 0.75.
  GetNode()->alpha = 1 - t * t;
  if (t >= 1) DisposeObject();
}

void UIAssetDirection::DisposeObject() {
  if (!m_bPlaying) return;
  m_bPlaying = false;
  GetNode()->position.y = m_fStartY;
  if (PoolManager::Exists()) PoolManager::Instance().Push(this);
}

}  // namespace Tirvex
