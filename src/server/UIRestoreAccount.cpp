/*
 * Takes an account identifier from a text field, checks its form and asks the backend for the
 * restore. The success callback touches nothing of the screen: it works through a static method
 * and the shared popup, so it can run after the screen has closed. The restart is requested only
 * from that popup's confirm button.
 */
#include "server/UIRestoreAccount.h"

#include "content/Constants.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/UIPopup.h"
#include "frame/UIToast.h"
#include "localization/RestartHook.h"
#include "localization/TextManager.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Node.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"

void UIRestoreAccount::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  ui::Node* input = GetNode()->Find("Frame/Input");
  m_Input = input ? input->GetComponent<ui::InputField>() : nullptr;
  // The handlers are bound only after this check, because the restore handler reads m_Input
  // without testing it.
  if (!m_Input) {
    ReportBindFailure("no text field 'Frame/Input'");
    return;
  }
  BindHandler("OnTouchRestore", [this] { OnTouchRestore(m_Input->value); });
  BindHandler("OnTouchClose", [this] { OnEscapeEvent(); });
}

void UIRestoreAccount::OnEscapeEvent() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  Tirvex::GameManager::Instance().Pop<UIRestoreAccount>();
}

bool UIRestoreAccount::IsValied(const std::string& uuid) {
  if (uuid.empty()) return false;
  for (char c : uuid) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

void UIRestoreAccount::OnTouchRestore(const std::string& uuid) {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  // Blank input is told apart from wrong input: "  " ends silently here, while "ab 12" or "ab12 "
  // goes on to the toast, as spaces are not trimmed.
  if (uuid.find_first_not_of(" \t\r\n") == std::string::npos) return;
  if (!IsValied(uuid)) {
    Tirvex::UIToast::Toast(kTEXT_INVALID_ID);
    return;
  }
  // The record is restored whether or not this screen is still open by then.
  NetworkManager::Instance().ReqRestoreAccountData(uuid, [] { ShowRestored(); });
}

void UIRestoreAccount::ShowRestored() {
  auto* popup = Tirvex::GameManager::Instance().GetObject<UIPopup>();
  if (!popup) return;
  popup->UpdateUI(TextManager::Instance().GetBundleText(kTEXT_RESTORED));
  popup->UpdateConfirmBtn(true, [] {
    DataManager::Instance().m_GameData.GIFTS.clear();
    Tirvex::RestartHook::Request();
  }, Constants::kTEXT_CONFIRM);
  // With no cancel button, and with background and back key ignored, confirming is the way on from
  // here.
  popup->UpdateCancelBtn(false, nullptr);
  popup->SetIgnoreBackgroundEvent(true);
  popup->SetIgnoreEscapeEvent(true);
  popup->Show();
}
