#pragma once
// The single bridge between the game and the app store (platform::StoreService()): builds the
// catalogue from the shop table, starts purchases, receives the store's answers, hands each
// newly delivered purchase to the server logic with an action that finishes it, and keeps the
// player's purchases per product, from which the shop enforces its limits. It never talks to
// the game server and shows nothing but the busy indicator (its OnConnect list).
//
// A purchase is answered pending and confirmed only by the action the server logic runs after
// the server granted it: a grant that fails leaves the purchase with the store, which delivers
// it again at the next start. A delivered transaction the record already holds is confirmed
// without a second grant, and never starts a purchase the player did not ask for. A failed
// initialization is tried again after 1, 2, 4, 8 and 16 seconds, then no more.
//
// The purchase record is also the player record's receipts (DataManager's PurchaseReceiptRecord):
// cleared and refilled from "PURCHASE" at every sign-in. Purchase times are on the client clock.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/records/ProductData.h"
#include "frame/SingletonSceneObject.h"
#include "platform/Store.h"
#include "server/DataManager.h"
#include "store/IAPListeners.h"

struct IAPData {
  int64_t DT = 0;
  std::string TransactionID;
};

class IAPManager : public Tirvex::SingletonSceneObject<IAPManager>,
                   public platform::StoreListener,
                   public PurchaseReceiptRecord {
 public:
  using Action = std::function<void()>;
  // --- listeners (process-wide)
  static IAPListeners<bool, int>& OnPurchaseReady();
  // productId, transactionId, purchase time (ms), the receipt, confirm.
  static IAPListeners<const std::string&, const std::string&, int64_t,
                      const platform::StoreReceipt&, Action>&
  OnPurchaseComplete();
  static IAPListeners<int>& OnPurchaseFailure();
  static IAPListeners<const platform::StoreProduct&>& OnRevenue();

  static constexpr int kMAX_INIT_RETRIES = 5;

  // --- life cycle
  void DisposeObject() override;

  // --- the store
  // Nothing unless an OnPurchaseReady and an OnPurchaseComplete listener exist.
  void InitProductIds(const std::vector<ProductData>& products);
  // After a failed initialization: the same catalogue again after a delay that doubles each
  // time; false (and nothing scheduled) once the retries are spent.
  bool RetryInitialization();
  bool IsInitialized() const { return m_Initialized; }
  void ReqPurchase(const std::string& productId);
  void ReqPurchase(int32_t productId) { ReqPurchase(std::to_string(productId)); }
  void ExecuteConnectedCallback(bool working);

  // --- the purchase record
  void AddReceipt(const std::string& productId, const std::vector<IAPData>& list);
  void AddReceipt(const std::string& productId, const IAPData& data);
  void AddReceipt(const std::string& productId, const std::string& transactionId, int64_t dt);
  bool HasReceipt(const std::string& productId, const std::string& transactionId) const;
  void Clear() override;
  // Whether one more purchase is allowed: the lifetime limit first (the daily one is then not
  // consulted), else the daily limit by calendar date of the client clock.
  bool IsValidProduct(int32_t productId, int32_t maxPurchase, int32_t dailyMaxPurchase,
                      int64_t dt) const;
  bool IsValidProduct(const std::string& productId, int32_t maxPurchase, int32_t dailyMaxPurchase,
                      int64_t dt) const;
  int32_t GetPurchasedCount() const;
  int32_t GetPurchasedCount(int32_t productId) const;
  int32_t GetPurchasedCount(const std::string& productId) const;
  std::vector<std::string> GetPurchasedID() const;
  const std::map<std::string, std::vector<IAPData>>& GetPurchasedDatas() const {
    return m_PurcaseReceipt;
  }
  std::string GetProductPriceString(const std::string& productId) const;
  std::string GetProductPriceString(int32_t productId) const {
    return GetProductPriceString(std::to_string(productId));
  }
  std::optional<platform::StoreProductMetadata> GetProductMetaData(const std::string& id) const;
  const platform::StoreProduct* GetProduct(const std::string& productId) const;

  // --- PurchaseReceiptRecord (the record reader)
  void Add(const std::string& productId, int64_t purchaseTime,
           const std::string& transactionId) override {
    AddReceipt(productId, transactionId, purchaseTime);
  }
  std::vector<int64_t> PurchaseTimes(const std::string& productId) const override;

  // --- platform::StoreListener
  void OnInitialized() override;
  void OnInitializeFailed(platform::StoreInitFailure reason, const std::string& message) override;
  platform::StoreAnswer ProcessPurchase(const platform::StoreProduct& product) override;
  void OnPurchaseFailed(const platform::StoreProduct& product,
                        platform::StorePurchaseFailure reason) override;
  void OnDeferredPurchase(const platform::StoreProduct& product) override;

 private:
  platform::StoreAnswer ConfirmPurchase(const platform::StoreProduct& product,
                                        const std::vector<platform::StoreReceiptEntry>& entries);

  platform::Store* m_Controller = nullptr;  // once initialized
  bool m_Initialized = false;
  std::map<std::string, std::vector<IAPData>> m_PurcaseReceipt;
  std::optional<platform::StoreInitFailure> m_InitializationFailureReason;
  std::vector<ProductData> m_Catalogue;
  int m_InitAttempts = 0;
  // Delayed retries and confirm actions reach the manager only while it lives.
  std::shared_ptr<IAPManager*> m_Self = std::make_shared<IAPManager*>(this);
};
