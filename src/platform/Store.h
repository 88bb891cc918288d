#pragma once
// The app store's in-app purchase service, as a billing service offers it: initialization
// with a catalogue, products with their store metadata, purchases started with an optional
// payload, answered asynchronously to a listener, and confirmation of a purchase the game
// answered pending. An unconfirmed purchase is delivered again at the next initialization.
//
// Every purchase carries a receipt: the store's signed statement of the product, transaction,
// purchase time (UTC) and state, which the backend checks with the store's public key.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct StoreProductMetadata {
  std::string localizedPriceString;  // "$4.99", "₩5,900"
  double localizedPrice = 0;         // 4.99
  std::string isoCurrencyCode;       // "USD"
};

// A receipt as the backend receives it: the text the store signed and its signature.
struct StoreReceipt {
  std::string data;       // JSON: productId, transactionId, purchaseTime, purchaseState, payload
  std::string signature;  // Base64
};

struct StoreProduct {
  std::string id;
  StoreProductMetadata metadata;
  std::string transactionId;  // the purchase delivered or waiting; empty when none
  std::optional<StoreReceipt> receipt;
};

// One entry read from a receipt.
struct StoreReceiptEntry {
  enum class kSTATE { Purchased = 0, Cancelled = 1, Refunded = 2, Deferred = 4 };
  std::string productId;
  std::string transactionId;
  int64_t purchaseDateMs = 0;  // UTC
  kSTATE state = kSTATE::Purchased;
};

enum class StoreInitFailure { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
enum class StorePurchaseFailure {
  PurchasingUnavailable = 0,
  ExistingPurchasePending = 1,
  ProductUnavailable = 2,
  SignatureInvalid = 3,
  UserCancelled = 4,
  PaymentDeclined = 5,
  DuplicateTransaction = 6,
  Unknown = 7
};
// How the game answers a delivered purchase: complete (the store consumes it) or pending (the
// store keeps it until ConfirmPendingPurchase, and delivers it again at the next start).
enum class StoreAnswer { Complete = 0, Pending = 1 };

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(StoreInitFailure reason, const std::string& message) = 0;
  virtual StoreAnswer ProcessPurchase(const StoreProduct& product) = 0;
  virtual void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) = 0;
  // The payment of a purchase is deferred (it is delivered when paid).
  virtual void OnDeferredPurchase(const StoreProduct& product) = 0;
};

class Store {
 public:
  virtual ~Store() = default;
  // Answers the listener (which must outlive the store's use) asynchronously.
  virtual void Initialize(const std::vector<std::string>& productIds, StoreListener* listener) = 0;
  // The catalogue after initialization; null for an unknown product.
  virtual const StoreProduct* Product(const std::string& productId) const = 0;
  virtual void InitiatePurchase(const std::string& productId, const std::string& payload) = 0;
  virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
  // Drops the listener: no answer reaches it afterwards.
  virtual void Detach() = 0;
  // The entries of a receipt; empty when it cannot be read.
  static std::vector<StoreReceiptEntry> ReadReceipt(const StoreReceipt& receipt);
};

// The service the game uses: the one installed with SetStoreService, else the sandbox store
// (platform/sandbox/SandboxStore.h), made on first use.
Store& StoreService();
// Installs `store` (null: the standard one again); the caller keeps it alive while installed.
void SetStoreService(Store* store);

}  // namespace platform
