/*
 * Runs store purchases from catalogue to record. InitProductIds registers the products,
 * ReqPurchase starts a purchase, and the store answers through ProcessPurchase, which passes a
 * paid delivery to ConfirmPurchase. That hands the OnPurchaseComplete listeners an action, and
 * running it records the transaction and confirms it with the store. The same record recognises
 * repeated deliveries and decides the purchase limits.
 */
#include "store/IAPManager.h"

#include "content/UtilManager.h"
#include "frame/ConnectionListeners.h"
#include "frame/DateTime.h"
#include "frame/Engine.h"
#include "platform/Host.h"
#include "platform/Log.h"

using platform::StoreAnswer;

// This list and the three below are function-local statics, built at first use and independent of
// any manager: listeners can register before one exists, and stay registered after it goes unless
// they are cleared.
IAPListeners<bool, int>& IAPManager::OnPurchaseReady() {
  static IAPListeners<bool, int> list;
  return list;
}

IAPListeners<const std::string&, const std::string&, int64_t, const platform::StoreReceipt&,
             IAPManager::Action>&
IAPManager::OnPurchaseComplete() {
  static IAPListeners<const std::string&, const std::string&, int64_t,
                      const platform::StoreReceipt&, Action>
      list;
  return list;
}

IAPListeners<int>& IAPManager::OnPurchaseFailure() {
  static IAPListeners<int> list;
  return list;
}

IAPListeners<const platform::StoreProduct&>& IAPManager::OnRevenue() {
  static IAPListeners<const platform::StoreProduct&> list;
  return list;
}

void IAPManager::DisposeObject() {
  // The purchase-ready and revenue listeners stay (they are registered once per process), and
  // so do the busy indicator's (it registers with every start).
  OnPurchaseComplete().Clear();
  OnPurchaseFailure().Clear();
  if (m_Controller) m_Controller->Detach();
  platform::StoreService().Detach();
  // Retries and confirm actions still waiting hold a weak pointer to m_Self and test the pointer
  // inside it. Setting that to null stops them even while the object's memory still exists.
  m_PurcaseReceipt.clear();
  *m_Self = nullptr;
  Tirvex::SingletonSceneObject<IAPManager>::DisposeObject();
}

void IAPManager::ExecuteConnectedCallback(bool working) {
  auto& list = Tirvex::ConnectionSources().IAPManager;
  if (list.Count() > 0) list.Call(working);
}

// Returns before the busy indicator goes up when a listener is missing, as no answer would then
// come to take it down. The catalogue is kept for RetryInitialization, which passes the same
// vector back in.
void IAPManager::InitProductIds(const std::vector<ProductData>& products) {
  if (OnPurchaseReady().Count() == 0 || OnPurchaseComplete().Count() == 0) return;
  m_Catalogue = products;
  ExecuteConnectedCallback(true);
  std::vector<std::string> ids;
  for (const ProductData& p : products) ids.push_back(p.AOS_ID);
  platform::StoreService().Initialize(ids, this);
}

bool IAPManager::RetryInitialization() {
  if (m_Initialized || m_InitAttempts >= kMAX_INIT_RETRIES) return false;
  // The delay is 1 shifted by the attempts so far: 0 gives 1 second, 4 gives 16, and the sixth
  // call returns false above. OnInitialized sets the count back to 0.
  const double delay = double(1 << m_InitAttempts);
  ++m_InitAttempts;
  std::weak_ptr<IAPManager*> self = m_Self;
  auto retry = [self] {
    if (auto alive = self.lock(); alive && *alive) (*alive)->InitProductIds((*alive)->m_Catalogue);
  };
  // Without a host there is nothing to run the delay, so the retry happens at once, inside this
  // call.
  if (Tirvex::HasHost()) {
    Tirvex::Host().Invoke(delay, retry);
  } else {
    retry();
  }
  return true;
}

// The controller is set before the listeners run, so they can already look up products and prices.
// The first argument they get means failure: false with code 0 here, true with the reason in
// OnInitializeFailed.
void IAPManager::OnInitialized() {
  m_Controller = &platform::StoreService();
  m_Initialized = true;
  m_InitAttempts = 0;
  ExecuteConnectedCallback(false);
  OnPurchaseReady().Call(false, 0);
}

