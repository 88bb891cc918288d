#pragma once
// Notifications to the player. The one local notification is the hallway's: when the game
// loses focus while a quest runs (and the player wants notifications), it is scheduled for the
// quest's end; when the game comes back, every local notification goes, shown or not. Remote
// push topics are the backend manager's (FirebaseManager::SetPushable).
//
// Start-up initialises it once per process, before the privacy consent is asked for. The
// permission to post is asked for only where the device demands it (Android 13, API level 33,
// and later); elsewhere it counts as granted at once.
#include <cstdint>
#include <functional>
#include <optional>

#include "frame/SingletonSceneObject.h"

class PushManager : public Tirvex::SingletonSceneObject<PushManager> {
 public:
  using Action = std::function<void()>;
  enum class kLOCAL_PUSH_ID { Hallway = 1000 };
  static constexpr const char* kPERMISSION_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";
  static constexpr int kMUST_REQUEST_PUSH_PERMISSION_API_LEVEL = 33;
  // Bundle texts of the hallway notification.
  static constexpr int kTEXT_HALLWAY_TITLE = 600259;
  static constexpr int kTEXT_HALLWAY_CONTENT = 600260;

  // The whole seconds until the running quest ends, when the player wants notifications and
  // a quest runs; none otherwise (also before there is a player). Set by the composition;
  // unset, nothing is scheduled.
  using QuestQuery = std::function<std::optional<int64_t>()>;
  static void SetQuestQuery(QuestQuery query);

  // --- life cycle
  void Initialization() override;
  bool IsInitialized() const { return m_IsInitialized; }
  // Shows the notifications that have fallen due (while the game runs in the background).
  void Update(const platform::FrameTime& time) override;
  // From the host, through the composition (it outlives restarts).
  void OnApplicationFocus(bool focused);

  // --- local notifications
  void RegistAll();
  void UnregistAll();
  // A notification of bundle texts, `seconds` from now; nothing for 0 or less.
  void AddPush(int titleCode, int contentCode, kLOCAL_PUSH_ID type, int64_t seconds);

  // --- the permission
  bool IsMustRequestPushPermission() const;
  // Asks when the device demands it and the permission is not granted yet, and runs the
  // callback of the answer; otherwise `granted` runs at once. Each request's callbacks are
  // forgotten once one of them has run.
  void RequestPushPermissionAndroid(Action granted, Action denied, Action deniedAndDontAskAgain);
  void ReleasePushPermissionCallback();

 private:
  Action m_RequestPushPermissionGrantedCallback;
  Action m_RequestPushPermissionDeniedCallback;
  Action m_RequestPushPermissionDeniedAndDontAskAgainCallback;
  bool m_IsInitialized = false;
};
