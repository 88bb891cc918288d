/*
 * Takes the purchase manager's two answers and carries them through to the screens. A ready answer
 * either starts a retry or refreshes the shop, while a purchase is looked up by pid, sent to the
 * server by its type, confirmed to the store in the server's callback and then shown to the
 * player. DLC ends with a notification, and other types end in ShowPurchaseMail.
 */
#include "store/StorePurchases.h"

#include "content/TableManager.h"
#include "frame/GameManager.h"
#include "frame/UIDLCNotify.h"
#include "frame/UILobbyNotify.h"
#include "frame/UIShopNotify.h"
#include "frame/UIWardrobeNotify.h"
#include "platform/Log.h"
#include "server/DataManager.h"
#include "server/MAIL_DATA.h"
#include "server/NetworkManager.h"
#include "store/IAPManager.h"
#include "store/UIMail.h"
#include "store/UIMailPopup.h"
#include "story/SoundManager.h"

namespace store {

void RegisterPurchaseHandlers() {
  static bool registered = false;
  // The flag keeps a repeated call from adding this listener twice, whereas the complete listener
  // below is judged by its current count.
  if (!registered) IAPManager::OnPurchaseReady().Add(&OnPurchaseReady);
  registered = true;
  // The complete listener is dropped with the manager: it is registered with every start.
  if (IAPManager::OnPurchaseComplete().Count() == 0)
    IAPManager::OnPurchaseComplete().Add(&OnPurchase);
}

void OnPurchaseReady(bool isError, int) {
  if (isError) {
    IAPManager::Instance().RetryInitialization();
    return;
  }
  // The answer can arrive while no host exists, and then there is no shop to refresh.
  if (Tirvex::HasHost())
    Tirvex::GameManager::Instance().Notify<UIShop>(UIShopNotify::RefreshProduct);
}

namespace {

void Delivered(const SHOP_DATA& row) {
  auto& gm = Tirvex::GameManager::Instance();
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Purchase);
  gm.Notify<UIWardrobe>(UIWardrobeNotify::UpdateSlot);
  if (row.MAX_PURCHASE != 0) gm.Notify<UIShop>(UIShopNotify::RefreshProduct);
}

}  // namespace

void ShowPurchaseMail(const MAIL_DATA& mail) {
  auto& gm = Tirvex::GameManager::Instance();
  // A mail popup left open shows another mail: the purchase's replaces it.
  if (gm.HasKey<UIMailPopup>()) gm.Pop<UIMailPopup>();
  // The mail is captured by value because the caller's reference may be gone when the reply
  // arrives.
  NetworkManager::Instance().ReqOpenMail(mail, [mail] {
    MAIL_DATA opened = mail;
    // The copy predates the request and can still hold 0; 1 merely makes it non-zero, and a time
    // already set is kept.
    if (opened.OPEN_DT == 0) opened.OPEN_DT = 1;
    UIMailPopup::Open(opened, false);
    auto& manager = Tirvex::GameManager::Instance();
    manager.Notify<UIMail>(UIMail::kNOTIFY::Refresh);
    manager.Notify<UILobby>(UILobbyNotify::CheckMail);
  });
}

void OnPurchase(const std::string& pid, const std::string& transactionId, int64_t,
                const platform::StoreReceipt& receipt, std::function<void()> confirmPurchase) {
  const SHOP_DATA* found = TableManager::Instance().GetPidShopData(pid);
  if (!found) {
    // Not sold by this content: the store keeps it until a content that sells it grants it.
    platform::LogError("store: product " + pid + " is not in the shop table");
    return;
  }
  // Copied because the mail callback below uses the row after this function has returned.
  const SHOP_DATA row = *found;
  NetworkManager& net = NetworkManager::Instance();
  if (row.TYPE == kSHOP_TYPE::Dlc) {
    // DLC takes no mail and adds no receipt here; the confirmation waits for the server's
    // callback.
    net.ReqPurchaseDLC(pid, transactionId, &receipt, [confirmPurchase] {
      if (confirmPurchase) confirmPurchase();
      Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Purchase);
      Tirvex::GameManager::Instance().Notify<UIDLC>(UIDLCNotify::PaymentComplete);
    });
    return;
  }
  net.ReqPurchase(
      [pid, transactionId, row, confirmPurchase](const MAIL_DATA& mail) {
        // Recorded on the client clock, as the server keeps it.
        IAPManager::Instance().AddReceipt(pid, transactionId, mail.MAIL_ID);
        if (confirmPurchase) confirmPurchase();
        // Runs after AddReceipt, so the shop refresh it may send finds this purchase already
        // recorded.
        Delivered(row);
        ShowPurchaseMail(mail);
      },
      pid, row, transactionId, &receipt);
}

}  // namespace store
