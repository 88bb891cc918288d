/*
 * Lets one popup serve many callers by clearing what the last one left behind. UpdateUI drops the
 * old buttons and escape flag, so button setup done before it is lost; Show then works out the
 * panel depth afresh before the node appears. The back key and a background tap share
 * OnEscapeEvent, which either goes through OnBtnCancel or hides directly, and NotifyLobby follows
 * on both paths.
 */
#include "frame/UIPopup.h"

#include <algorithm>
#include <vector>

#include "frame/Engine.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/SelfVoicing.h"
#include "frame/UILobbyNotify.h"
#include "frame/UINetworkProgress.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Scene.h"

void UIPopup::Initialization() {
  UIBasedPopup::Initialization();
  EscapeEvent = true;
  // Baseline for LiftAboveTopLayer; starting from the panel's current depth instead would let it
  // climb from one Show to the next.
  if (ui::Panel* panel = GetPanel()) m_nTemplateDepth = panel->depth;
  m_RootOfEscapeBtn = FindNode("EscapeArea");
  // The dim and the touch areas cover the whole UI space, which is wider or taller than the
  // reference screen on some devices.
  if (Tirvex::HasHost()) {
    platform::Vec2 cover = Tirvex::Scene().UiSize() + platform::Vec2{8, 8};
    for (const char* path : {"Background", "EscapeArea"})
      if (ui::Node* node = GetNode()->Find(path)) node->size = cover;
  }
  BindHandler("OnTouchBackground", [this] { OnTouchBackground(); });
  Hide();
}

void UIPopup::NotifyLobby() {
  Tirvex::GameManager::Instance().Notify<UILobby>(UILobbyNotify::UpdateMapParticle);
}

void UIPopup::UpdateUI(int titleTextCode) {
  UpdateUI(Tirvex::FrameTexts::Get(titleTextCode, true));
}

void UIPopup::UpdateUI(const std::string& text) {
  UpdateConfirmBtn(false, nullptr);
  UpdateCancelBtn(false, nullptr);
  if (m_LabelTitle) m_LabelTitle->SetText(text);
  m_bIgnoreEscapeEvent = false;
}

void UIPopup::SetIgnoreBackgroundEvent(bool ignore) {
  m_bIgnoreBackgroundEvent = ignore;
  // Passing false does not bring the area back; Hide does that.
  if (ignore && m_RootOfEscapeBtn) m_RootOfEscapeBtn->SetActive(false);
}

void UIPopup::LiftAboveTopLayer() {
  ui::Panel* own = GetPanel();
  if (!own) return;
  int depth = m_nTemplateDepth;
  Tirvex::TxLayer* top = Tirvex::GameManager::Instance().GetTopLayer();
  // Skipping the popup itself keeps a second Show from counting its own panels and raising it by
  // one.
  if (top && top != this && top->GetNode()) {
    std::vector<ui::Panel*> panels;
    top->GetNode()->GetComponentsInChildren(panels);
    for (ui::Panel* panel : panels) depth = std::max(depth, panel->depth + 1);
  }
  // This cap comes last, so it beats the lift: template depth 50 with panels at 60 and 72 gives
  // 73, and a busy panel at 73 brings it down to 72.
  if (auto* busy = Tirvex::GameManager::Instance().GetObject<UINetworkProgress>())
    if (ui::Panel* panel = busy->GetPanel()) depth = std::min(depth, panel->depth - 1);
  own->depth = depth;
  UpdateDepth();
}

void UIPopup::Show() {
  LiftAboveTopLayer();
  SortButton();
  TxObject::Show();
  if (m_LabelTitle) Tirvex::SelfVoicing::Say(m_LabelTitle->Text());
  NotifyLobby();
}

void UIPopup::Hide() {
  TxObject::Hide();
  m_bIgnoreBackgroundEvent = false;
  if (m_RootOfEscapeBtn) m_RootOfEscapeBtn->SetActive(true);
}

void UIPopup::OnBtnConfirm() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  UIBasedPopup::OnBtnConfirm();
  NotifyLobby();
}

void UIPopup::OnBtnCancel() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  UIBasedPopup::OnBtnCancel();
  NotifyLobby();
}

void UIPopup::OnEscapeEvent() {
  // Checked first, so the background flag wins when both flags are set.
  if (m_bIgnoreBackgroundEvent) return;
  if (!m_bIgnoreEscapeEvent) {
    OnBtnCancel();
    return;
  }
  Hide();
  NotifyLobby();
}
