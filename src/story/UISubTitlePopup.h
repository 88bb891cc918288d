#pragma once
// The two-button popup with a title and a subtitle (registered at start-up, hidden until
// used). With "hide only", the back key hides it without running an action; otherwise the back
// key acts as its cancel button.
#include <string>

#include "frame/UIBasedPopup.h"

class UISubTitlePopup : public UIBasedPopup {
 public:
  ui::Label* m_LabelSubTitle = nullptr;
  bool m_bHideOnly = false;

  void Initialization() override;
  void UpdateUI(int titleTextCode, int subTitleTextCode);
  void UpdateUI(const std::string& title, const std::string& subTitle);
  void SetHideOnlyEscapeEvent(bool use) { m_bHideOnly = use; }
  void Show() override;
  void OnBtnConfirm() override;
  void OnBtnCancel() override;
  void OnEscapeEvent() override;
};
