#pragma once
// The main-thread queue: worker threads (backend answers) queue continuations here, and the
// frame runs them one at a time, one every second frame, the oldest first. A callback queued
// on an empty queue runs on the second update after it was queued.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "frame/SingletonSceneObject.h"

namespace Tirvex {

struct FBTaskEvent {
  std::shared_ptr<void> m_Task;  // the asynchronous task this answers; never read here
  std::function<void()> m_Callback;
};

class EventManager : public SingletonSceneObject<EventManager> {
 public:
  // Safe from any thread.
  void AddEvent(std::function<void()> callback, std::shared_ptr<void> task = nullptr);
  void DisposeObject() override;
  void Update(const platform::FrameTime& time) override;
  size_t Pending() const;

 private:
  mutable std::mutex m_Mutex;
  std::deque<FBTaskEvent> m_Queue;
  bool m_bCheck = false;
};

}  // namespace Tirvex
