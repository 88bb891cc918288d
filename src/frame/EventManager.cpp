/*
 * Passes callbacks from other threads to the frame update through a mutex-guarded queue.
 */
#include "frame/EventManager.h"

namespace Tirvex {

void EventManager::AddEvent(std::function<void()> callback, std::shared_ptr<void> task) {
  std::lock_guard lock(m_Mutex);
  m_Queue.push_back({std::move(task), std::move(callback)});
}

void EventManager::DisposeObject() {
  {
    std::lock_guard lock(m_Mutex);
    m_Queue.clear();
  }
  SingletonSceneObject<EventManager>::DisposeObject();
}

size_t EventManager::Pending() const {
  std::lock_guard lock(m_Mutex);
  return m_Queue.size();
}

void EventManager::Update(const platform::FrameTime&) {
  std::function<void()> run;
  {
    std::lock_guard lock(m_Mutex);
    if (m_Queue.empty()) return;
    // The first update that finds work only sets the flag; the next runs one callback and clears
    // it, so each callback waits through one update.
    if (!m_bCheck) {
      m_bCheck = true;
      return;
    }
    run = std::move(m_Queue.front().m_Callback);
    m_Queue.pop_front();
    m_bCheck = false;
  }
  // Outside the lock: the callback may queue more.
  if (run) run();
}

}  // namespace Tirvex
