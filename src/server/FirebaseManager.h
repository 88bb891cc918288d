#pragma once
// The backend manager. Start-up asks it to check the backend platform's dependencies; the
// answer arrives on a worker thread and is handed to the main thread: the manager notices it
// in its next frame and calls the answer handler there.
#include <atomic>
#include <functional>
#include <memory>

#include "frame/SingletonSceneObject.h"

class FirebaseManager : public Tirvex::SingletonSceneObject<FirebaseManager> {
 public:
  void Initialization() override { m_Initialized = true; }
  bool IsInitialized() const { return m_Initialized; }

  // `handler` runs on the main thread with whether the platform is usable.
  void CheckAndFixDependenciesAsync(std::function<void(bool)> handler);
  void Update(const platform::FrameTime& time) override;

 private:
  enum : int { kPending = 0, kAvailable = 1, kUnavailable = 2, kIdle = 3 };
  std::function<void(bool)> m_DependencyHandler;
  // Shared with the worker, which may answer after this manager is gone.
  std::shared_ptr<std::atomic<int>> m_DependencyAnswer = std::make_shared<std::atomic<int>>(kIdle);
  bool m_Initialized = false;
};
