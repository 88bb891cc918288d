#pragma once
// What the game does with the store's answers (the purchase manager's ready and
// purchase-complete listeners): a failed initialization is tried again (with a back-off), a
// ready store shows its prices in the shop, and a delivered purchase is granted by the server
// (a chapter owned, anything else delivered by mail) before the store is told to consume it.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Store.h"

struct MAIL_DATA;

namespace store {

// Registers the two handlers with IAPManager, once per process; call before initializing it.
void RegisterPurchaseHandlers();

void OnPurchaseReady(bool isError, int reason);
// pid: the store product number; confirm runs only after the server granted the purchase.
void OnPurchase(const std::string& pid, const std::string& transactionId, int64_t dt,
                const platform::StoreReceipt& receipt, std::function<void()> confirmPurchase);
// A purchase delivered into the mailbox: the mail is opened on the server and shown in the mail
// popup (in place of any mail popup left open), then the mailbox and the lobby's badge refresh.
void ShowPurchaseMail(const MAIL_DATA& mail);

}  // namespace store
