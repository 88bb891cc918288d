#include "story/UISubTitlePopup.h"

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

void UISubTitlePopup::OnEscapeEvent() {
  if (m_bHideOnly)
    Hide();
  else
    OnBtnCancel();
}
