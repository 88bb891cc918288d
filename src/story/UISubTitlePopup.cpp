/*
 * Fills a popup with a title and a subtitle, given as text codes or as ready strings; the code
 * version looks the texts up and hands over to the string version.
 */
#include "story/UISubTitlePopup.h"

#include "frame/FrameSounds.h"
#include "platform/ui/Label.h"

void UISubTitlePopup::Initialization() {
  UIBasedPopup::Initialization();
  EscapeEvent = true;
  m_LabelSubTitle = FindLabel("Frame/SubTitle");
  Hide();
}

void UISubTitlePopup::UpdateUI(int titleTextCode, int subTitleTextCode) {
  UpdateUI(Tirvex::FrameTexts::Get(titleTextCode, true), Tirvex::FrameTexts::Get(subTitleTextCode, true));
}

void UISubTitlePopup::UpdateUI(const std::string& title, const std::string& subTitle) {
  // Each fill starts from the same button and back key state, so a caller sets its own buttons and
  // SetHideOnlyEscapeEvent after UpdateUI, not before.
  UpdateConfirmBtn(false, nullptr);
  UpdateCancelBtn(false, nullptr);
  if (m_LabelTitle) m_LabelTitle->SetText(title);
  if (m_LabelSubTitle) m_LabelSubTitle->SetText(subTitle);
  m_bHideOnly = false;
}

void UISubTitlePopup::Show() {
  SortButton();
  TxObject::Show();
}

void UISubTitlePopup::OnBtnConfirm() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  UIBasedPopup::OnBtnConfirm();
}

void UISubTitlePopup::OnBtnCancel() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  UIBasedPopup::OnBtnCancel();
}

void UISubTitlePopup::OnEscapeEvent() {
  if (m_bHideOnly) {
    Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
    Hide();
  } else {
    OnBtnCancel();
  }
}
