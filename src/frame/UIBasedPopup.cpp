/*
 * Runs a message popup with a confirm and a cancel button. Initialization finds the parts in the
 * template and remembers where the buttons stand; callers then set each button's state, text and
 * action. SortButton reads which buttons are active, so it belongs after those updates.
 */
#include "frame/UIBasedPopup.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"

void UIBasedPopup::Initialization() {
  TxLayer::Initialization();
  BindPopupNodes("Frame/Message", "Frame/Confirm", "Frame/Cancel");
  BindHandler("OnBtnConfirm", [this] { OnBtnConfirm(); });
  BindHandler("OnBtnCancel", [this] { OnBtnCancel(); });
}

void UIBasedPopup::BindPopupNodes(const char* titlePath, const char* confirmPath,
                                  const char* cancelPath) {
  m_LabelTitle = FindLabel(titlePath);
  m_RootOfButtonConfirm = FindNode(confirmPath);
  m_RootOfButtonCancel = FindNode(cancelPath);
  m_LabelConfirm = FindLabel(std::string(confirmPath) + "/Label");
  m_LabelCancel = FindLabel(std::string(cancelPath) + "/Label");
  // These are the template's places, which SortButton later restores. Binding again after a lone
  // button was centred would record the centred place instead.
  if (m_RootOfButtonConfirm) m_vPosOfConfirmBtn = m_RootOfButtonConfirm->position;
  if (m_RootOfButtonCancel) m_vPosOfCancelBtn = m_RootOfButtonCancel->position;
}

ui::Node* UIBasedPopup::FindNode(const std::string& path) {
  ui::Node* node = GetNode() ? GetNode()->Find(path) : nullptr;
  if (!node) ReportBindFailure("no node '" + path + "'");
  return node;
}

ui::Label* UIBasedPopup::FindLabel(const std::string& path) {
  ui::Node* node = FindNode(path);
  // FindNode has already reported the missing node, so only a missing label is reported below.
  if (!node) return nullptr;
  auto* label = node->GetComponent<ui::Label>();
  if (!label) ReportBindFailure("no label on '" + path + "'");
  return label;
}

void UIBasedPopup::DisposeObject() {
  m_ActionOfConfirm = nullptr;
  m_ActionOfCancel = nullptr;
}

namespace {

void UpdateButton(ui::Node* root, ui::Label* label, bool active, int textCode, bool isBundle) {
  // The text is looked up only for a button being shown; a hidden one keeps its old text.
  if (active && label) label->SetText(Tirvex::FrameTexts::Get(textCode, isBundle));
  if (root) root->SetActive(active);
}

}  // namespace

void UIBasedPopup::UpdateConfirmBtn(bool active, std::function<void()> callback, int textCode,
                                    bool isBundle) {
  // Replaced even when the button is hidden, so an empty callback drops the earlier action.
  m_ActionOfConfirm = std::move(callback);
  UpdateButton(m_RootOfButtonConfirm, m_LabelConfirm, active, textCode, isBundle);
}

void UIBasedPopup::UpdateCancelBtn(bool active, std::function<void()> callback, int textCode,
                                   bool isBundle) {
  m_ActionOfCancel = std::move(callback);
  UpdateButton(m_RootOfButtonCancel, m_LabelCancel, active, textCode, isBundle);
}

void UIBasedPopup::OnBtnConfirm() {
  // Hiding comes first, or it would undo a Show() made by the action.
  Hide();
  // The action may configure and show this popup again.
  if (auto action = m_ActionOfConfirm) action();
}

void UIBasedPopup::OnBtnCancel() {
  Hide();
  if (auto action = m_ActionOfCancel) action();
}

void UIBasedPopup::SortButton() {
  if (!m_RootOfButtonConfirm || !m_RootOfButtonCancel) return;
  bool confirm = m_RootOfButtonConfirm->ActiveSelf();
  bool cancel = m_RootOfButtonCancel->ActiveSelf();
  if (confirm && cancel) {
    m_RootOfButtonConfirm->position = m_vPosOfConfirmBtn;
    m_RootOfButtonCancel->position = m_vPosOfCancelBtn;
    return;
  }
  if (!confirm && !cancel) return;
  ui::Node* lone = confirm ? m_RootOfButtonConfirm : m_RootOfButtonCancel;
  const platform::Vec2 a = m_vPosOfConfirmBtn;
  const platform::Vec2 b = m_vPosOfCancelBtn;
  // Places at -150 and 90 give -30; a mirrored pair such as -100 and 100 gives exactly 0. The
  // callers below pass unequal values, so equal magnitudes here mean opposite signs.
  auto middle = [](float p, float q) { return std::fabs(p) != std::fabs(q) ? (p + q) / 2 : 0.f; };
  // Buttons side by side are centred on x, stacked ones on y. If both differ, x wins and the
  // confirm button's y is used; if the places coincide, nothing moves.
  if (a.x != b.x) {
    lone->position = {middle(a.x, b.x), a.y};
  } else if (a.y != b.y) {
    lone->position = {a.x, middle(a.y, b.y)};
  }
}
