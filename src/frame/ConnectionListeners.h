#pragma once
// Connection listeners: managers whose work keeps the busy indicator up (server calls, ads,
// offerwalls, purchases, downloads) tell their listeners OnConnect(true) when work starts and
// OnConnect(false) when it ends.
//
// A list may be changed from any thread and from inside a listener while it is being called:
// Call works on a snapshot, and a listener removed during a call is not called after its
// removal. Listeners run on the thread that calls (the managers call on the main thread).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace Tirvex {

class ConnectListeners {
 public:
  using Listener = std::function<void(bool working)>;
  using Id = uint64_t;  // 0 is never handed out

  Id Add(Listener listener);
  // Unknown ids (and 0) are ignored.
  void Remove(Id id);
  void Call(bool working);
  void OnConnect(bool working) { Call(working); }
  size_t Count() const;

 private:
  struct Entry {
    Id id;
    Listener listener;
    bool removed = false;  // guarded by m_Mutex
  };
  mutable std::mutex m_Mutex;
  std::vector<std::shared_ptr<Entry>> m_Entries;
  Id m_Next = 1;
};

// The connection lists of the managers that keep the busy indicator up, one per manager, so
// that the indicator can register before those managers exist.
struct ConnectionSourceSet {
  ConnectListeners FirebaseManager;
  ConnectListeners TapjoyManager;
  ConnectListeners PombleManager;
  ConnectListeners AppLovinManager;
  ConnectListeners IAPManager;
  // Joined only while a download runs (the busy indicator registers on request).
  ConnectListeners DownloadManager;

  // The five lists the busy indicator always listens to, in the order above.
  std::array<ConnectListeners*, 5> Resident() {
    return {&FirebaseManager, &TapjoyManager, &PombleManager, &AppLovinManager, &IAPManager};
  }
  // A list by its manager's name ("FirebaseManager", ..., "DownloadManager"), or null.
  ConnectListeners* Find(std::string_view managerName);
};

ConnectionSourceSet& ConnectionSources();

}  // namespace Tirvex
