#pragma once
// The local notification service of the desktop: it keeps the schedule itself and records it,
// after every change, in "local_notifications.json" of the data folder (the channel, and each
// notification's id, title, text, due time and whether it was delivered), so headless runs and
// tests can read what the game asked for. A display, when given, shows each notification as it
// falls due and closes it when it is cancelled (LibnotifyDisplay on a desktop session).
//
// The permission comes from the setting "notifications.permission": "granted" (default),
// "denied" or "denied_forever".
#include <functional>
#include <memory>

#include "platform/Notifications.h"

namespace platform {

class NotificationDisplay {
 public:
  virtual ~NotificationDisplay() = default;
  virtual void Show(int id, const std::string& title, const std::string& text) = 0;
  virtual void Close(int id) = 0;
};

class SandboxNotifications : public Notifications {
 public:
  static constexpr const char* kRECORD_FILE = "local_notifications.json";
  using Clock = std::function<int64_t()>;

  // An empty clock reads the system clock.
  explicit SandboxNotifications(Clock clock = {},
                                std::unique_ptr<NotificationDisplay> display = {});
  ~SandboxNotifications() override;

  void Initialize(const std::string& channelId, const std::string& channelName,
                  const std::string& description) override;
  bool HasPermission() const override;
  void RequestPermission(std::function<void(NotificationPermission)> done) override;
  void Schedule(int id, const std::string& title, const std::string& text,
                int64_t delaySeconds) override;
  void Cancel(int id) override;
  void CancelAll() override;
  void Poll() override;
  std::vector<LocalNotification> List() const override { return m_List; }

 private:
  int64_t Now() const;
  void Record() const;

  Clock m_Clock;
  std::unique_ptr<NotificationDisplay> m_Display;
  std::string m_Channel;
  std::vector<LocalNotification> m_List;
};

}  // namespace platform
