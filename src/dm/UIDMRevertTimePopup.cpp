/*
 * Offers to open one chat for rubies and turns the tap into either a server request or a trip to
 * the shop. UpdateUI must run before a tap, since it stores the index, price and callback that
 * OnTouchPurchase uses.
 */
#include "dm/UIDMRevertTimePopup.h"

#include "content/Enums.h"
#include "frame/GameManager.h"
#include "frame/UIToast.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "server/RubyShortagePrompt.h"
#include "services/AppEventManager.h"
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
  // The close button shares the escape path, so both play the same sound and pop the popup the
  // same way.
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
  // A purchase on its way waits; one that was refused (nothing in flight) may be tried again.
  if (m_bPending && NetworkManager::Instance().PendingCallCount() > 0) return;
  auto& sound = Tirvex::SoundManager::Instance();
  AppEventManager::Instance().AppEventButton(AppEventManager::kBUTTON::TopBarRuby);
  // Holding exactly the price is enough: at price 50, 50 rubies sends the request and 49 goes to
  // the shop.
  if (DataManager::Instance().Ruby() >= m_Price) {
    m_bPending = true;
    // The answer holds its own copy and captures no popup, so it does not depend on this object
    // still existing when it arrives.
    auto onPurchased = m_OnPurchased;
    NetworkManager::Instance().ReqDMPurchase(m_Index, m_Price, [onPurchased] {
      if (onPurchased) onPurchased();
      GameManager::Instance().Pop<UIDMRevertTimePopup>();
      Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::GetItem);
      Tirvex::UIToast::Toast(kTEXT_PURCHASED);
    });
    return;
  }
  sound.PlayEffect(kSOUND_EFFECT::Touch_01);
  GameManager::Instance().Pop<UIDMRevertTimePopup>();
  RubyShortagePrompt::ResultGoRubyShopPopup();
}