// Only reports the failure; a new attempt needs a separate call to RetryInitialization.
void IAPManager::OnInitializeFailed(platform::StoreInitFailure reason, const std::string& message) {
  m_InitializationFailureReason = reason;
  if (!message.empty()) platform::LogError("store: " + message);
  ExecuteConnectedCallback(false);
  OnPurchaseReady().Call(true, static_cast<int>(reason));
}

// Before initialization, or for a product the store does not know, this returns silently: no busy
// indicator and no OnPurchaseFailure call.
void IAPManager::ReqPurchase(const std::string& productId) {
  if (!m_Controller || !m_Controller->Product(productId)) return;
  const platform::StoreProduct* product = m_Controller->Product(productId);
  if (!product->transactionId.empty()) {
    // The store delivers the purchase it holds again.
    m_Controller->InitiatePurchase(productId, "");
    return;
  }
  ExecuteConnectedCallback(true);
  m_Controller->InitiatePurchase(productId, Tirvex::UtilManager::Instance().GetNewGuid());
}

// Complete lets the store finish the purchase, while Pending keeps it there for a later delivery.
// One deferred entry holds back the whole delivery, even when it belongs to another product.
StoreAnswer IAPManager::ProcessPurchase(const platform::StoreProduct& product) {
  ExecuteConnectedCallback(false);
  if (!product.receipt) return StoreAnswer::Pending;
  auto entries = platform::Store::ReadReceipt(*product.receipt);
  for (const auto& e : entries) {
    // Nothing is granted until it is paid; the store delivers it again then.
    if (e.state == platform::StoreReceiptEntry::kSTATE::Deferred) return StoreAnswer::Pending;
  }
  return ConfirmPurchase(product, entries);
}

StoreAnswer IAPManager::ConfirmPurchase(const platform::StoreProduct& product,
                                        const std::vector<platform::StoreReceiptEntry>& entries) {
  std::string transactionId;
  int64_t purchaseTime = 0;
  // If several entries match the product, the last one supplies both the transaction id and the
  // time.
  for (const auto& e : entries) {
    // Only the delivered product's entry counts: another product's new entry grants nothing here.
    if (e.productId != product.id) continue;
    transactionId = e.transactionId;
    purchaseTime = e.purchaseDateMs;
  }
  if (transactionId.empty()) {
    // A delivery without a transaction cannot be granted; it stays with the store.
    platform::LogError("store: a purchase of " + product.id + " came without a transaction id");
    return StoreAnswer::Pending;
  }
  if (HasReceipt(product.id, transactionId)) {
    // Granted before (its confirmation was lost): consumed now, and nothing more.
    return StoreAnswer::Complete;
  }
  // With nobody to grant the purchase it must stay with the store; completing it here would use it
  // up with nothing given.
  if (OnPurchaseComplete().Count() == 0) return StoreAnswer::Pending;
  std::weak_ptr<IAPManager*> self = m_Self;
  const std::string productId = product.id;
  // The action may run long after this call, so it captures copies of the values and not the
  // product reference. It should run once per purchase: a second run would report the revenue
  // again, although AddReceipt drops the repeated transaction.
  Action confirm = [self, productId, transactionId, purchaseTime] {
    auto alive = self.lock();
    if (!alive || !*alive) return;
    IAPManager& m = **alive;
    if (const platform::StoreProduct* p = m.GetProduct(productId)) OnRevenue().Call(*p);
    // The record comes before the store's confirmation: if that confirmation is lost, the next
    // delivery is found by HasReceipt and completed without a second grant.
    m.AddReceipt(productId, transactionId, purchaseTime);
    if (m.m_Controller) m.m_Controller->ConfirmPendingPurchase(productId);
  };
  OnPurchaseComplete().Call(productId, transactionId, purchaseTime, *product.receipt, confirm);
  return StoreAnswer::Pending;
}

// The listeners receive only the reason code, not which product failed.
void IAPManager::OnPurchaseFailed(const platform::StoreProduct&,
                                  platform::StorePurchaseFailure reason) {
  ExecuteConnectedCallback(false);
  OnPurchaseFailure().Call(static_cast<int>(reason));
}

// A deferred purchase is not a failure, so only the busy indicator comes down; the grant waits for
// a later ProcessPurchase.
void IAPManager::OnDeferredPurchase(const platform::StoreProduct&) {
  ExecuteConnectedCallback(false);
}

// --- the purchase record

