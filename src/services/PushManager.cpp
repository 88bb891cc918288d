/*
 * Schedules the hallway notification when the game loses focus and cancels the local notifications
 * when it returns. It also runs the request for the permission to post, holding one callback for
 * each possible answer until the service replies. Initialization comes first: until then focus
 * changes and updates do nothing.
 */
#include "services/PushManager.h"

#include "localization/TextManager.h"
#include "platform/Device.h"
#include "platform/Notifications.h"
#include "services/MobileNotificationManager.h"

namespace {
PushManager::QuestQuery& Query() {
  static PushManager::QuestQuery query;
  return query;
}
}  // namespace

void PushManager::SetQuestQuery(QuestQuery query) {
  Query() = std::move(query);
}

void PushManager::Initialization() {
  if (m_IsInitialized) return;
  // The channel is set up before anything is scheduled. The cancelling afterwards clears
  // notifications left over from an earlier run.
  MobileNotificationManager::Instance().Initialization();
  m_IsInitialized = true;
  MobileNotificationManager::Instance().CancelAllNotifiaction();
}

void PushManager::Update(const platform::FrameTime&) {
  if (m_IsInitialized) MobileNotificationManager::Instance().DeliverDue();
}

void PushManager::OnApplicationFocus(bool focused) {
  if (focused)
    UnregistAll();
  else
    RegistAll();
}

void PushManager::RegistAll() {
  // The query is empty until the composition sets it, and calling an empty std::function would
  // throw.
  if (!m_IsInitialized || !Query()) return;
  const std::optional<int64_t> remaining = Query()();
  // With 90 seconds left the notification is scheduled 90 seconds ahead; with 0 left or no value,
  // nothing is scheduled.
  if (remaining && *remaining > 0)
    AddPush(kTEXT_HALLWAY_TITLE, kTEXT_HALLWAY_CONTENT, kLOCAL_PUSH_ID::Hallway, *remaining);
}

void PushManager::UnregistAll() {
  if (m_IsInitialized) MobileNotificationManager::Instance().CancelAllNotifiaction();
}

void PushManager::AddPush(int titleCode, int contentCode, kLOCAL_PUSH_ID type, int64_t seconds) {
  if (seconds <= 0) return;
  auto& texts = TextManager::Instance();
  // The texts are looked up now, so the notification keeps the wording of the moment it was
  // scheduled.
  MobileNotificationManager::Instance().ScheduleNotitication(texts.GetBundleText(titleCode),
                                                             texts.GetBundleText(contentCode),
                                                             static_cast<int>(type), seconds);
}

bool PushManager::IsMustRequestPushPermission() const {
  return platform::Device::Instance().SdkLevel() >= kMUST_REQUEST_PUSH_PERMISSION_API_LEVEL;
}

void PushManager::RequestPushPermissionAndroid(Action granted, Action denied,
                                               Action deniedAndDontAskAgain) {
  // On API level 32 the first test already holds, so `granted` runs without a question. On level
  // 33 the question is skipped only when the permission has been given.
  if (!IsMustRequestPushPermission() || platform::NotificationService().HasPermission()) {
    if (granted) granted();
    return;
  }
  // Stored before the request, because the answer handler reads the members and might be run from
  // within the call.
  m_RequestPushPermissionGrantedCallback = std::move(granted);
  m_RequestPushPermissionDeniedCallback = std::move(denied);
  m_RequestPushPermissionDeniedAndDontAskAgainCallback = std::move(deniedAndDontAskAgain);
  platform::NotificationService().RequestPermission(
      [this](platform::NotificationPermission answer) {
        // The chosen callback is copied out, since the members are cleared before it runs.
        Action run;
        switch (answer) {
          case platform::NotificationPermission::Granted:
            run = m_RequestPushPermissionGrantedCallback;
            break;
          case platform::NotificationPermission::Denied:
            run = m_RequestPushPermissionDeniedCallback;
            break;
          case platform::NotificationPermission::DeniedAndDontAskAgain:
            run = m_RequestPushPermissionDeniedAndDontAskAgainCallback;
            break;
        }
        // All three go: a later request must not run this one's refusal.
        ReleasePushPermissionCallback();
        // ReleasePushPermissionCallback clears only the other two, so this one is cleared here.
        m_RequestPushPermissionDeniedAndDontAskAgainCallback = nullptr;
        // Runs last, so a callback that starts another request does not have its new callbacks
        // wiped.
        if (run) run();
      });
}

void PushManager::ReleasePushPermissionCallback() {
  m_RequestPushPermissionGrantedCallback = nullptr;
  m_RequestPushPermissionDeniedCallback = nullptr;
}
