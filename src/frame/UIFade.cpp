/*
 * Drives the picture's alpha from summed frame times, rising to the midpoint and falling after it.
 * Initialization binds the picture and resets the clock; Update picks the rising or falling branch
 * and pops the layer at the end. A callback set after the midpoint runs on the next Update.
 */
#include "frame/UIFade.h"

#include <algorithm>

#include "frame/Engine.h"
#include "frame/GameManager.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Sprite.h"

namespace {
// Seconds of slack when testing the midpoint and the end against summed frame times.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void UIFade::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  if (ui::Node* bg = GetNode()->Find("BG")) {
    m_SpriteBG = bg->GetComponent<ui::Sprite>();
    if (Tirvex::HasHost()) bg->size = Tirvex::Scene().UiSize() + platform::Vec2{8, 8};
  }
  if (!m_SpriteBG) ReportBindFailure("no BG sprite");
  SetAlpha(0);
  m_During = m_RemainTime = kDURING;
  m_Elapsed = 0;
}

void UIFade::SetAlpha(float alpha) {
  if (m_SpriteBG) m_SpriteBG->color.a = std::clamp(alpha, 0.f, 1.f);
}

void UIFade::Update(const platform::FrameTime& time) {
  m_Elapsed += time.deltaTime;
  m_RemainTime = m_During - static_cast<float>(m_Elapsed);
  float r = m_During > 0 ? m_RemainTime / m_During : 0;
  if (m_During <= 0 || m_Elapsed + kTimeSlack >= m_During * 0.5) {
    SetAlpha(2 * r);
    if (auto callback = std::move(m_Callback)) {
      // A moved-from std::function is in an unspecified state, so it is emptied explicitly, before
      // the call, or it might run again.
      m_Callback = nullptr;
      callback();
      // The callback may have closed this fade already.
      if (Tirvex::GameManager::Instance().GetObject<UIFade>() != this) return;
    }
  } else {
    // r falls from 1 to 0.5 here, so alpha rises from 0 to 1; r = 0.75 gives 0.5.
    SetAlpha(1 - (r - 0.5f) * 2);
  }
  if (m_Elapsed + kTimeSlack >= m_During) Tirvex::GameManager::Instance().Pop<UIFade>();
}
