#pragma once
// A stand-in app store that needs no account and behaves like a billing service: it answers
// on a delay, gives every product store metadata (a localized price text, the decimal price
// and the currency), signs a receipt for each purchase with the key pair's private key
// (Ed25519, libcrypto), and keeps every purchase the game has not confirmed in a file of the
// data folder, delivering it again at the next initialization.
//
// What happens is chosen by the settings section "store.sandbox":
//   "initialize": "success" (default) | "unavailable" | "noProducts" | "appNotKnown"
//   "purchase":   "success" (default) | "cancel" | "declined" | "deferred" (the payment is
//                 deferred, then completes after "deferredSeconds")
//   "answerSeconds": 0.3, "deferredSeconds": 2,
//   "currency": "USD", "prices": {"<product id>": 4.99, ...}, "defaultPrice": 0.99,
//   "privateKey": "<PEM of the Ed25519 private key>" (the backend holds the public key),
//   "pendingFile": "sandbox-store.json" (in the data folder)
// Delays run on the scheduler the composition installs (the host's delayed calls); without
// one, answers wait for Advance.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Store.h"

namespace platform {

struct SandboxStoreOptions {
  std::string initialize = "success";
  std::string purchase = "success";
  double answerSeconds = 0.3;
  double deferredSeconds = 2;
  std::string currency = "USD";
  std::map<std::string, double> prices;
  double defaultPrice = 0.99;
  std::string privateKey;
  std::string pendingFile = "sandbox-store.json";
  static SandboxStoreOptions FromSettings();
};

class SandboxStore : public Store {
 public:
  using Scheduler = std::function<void(double delaySeconds, std::function<void()> fn)>;
  explicit SandboxStore(SandboxStoreOptions options = SandboxStoreOptions::FromSettings());
  ~SandboxStore() override;

  void Initialize(const std::vector<std::string>& productIds, StoreListener* listener) override;
  const StoreProduct* Product(const std::string& productId) const override;
  void InitiatePurchase(const std::string& productId, const std::string& payload) override;
  void ConfirmPendingPurchase(const std::string& productId) override;
  void Detach() override;

  void SetScheduler(Scheduler scheduler) { m_Scheduler = std::move(scheduler); }
  // Without a scheduler: runs the answers due within `seconds` from now.
  void Advance(double seconds);
  SandboxStoreOptions& Options() { return m_Options; }
  // The purchases not confirmed yet (delivered pending, or deferred), as kept in the file.
  size_t PendingCount() const { return m_Pending.size(); }

  // The price text of an amount in a currency ("$4.99", "₩5,900", "4,99 €").
  static std::string FormatPrice(double price, const std::string& currency);
  // Signs a receipt text with a PEM private key; an empty signature when the key is unusable.
  static std::string Sign(const std::string& text, const std::string& privateKeyPem);

 private:
  struct Purchase {
    std::string productId, transactionId, payload;
    int64_t purchaseTime = 0;
    StoreReceiptEntry::kSTATE state = StoreReceiptEntry::kSTATE::Purchased;
  };
  void Later(double seconds, std::function<void()> fn);
  void Deliver(const Purchase& purchase);
  void LoadPending();
  void SavePending() const;
  StoreReceipt ReceiptOf(const Purchase& purchase) const;

  SandboxStoreOptions m_Options;
  Scheduler m_Scheduler;
  StoreListener* m_Listener = nullptr;
  std::map<std::string, StoreProduct> m_Products;
  std::vector<Purchase> m_Pending;
  // Answers waiting for Advance: due time and action.
  std::vector<std::pair<double, std::function<void()>>> m_Due;
  double m_Clock = 0;
  // Answers in flight hold this; Detach and the destructor cut them off.
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace platform