void IAPManager::AddReceipt(const std::string& productId, const std::vector<IAPData>& list) {
  for (const IAPData& data : list) AddReceipt(productId, data);
}

// A transaction id already listed for the product is ignored, so repeats do not count towards the
// limits. Entries without an id cannot be compared and are always appended. Each key in the map
// therefore has at least one purchase.
void IAPManager::AddReceipt(const std::string& productId, const IAPData& data) {
  auto& list = m_PurcaseReceipt[productId];
  if (!data.TransactionID.empty()) {
    for (const IAPData& e : list)
      if (e.TransactionID == data.TransactionID) return;
  }
  list.push_back(data);
}

void IAPManager::AddReceipt(const std::string& productId, const std::string& transactionId,
                            int64_t dt) {
  AddReceipt(productId, IAPData{dt, transactionId});
}

bool IAPManager::HasReceipt(const std::string& productId, const std::string& transactionId) const {
  auto it = m_PurcaseReceipt.find(productId);
  if (it == m_PurcaseReceipt.end()) return false;
  for (const IAPData& e : it->second)
    if (e.TransactionID == transactionId) return true;
  return false;
}

void IAPManager::Clear() {
  m_PurcaseReceipt.clear();
}

bool IAPManager::IsValidProduct(int32_t productId, int32_t maxPurchase, int32_t dailyMaxPurchase,
                                int64_t dt) const {
  return IsValidProduct(std::to_string(productId), maxPurchase, dailyMaxPurchase, dt);
}

// A limit of 0 means no limit. With a lifetime limit of 1 and one recorded purchase, 1 < 1 refuses
// the next; with only a daily limit of 2 and one purchase today, 1 < 2 allows it. The time passed
// in must be on the same clock as the recorded ones, or the dates do not match.
bool IAPManager::IsValidProduct(const std::string& productId, int32_t maxPurchase,
                                int32_t dailyMaxPurchase, int64_t dt) const {
  if (maxPurchase == 0 && dailyMaxPurchase == 0) return true;
  auto it = m_PurcaseReceipt.find(productId);
  if (it == m_PurcaseReceipt.end()) return true;
  if (maxPurchase != 0) return int32_t(it->second.size()) < maxPurchase;
  // By calendar date (a day of another month is another day).
  const auto day = Tirvex::DateTime::FromReading(dt).Date();
  int32_t today = 0;
  for (const IAPData& e : it->second)
    if (Tirvex::DateTime::FromReading(e.DT).Date() == day) ++today;
  return today < dailyMaxPurchase;
}

int32_t IAPManager::GetPurchasedCount() const {
  int32_t n = 0;
  for (const auto& [id, list] : m_PurcaseReceipt) n += int32_t(list.size());
  return n;
}

int32_t IAPManager::GetPurchasedCount(int32_t productId) const {
  return GetPurchasedCount(std::to_string(productId));
}

int32_t IAPManager::GetPurchasedCount(const std::string& productId) const {
  auto it = m_PurcaseReceipt.find(productId);
  return it == m_PurcaseReceipt.end() ? 0 : int32_t(it->second.size());
}

// The ids come in the map's text order, so "10" stands before "9".
std::vector<std::string> IAPManager::GetPurchasedID() const {
  std::vector<std::string> ids;
  for (const auto& [id, list] : m_PurcaseReceipt) ids.push_back(id);
  return ids;
}

std::vector<int64_t> IAPManager::PurchaseTimes(const std::string& productId) const {
  std::vector<int64_t> times;
  auto it = m_PurcaseReceipt.find(productId);
  if (it != m_PurcaseReceipt.end())
    for (const IAPData& e : it->second) times.push_back(e.DT);
  return times;
}

// Null before initialization as well as for an unknown product, so callers must check. The product
// belongs to the store and must not be deleted.
const platform::StoreProduct* IAPManager::GetProduct(const std::string& productId) const {
  return m_Controller ? m_Controller->Product(productId) : nullptr;
}

std::optional<platform::StoreProductMetadata> IAPManager::GetProductMetaData(
    const std::string& productId) const {
  const platform::StoreProduct* p = GetProduct(productId);
  if (!p) return std::nullopt;
  return p->metadata;
}

std::string IAPManager::GetProductPriceString(const std::string& productId) const {
  const platform::StoreProduct* p = GetProduct(productId);
  return p ? p->metadata.localizedPriceString : std::string();
}
