/*
 * Hides the title's prompt at first and reveals it once SuccessValidation arrives; every other
 * notification is ignored here.
 */
#include "server/UITitle.h"

#include "platform/ui/Node.h"

void UITitle::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  if (ui::Node* prompt = GetNode()->Find("Prompt")) prompt->SetActive(false);
}

void UITitle::Notify(int value) {
  if (value != static_cast<int>(kNOTIFY::SuccessValidation)) return;
  m_bValidated = true;
  Show();
  if (ui::Node* prompt = GetNode()->Find("Prompt")) prompt->SetActive(true);
}
