#pragma once
// Device local notifications and the permission to show them.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class Notifications {
 public:
  virtual ~Notifications() = default;
  virtual void RequestPermission(std::function<void(bool granted)> done) = 0;
  virtual bool HasPermission() const = 0;
  // Schedules a notification `delaySeconds` from now; returns its id.
  virtual int Schedule(const std::string& title, const std::string& body, int64_t delaySeconds) = 0;
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
};

}  // namespace platform
