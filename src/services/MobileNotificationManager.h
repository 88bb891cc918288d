#pragma once
// The device's local notifications (platform::NotificationService): the game's channel, the
// permission to post, and scheduling and cancelling notifications by id.
#include <cstdint>
#include <string>

#include "frame/SingletonObject.h"

class MobileNotificationManager : public Tirvex::SingletonObject<MobileNotificationManager> {
 public:
  enum class kPERMISSION_STATUS { RequestPending = 0, Granted = 1, Denied = 2 };
  static constexpr const char* kCHANNEL_ID = "default";
  static constexpr const char* kCHANNEL_NAME = "Notifications";
  static constexpr const char* kCHANNEL_DESCRIPTION = "Main notifications";

  kPERMISSION_STATUS m_PermissionStatus = kPERMISSION_STATUS::RequestPending;

  // Sets the channel up, then asks for the permission and keeps the answer.
  void Initialization();
  bool IsEnabledNotification() const { return m_PermissionStatus == kPERMISSION_STATUS::Granted; }
  // One notification, `seconds` from now on the device's clock.
  void ScheduleNotitication(const std::string& title, const std::string& text, int id,
                            int64_t seconds);
  void CancelNotification(int id);
  void CancelAllNotifiaction();
  // Shows what has fallen due.
  void DeliverDue();
};
