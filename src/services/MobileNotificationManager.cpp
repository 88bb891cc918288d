/*
 * Passes local notifications on to the platform's service and keeps the player's permission
 * answer. Scheduling and cancelling share the caller's integer ids.
 */
#include "services/MobileNotificationManager.h"

#include "platform/Notifications.h"

void MobileNotificationManager::Initialization() {
  auto& service = platform::NotificationService();
  service.Initialize(kCHANNEL_ID, kCHANNEL_NAME, kCHANNEL_DESCRIPTION);
  service.RequestPermission([this](platform::NotificationPermission answer) {
    // Anything but Granted counts as Denied, including a refusal with "don't ask again". Until the
    // answer arrives the status stays RequestPending, so IsEnabledNotification returns false.
    m_PermissionStatus = answer == platform::NotificationPermission::Granted
                             ? kPERMISSION_STATUS::Granted
                             : kPERMISSION_STATUS::Denied;
  });
}

void MobileNotificationManager::ScheduleNotitication(const std::string& title,
                                                     const std::string& text, int id,
                                                     int64_t seconds) {
  platform::NotificationService().Schedule(id, title, text, seconds);
}

void MobileNotificationManager::CancelNotification(int id) {
  platform::NotificationService().Cancel(id);
}

void MobileNotificationManager::CancelAllNotifiaction() {
  platform::NotificationService().CancelAll();
}

void MobileNotificationManager::DeliverDue() {
  // PushManager::Update calls this regularly once it is initialised.
  platform::NotificationService().Poll();
}
