#pragma once
// The store operations of "onUpdateUserData": a store purchase (BuyPurchaseInApp), a purchase
// with rubies (BuyPurchase), a chapter bought in the store (BuyDLC), a costume (BuyCloths),
// wearing an accessory, and a subscription's daily reward (ObtainDailyReward).
//
// A store purchase carries the store's signed receipt ("RECEIPT": {"DATA": <receipt text>,
// "SIGNATURE": <Base64>}); its signature must hold under the configured public key and name
// the product and transaction the change claims. A transaction id is granted once across all
// players: the same player sending it again is answered without a second grant, another
// player's is refused. The shop row's lifetime and daily limits hold against the purchases
// the record already lists, and the delivery mail is the server's own, built from its shop
// table: a mail whose reward is not the row's is refused. Each check throws Refusal.
#include <optional>
#include <string>

#include "ChangeValidator.h"

namespace backend {

void CheckStorePurchase(const Json& packet, const ChangeContext& context, ValidatedChange& out);
void CheckRubyPurchase(const Json& packet, const ChangeContext& context, ValidatedChange& out);
void CheckPurchaseDLC(const Json& packet, const ChangeContext& context, ValidatedChange& out);
void CheckBuyCostume(const Json& packet, const ChangeContext& context, ValidatedChange& out);
void CheckEquipAcc(const Json& packet, const ChangeContext& context, ValidatedChange& out);
void CheckDailyReward(const Json& packet, const ChangeContext& context, ValidatedChange& out);
// The follow or like reward: once, the items of the shop row of that pay way.
void CheckSNSReward(const Json& packet, const ChangeContext& context, ValidatedChange& out);

// Applies the store parts of a validated change: "PURCHASE" joins the purchases by product,
// the server's mail joins the mailbox, "DAILY_REWARD" merges with its times as numbers.
// Returns false for a key that is not one of them.
bool ApplyStoreKey(const std::string& key, const Json& value, const ValidatedChange& change,
                   Json& record);

}  // namespace backend
