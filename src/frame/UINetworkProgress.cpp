/*
 * Turns connection reports into a blocking layer with a delayed spinner. Listeners added in
 * Initialization pass reports to UpdateState, which shows or hides the layer, while Update counts
 * the time it is up. m_State decides whether Hide acts at once: after UpdatePercent has set End,
 * the first Hide is only a request that the next Update carries out.
 */
#include "frame/UINetworkProgress.h"

#include "frame/Engine.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Sprite.h"

UINetworkProgress::~UINetworkProgress() {
  // Destroyed without a dispose (the scene torn down): no list may keep calling it.
  Unregister();
}

void UINetworkProgress::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = false;
  if (ui::Node* spinner = GetNode()->Find("Spinner"))
    m_SpriteProgress = spinner->GetComponent<ui::Sprite>();
  if (!m_SpriteProgress) ReportBindFailure("no Spinner sprite");
  if (ui::Node* blocker = GetNode()->Find("Blocker"); blocker && Tirvex::HasHost())
    blocker->size = Tirvex::Scene().UiSize() + platform::Vec2{8, 8};

  // Lets a second Initialization replace the listeners; otherwise the old ids would be overwritten
  // and could no longer be removed.
  Unregister();
  auto sources = Tirvex::ConnectionSources().Resident();
  for (size_t i = 0; i < sources.size(); ++i)
    m_ResidentIds[i] = sources[i]->Add([this](bool connect) { UpdateState(connect); });
  Hide();
}

void UINetworkProgress::Unregister() {
  auto sources = Tirvex::ConnectionSources().Resident();
  for (size_t i = 0; i < sources.size(); ++i) {
    sources[i]->Remove(m_ResidentIds[i]);
    m_ResidentIds[i] = 0;
  }
  Tirvex::ConnectionSources().DownloadManager.Remove(m_DownloadId);
  m_DownloadId = 0;
}

void UINetworkProgress::DisposeObject() {
  Unregister();
  TxLayer::DisposeObject();
}

void UINetworkProgress::UpdateState(bool connect) {
  if (connect)
    Show();
  else
    Hide();
}

void UINetworkProgress::Show() {
  m_State = kSTATE::Show;
  // Already up: the elapsed time is kept, so overlapping operations do not restart the spinner's
  // delay. Setting the state above also cancels a pending hide.
  if (IsActive()) return;
  m_fShowTime = 0;
  SetSpinnerAlpha(0);
  TxObject::Show();
}

void UINetworkProgress::Hide() {
  if (m_State == kSTATE::End) {
    m_State = kSTATE::Hide;  // the next frame hides it
    return;
  }
  SetSpinnerAlpha(0);
  TxObject::Hide();
}

void UINetworkProgress::Update(const platform::FrameTime& time) {
  if (m_State == kSTATE::Hide) {
    // The state is no longer End, so this call gets past the early return and really hides.
    Hide();
    return;
  }
  m_fShowTime += time.deltaTime;
  if (m_fShowTime > kDELAY_TIME) SetSpinnerAlpha(1);
}

void UINetworkProgress::UpdatePercent(float /*time*/, bool end) {
  if (end) m_State = kSTATE::End;
}

void UINetworkProgress::Notify(int value) {
  switch (value) {
    case ConnectDownloadState:
      // A second registration would overwrite the id needed to remove the first.
      if (m_DownloadId == 0)
        m_DownloadId = Tirvex::ConnectionSources().DownloadManager.Add(
            [this](bool connect) { UpdateState(connect); });
      break;
    case DisconnectDownloadState:
      Hide();
      Tirvex::ConnectionSources().DownloadManager.Remove(m_DownloadId);
      m_DownloadId = 0;
      break;
    default:
      break;
  }
}

void UINetworkProgress::SetSpinnerAlpha(float alpha) {
  if (m_SpriteProgress && m_SpriteProgress->GetNode()) m_SpriteProgress->GetNode()->alpha = alpha;
}

bool UINetworkProgress::IsSpinnerVisible() const {
  return IsActive() && m_SpriteProgress && m_SpriteProgress->GetNode() &&
         m_SpriteProgress->GetNode()->WorldAlpha() > 0;
}
