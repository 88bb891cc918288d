#pragma once
// A process-wide list of listeners of one signature: added and removed by the id Add returns,
// safe to change from any thread and from inside a listener while the list is being called (a
// call works on a snapshot; a listener removed during a call is not called after its removal).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

template <typename... Args>
class IAPListeners {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = uint64_t;

  Id Add(Listener listener) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Entries.push_back(std::make_shared<Entry>(Entry{m_Next, std::move(listener)}));
    return m_Next++;
  }
  void Remove(Id id) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (auto& e : m_Entries)
      if (e->id == id) e->removed = true;
    std::erase_if(m_Entries, [](const auto& e) { return e->removed; });
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (auto& e : m_Entries) e->removed = true;
    m_Entries.clear();
  }
  size_t Count() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Entries.size();
  }
  void Call(Args... args) {
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      snapshot = m_Entries;
    }
    for (auto& e : snapshot) {
      bool removed;
      {
        std::lock_guard<std::mutex> lock(m_Mutex);
        removed = e->removed;
      }
      if (!removed) e->listener(args...);
    }
  }

 private:
  struct Entry {
    Id id;
    Listener listener;
    bool removed = false;
  };
  mutable std::mutex m_Mutex;
  std::vector<std::shared_ptr<Entry>> m_Entries;
  Id m_Next = 1;
};
