#include "dm/UIDMRevertTimePopup.h"

#include "content/Enums.h"
#include "frame/GameManager.h"
#include "frame/UIToast.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "story/SoundManager.h"

using Tirvex::GameManager;

void UIDMRevertTimePopup::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  ui::Node* price = FindPart("Frame/Price");
  m_LabelPrice = price ? price->GetComponent<ui::Label>() : nullptr;
  if (price && !m_LabelPrice) ReportBindFailure("Frame/Price (label)");
  BindHandler("OnTouchPurchase", [this] { OnTouchPurchase(); });
  BindHandler("OnBtnClose", [this] { OnEscapeEvent(); });
}

void UIDMRevertTimePopup::OnEscapeEvent() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_02);
  GameManager::Instance().Pop<UIDMRevertTimePopup>();
}

void UIDMRevertTimePopup::UpdateUI(int32_t index, int32_t price,
                                   std::function<void()> onPurchased) {
  m_Index = index;
  m_Price = price;
  m_OnPurchased = std::move(onPurchased);
  if (m_LabelPrice) m_LabelPrice->SetText(std::to_string(price));
}

void UIDMRevertTimePopup::OnTouchPurchase() {
  if (m_bPending) return;
  auto& sound = Tirvex::SoundManager::Instance();
  if (DataManager::Instance().Ruby() >= m_Price) {
    m_bPending = true;
    auto onPurchased = m_OnPurchased;
    NetworkManager::Instance().ReqDMPurchase(m_Index, m_Price, [onPurchased] {
      if (onPurchased) onPurchased();
      GameManager::Instance().Pop<UIDMRevertTimePopup>();
      Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::GetItem);
      Tirvex::UIToast::Toast(kTEXT_PURCHASED);
    });
    // A refused purchase answers nothing: the popup can be tried again once the call is over.
    return;
  }
  sound.PlayEffect(kSOUND_EFFECT::Touch_01);
  GameManager::Instance().Pop<UIDMRevertTimePopup>();
  DataManager::Instance().ResultGoRubyShopPopup();
}
