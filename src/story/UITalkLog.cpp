/*
 * Shows the shared list of spoken lines as a scrolling column of pooled slots. AddLog fills the
 * list while no screen is needed; opening the screen runs UpdateUI, which takes a slot per line,
 * and the next Update places them through UpdateLayout. Closing gives the slots back to the pool
 * while the list stays.
 */
#include "story/UITalkLog.h"

#include "frame/Engine.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "platform/Host.h"
#include "platform/ui/Node.h"
#include "platform/ui/ScrollView.h"
#include "story/SoundManager.h"
#include "story/UITalkLogSlot.h"

void UITalkLog::AddLog(int32_t nameCode, const std::string& text) {
  m_ListOfLog.push_back({nameCode, text});
}

void UITalkLog::Clear() { m_ListOfLog.clear(); }

void UITalkLog::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  ui::Node* scroll = GetNode()->Find("Scroll");
  m_ScrollView = scroll ? scroll->GetComponent<ui::ScrollView>() : nullptr;
  m_RootOfContent = m_ScrollView ? m_ScrollView->Content() : nullptr;
  if (!m_ScrollView) ReportBindFailure("Scroll (scroll view)");
  if (!m_RootOfContent) ReportBindFailure("Scroll content");
  BindHandler("OnBtnClose", [this] { OnBtnClose(); });
  auto& pools = Tirvex::PoolManager::Instance();
  // The pool outlives this screen, so it is created by the first log opened and reused by later
  // ones.
  if (!pools.HasType<UITalkLogSlot>()) pools.Create<UITalkLogSlot>(UITalkLogSlot::kPREFAB, 8);
  UpdateUI();
}

void UITalkLog::UpdateUI() {
  if (!m_RootOfContent) return;
  auto& pools = Tirvex::PoolManager::Instance();
  if (!m_ListOfSlot.empty()) {
    pools.Push(m_ListOfSlot);
    m_ListOfSlot.clear();
  }
  // Walking from the newest line back means that if the pool gives no slot, the oldest lines are
  // the ones left out.
  for (auto it = m_ListOfLog.rbegin(); it != m_ListOfLog.rend(); ++it) {
    UITalkLogSlot* slot = pools.Pop<UITalkLogSlot>(m_RootOfContent);
    if (!slot) break;
    slot->kINTERVAL_HEIGHT = kINTERVAL_HEIGHT;
    slot->UpdateUI(*it);
    m_ListOfSlot.push_back(slot);
  }
  m_bPendingLayout = true;
}

void UITalkLog::Update(const platform::FrameTime&) {
  if (m_bPendingLayout) {
    m_bPendingLayout = false;
    UpdateLayout();
  }
  // Page Up and Page Down turn a page of the log (the wheel scrolls it through the toolkit).
  if (!m_ScrollView || !Tirvex::HasHost() || !Tirvex::GameManager::Instance().IsTop<UITalkLog>())
    return;
  const platform::Input& input = Tirvex::Host().GetInput();
  const float page = m_ScrollView->GetNode()->size.y * kPAGE_SHARE;
  if (input.GetKeyDown(platform::Key::PageUp)) m_ScrollView->Scroll(page);
  if (input.GetKeyDown(platform::Key::PageDown)) m_ScrollView->Scroll(-page);
}

// Each slot starts where the one below it ends: with the newest at -400 and 60 high, the next
// stands at -340. Heights are measured again first, since the labels may have changed size since
// they were filled.
void UITalkLog::UpdateLayout() {
  float y = kSTART_Y;
  for (UITalkLogSlot* slot : m_ListOfSlot) {
    slot->UpdateLayout();
    slot->GetNode()->position = {0, y};
    y += slot->Height();
  }
  if (m_ScrollView) {
    // The newest line is at the bottom: start there.
    m_ScrollView->ResetPosition();
    m_ScrollView->SetDragAmount(0, 1);
  }
}

void UITalkLog::OnEscapeEvent() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_01);
  Tirvex::GameManager::Instance().Pop<UITalkLog>();
}

void UITalkLog::OnBtnClose() { OnEscapeEvent(); }

void UITalkLog::DisposeObject() {
  // At shutdown the pool manager may already be gone; then the pointers are just dropped.
  if (!m_ListOfSlot.empty() && Tirvex::PoolManager::Exists()) {
    Tirvex::PoolManager::Instance().Push(m_ListOfSlot);
  }
  m_ListOfSlot.clear();
  TxLayer::DisposeObject();
}
