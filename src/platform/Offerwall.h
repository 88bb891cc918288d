#pragma once
// An offerwall service with a virtual-currency balance the player earns by completing offers.
#include <functional>
#include <string>

namespace platform {

class Offerwall {
 public:
  virtual ~Offerwall() = default;
  virtual void Connect(const std::string& sdkKey, const std::string& userId,
                       std::function<void(bool ok)> done) = 0;
  virtual bool IsConnected() const = 0;
  virtual void ShowPlacement(const std::string& placement, std::function<void(bool shown)> done) = 0;
  // Reads the balance earned so far; Spend takes it off once it has been credited.
  virtual void GetBalance(std::function<void(bool ok, int amount)> done) = 0;
  virtual void Spend(int amount, std::function<void(bool ok)> done) = 0;
};

}  // namespace platform
