#pragma once
// The game's one generic message popup, registered at start-up and only shown and hidden
// afterwards. Callers configure it in this order: UpdateUI (a message text or a bundle text
// code), then UpdateConfirmBtn and/or UpdateCancelBtn, optionally SetIgnoreEscapeEvent /
// SetIgnoreBackgroundEvent, then Show.
//
// The back key and a tap beside the popup (the background area, "EscapeArea") act like the
// cancel button; with the escape flag ignored they only hide the popup, running no action;
// with the background flag ignored they do nothing and the background area is hidden, so the
// popup can only be left through its buttons. Both flags reset: the escape flag with UpdateUI,
// the background flag with Hide. The lobby is told whenever the popup opens or closes, so it
// can pause or resume its map particles.
//
// The popup answers whatever screen opened it, so it shows above the open layer on top (and
// every panel inside that layer), never behind another popup; it stays below the busy
// indicator.
#include <string>

#include "frame/UIBasedPopup.h"

class UIPopup : public UIBasedPopup {
 public:
  // --- bound to the template
  ui::Node* m_RootOfEscapeBtn = nullptr;
  // --- flags
  bool m_bIgnoreEscapeEvent = false;
  bool m_bIgnoreBackgroundEvent = false;

  void Initialization() override;
  void Show() override;
  void Hide() override;
  void OnBtnConfirm() override;
  void OnBtnCancel() override;
  void OnEscapeEvent() override;

  // The bundle text of `titleTextCode` as the message.
  void UpdateUI(int titleTextCode);
  // Sets the message, hides both buttons, forgets their actions, clears the escape flag.
  void UpdateUI(const std::string& text);
  void SetIgnoreEscapeEvent(bool ignore) { m_bIgnoreEscapeEvent = ignore; }
  void SetIgnoreBackgroundEvent(bool ignore);

  // The background area's touch handler.
  void OnTouchBackground() { OnEscapeEvent(); }

 private:
  static void NotifyLobby();
  void LiftAboveTopLayer();
  int m_nTemplateDepth = 0;
};
