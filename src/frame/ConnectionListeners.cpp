/*
 * Registers callbacks and tells them when work starts or ends. Each entry is shared between its
 * list and the snapshots taken by running calls, so a removal marked on the entry reaches a call
 * already under way. One mutex per list guards the entries and their flags.
 */
#include "frame/ConnectionListeners.h"

namespace Tirvex {

ConnectListeners::Id ConnectListeners::Add(Listener listener) {
  std::lock_guard lock(m_Mutex);
  auto entry = std::make_shared<Entry>();
  entry->id = m_Next++;
  entry->listener = std::move(listener);
  m_Entries.push_back(entry);
  return entry->id;
}

void ConnectListeners::Remove(Id id) {
  std::lock_guard lock(m_Mutex);
  for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
    if ((*it)->id != id) continue;
    (*it)->removed = true;
    m_Entries.erase(it);
    return;
  }
}

void ConnectListeners::Call(bool working) {
  std::vector<std::shared_ptr<Entry>> snapshot;
  {
    std::lock_guard lock(m_Mutex);
    snapshot = m_Entries;
  }
  for (auto& entry : snapshot) {
    {
      std::lock_guard lock(m_Mutex);
      // Read again for each entry, because an earlier listener in this loop may have removed a
      // later one.
      if (entry->removed) continue;
    }
    // Runs unlocked: std::mutex is not recursive, so a listener calling Add or Remove would
    // otherwise deadlock.
    if (entry->listener) entry->listener(working);
  }
}

size_t ConnectListeners::Count() const {
  std::lock_guard lock(m_Mutex);
  return m_Entries.size();
}

ConnectListeners* ConnectionSourceSet::Find(std::string_view managerName) {
  if (managerName == "FirebaseManager") return &FirebaseManager;
  if (managerName == "TapjoyManager") return &TapjoyManager;
  if (managerName == "PombleManager") return &PombleManager;
  if (managerName == "AppLovinManager") return &AppLovinManager;
  if (managerName == "IAPManager") return &IAPManager;
  if (managerName == "DownloadManager") return &DownloadManager;
  return nullptr;
}

ConnectionSourceSet& ConnectionSources() {
  static ConnectionSourceSet sources;
  return sources;
}

}  // namespace Tirvex
