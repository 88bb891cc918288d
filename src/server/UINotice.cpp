/*
 * Builds the notice screen from the server's list and closes it again. UpdateUI sorts and filters
 * the notices and takes a pooled slot for each one it keeps; UpdateSlotHeight then stacks the
 * slots, and runs again whenever an UpdateHeight notification arrives. Closing goes through
 * OnEscapeEvent, from a touch or from Update when there was nothing to show, and DisposeObject
 * finally tells the title that the screen is gone.
 */
#include "server/UINotice.h"

#include <algorithm>

#include "content/Constants.h"
#include "frame/Engine.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/UITitleNotify.h"
#include "platform/sandbox/SandboxBackendPlatform.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/ScrollView.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "server/UINoticeSlot.h"
#include "services/AppEventManager.h"

void UINotice::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  BindHandler("OnTouchClose", [this] { OnEscapeEvent(); });
  ui::Node* scroll = GetNode()->Find("Frame/Scroll");
  m_Scrollview = scroll ? scroll->GetComponent<ui::ScrollView>() : nullptr;
  m_Content = m_Scrollview ? m_Scrollview->Content() : nullptr;
  if (!m_Content) {
    ReportBindFailure("no scroll view with content 'Frame/Scroll'");
    return;
  }
  UpdateUI(DataManager::Instance().m_ServerData.NOTICE,
           NetworkManager::Instance().GetCurrentUTCTime());
}

// Both bounds are inclusive: with STDT 1000 and EDDT 2000 the notice is valid at 1000 and at 2000,
// but not at 999 or 2001.
bool UINotice::IsValid(const NoticeData& notice, int64_t now) {
  if (!notice.PLATFORM.empty() && notice.PLATFORM != "AOS") return false;
  if (notice.STDT != 0 && notice.STDT > now) return false;
  if (notice.EDDT != 0 && now > notice.EDDT) return false;
  return true;
}

void UINotice::UpdateUI(std::vector<NoticeData> list, int64_t now) {
  // Notices with equal order numbers stay in the server's order. The list is this method's own
  // copy, so sorting leaves DataManager's data alone.
  std::stable_sort(list.begin(), list.end(), [](const NoticeData& a, const NoticeData& b) {
    return a.ORDER_BY_ASC < b.ORDER_BY_ASC;
  });
  for (const NoticeData& notice : list) {
    if (!IsValid(notice, now)) continue;
    auto* slot = Tirvex::PoolManager::Instance().Pop<UINoticeSlot>(m_Content);
    if (!slot) continue;
    slot->GetNode()->position = {0, 0};
    m_ListSlot.push_back(slot);
    slot->UpdateUI(notice);
  }
  if (m_ListSlot.empty()) {
    // Closing here would destroy the screen while it is still being opened: the next frame
    // closes it.
    m_bCloseRequested = true;
    return;
  }
  UpdateSlotHeight();
  m_Scrollview->ResetPosition();
}

void UINotice::Update(const platform::FrameTime& time) {
  TxLayer::Update(time);
  // The request is never withdrawn, so m_bClosing keeps later frames from closing again.
  if (m_bCloseRequested && !m_bClosing) OnEscapeEvent();
}

void UINotice::Notify(int value) {
  switch (static_cast<kNOTIFY>(value)) {
    case kNOTIFY::UpdateHeight:
      UpdateSlotHeight();
      break;
    case kNOTIFY::UpdateIsTouchBanner:
      m_IsTouchBanner = true;
      break;
  }
}

// Each settled slot pushes all later ones down by its height: heights 100, 50 and 80 give y 0,
// -100 and -150. Positions return to 0 first, or a repeated call would add the offsets twice. If
// the second slot still waits, the third stays at -100 with it.
void UINotice::UpdateSlotHeight() {
  for (UINoticeSlot* slot : m_ListSlot) slot->GetNode()->position = {0, 0};
  for (size_t i = 0; i < m_ListSlot.size(); ++i) {
    UINoticeSlot* slot = m_ListSlot[i];
    // A slot whose download failed takes no room; one still waiting holds the rest back.
    if (!slot->HasPicture() && !slot->IsFailed()) break;
    float h = slot->PictureHeight();
    for (size_t j = i + 1; j < m_ListSlot.size(); ++j) m_ListSlot[j]->GetNode()->position.y -= h;
  }
}

void UINotice::OnEscapeEvent() {
  // A second close would report the banner event and pop the screen twice.
  if (m_bClosing) return;
  m_bClosing = true;
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  AppEventManager::Instance().IngameBanner("", m_IsTouchBanner);
  Tirvex::GameManager::Instance().Pop<UINotice>();
}

void UINotice::DisposeObject() {
  for (UINoticeSlot* slot : m_ListSlot) {
    slot->DisposeObject();
    if (slot->GetNode()) Tirvex::Scene().Destroy(slot->GetNode());
  }
  m_ListSlot.clear();
  TxLayer::DisposeObject();
  Tirvex::GameManager::Instance().Notify<UITitle>(UITitleNotify::kNOTIFY::ExitNotice);
}
