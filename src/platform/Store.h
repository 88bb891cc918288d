#pragma once
// The app store's in-app purchase service. Purchases complete asynchronously with a receipt,
// or fail with a reason; a purchase is consumed after the backend accepted it.
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct StoreProduct {
  std::string id;
  std::string price;  // localized price text
};

enum class PurchaseFailure { None, Canceled, Unavailable, Pending, Duplicate, Unknown };

struct PurchaseResult {
  bool ok = false;
  std::string productId, transactionId, receipt;
  PurchaseFailure failure = PurchaseFailure::None;
};

class Store {
 public:
  virtual ~Store() = default;
  virtual void Initialize(const std::vector<std::string>& productIds,
                          std::function<void(bool ok, const std::vector<StoreProduct>&)> done) = 0;
  virtual void Purchase(const std::string& productId, std::function<void(const PurchaseResult&)> done) = 0;
  virtual void Consume(const std::string& transactionId) = 0;
  virtual void Restore(std::function<void(const std::vector<PurchaseResult>&)> done) = 0;
};

}  // namespace platform
