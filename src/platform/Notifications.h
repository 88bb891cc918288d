#pragma once
// The device's local notifications and the permission to post them.
//
// A notification carries an id chosen by the game; scheduling an id again replaces the earlier
// one. It falls due `delaySeconds` after it was scheduled, by the device's clock, and is then
// delivered: shown by the desktop session's notification service where there is one, and kept
// as delivered until it is cancelled. Poll delivers what is due; the game calls it once a frame,
// so a notification shows while the application runs in the background (the phone's system
// would show it even with the application closed).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class NotificationPermission { Granted, Denied, DeniedAndDontAskAgain };

struct LocalNotification {
  int id = 0;
  std::string title;
  std::string text;
  int64_t fireAtMs = 0;  // device clock, milliseconds since 1970 (UTC)
  bool delivered = false;
};

class Notifications {
 public:
  virtual ~Notifications() = default;
  // Sets up the channel the notifications are posted on.
  virtual void Initialize(const std::string& channelId, const std::string& channelName,
                          const std::string& description) = 0;
  virtual bool HasPermission() const = 0;
  // Asks for the permission; `done` runs once, on the main thread.
  virtual void RequestPermission(std::function<void(NotificationPermission)> done) = 0;
  virtual void Schedule(int id, const std::string& title, const std::string& text,
                        int64_t delaySeconds) = 0;
  // Removes the notification with that id, scheduled or delivered (shown ones close).
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  // Delivers every notification that is due.
  virtual void Poll() = 0;
  // The scheduled and delivered notifications, in scheduling order.
  virtual std::vector<LocalNotification> List() const = 0;
};

// The service the game uses: the one installed with SetNotificationService, else a sandbox that
// only records (platform/sandbox/SandboxNotifications.h), made on first use.
Notifications& NotificationService();
// Installs `service` (null: the standard one again); the caller keeps it alive while installed.
void SetNotificationService(Notifications* service);

}  // namespace platform
