#pragma once
// The backend manager. Start-up asks it to check the backend platform's dependencies; the
// answer arrives on a worker thread and is handed to the main thread: the manager notices it
// in its next frame and calls the answer handler there.
//
// It also holds what the call layer needs from the backend side: the account identifier of
// the signed-in player, the busy listeners of server work (the "FirebaseManager" connection
// list, where the busy indicator registers itself), and the handler of new push tokens.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "frame/ConnectionListeners.h"
#include "frame/SingletonSceneObject.h"

class FirebaseManager : public Tirvex::SingletonSceneObject<FirebaseManager> {
 public:
  void Initialization() override { m_Initialized = true; }
  bool IsInitialized() const { return m_Initialized; }

  // `handler` runs on the main thread with whether the platform is usable.
  void CheckAndFixDependenciesAsync(std::function<void(bool)> handler);
  void Update(const platform::FrameTime& time) override;

  // --- the account and server work
  // The signed-in account's identifier ("UUID" of every request); empty while signed out.
  std::string UserId() const;
  // Told OnConnect(true) when server work starts and OnConnect(false) when it ends.
  static Tirvex::ConnectListeners& ConnectedDB() {
    return Tirvex::ConnectionSources().FirebaseManager;
  }

  // --- push tokens (main thread)
  void SetChangedPushTokenHandler(std::function<void(const std::string&)> handler) {
    m_ChangedPushToken = std::move(handler);
  }
  void OnChangedPushToken(const std::string& token) {
    if (m_ChangedPushToken) m_ChangedPushToken(token);
  }

 private:
  enum : int { kPending = 0, kAvailable = 1, kUnavailable = 2, kIdle = 3 };
  std::function<void(bool)> m_DependencyHandler;
  std::function<void(const std::string&)> m_ChangedPushToken;
  // Shared with the worker, which may answer after this manager is gone.
  std::shared_ptr<std::atomic<int>> m_DependencyAnswer = std::make_shared<std::atomic<int>>(kIdle);
  bool m_Initialized = false;
};
