/*
 * Sends a presence report when the stored ACTIVE_DT has fallen a minute behind the presence time.
 * Update drives it: finished answers in m_Pending are delivered first, then CheckActiveTime runs
 * for each elapsed second. The backend's answer only stores a number in a shared atomic, and the
 * callback runs from a later Update. That callback clears m_IsNetworkConnect, the flag that blocks
 * a second report, and moves ACTIVE_DT forward on success.
 */
#include "server/ActiveUserTracker.h"

#include "frame/GameManager.h"
#include "platform/Host.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/sandbox/SandboxBackendPlatform.h"
#include "server/DataManager.h"
#include "server/FirebaseManager.h"
#include "server/NetworkManager.h"

int64_t ActiveUserTracker::PresenceTime() {
  int64_t stamp = NetworkManager::Instance().ServerTime();
  float tick = Tirvex::GameManager::Exists() ? Tirvex::GameManager::Instance().GetTick() : 0;
  // A tick of 2.5 seconds adds 2500 ms.
  return stamp + static_cast<int64_t>(static_cast<double>(tick) * 1000.0);
}

void ActiveUserTracker::Update(const platform::FrameTime& time) {
  // Answers first, so a report that just failed is retried by this frame's check.
  for (size_t i = 0; i < m_Pending.size();) {
    int state = m_Pending[i].state->load(std::memory_order_acquire);
    if (state == 0) {
      ++i;
      continue;
    }
    // The entry leaves the list before its callback runs, because a callback may start a request
    // and so grow m_Pending.
    auto callback = std::move(m_Pending[i].callback);
    m_Pending.erase(m_Pending.begin() + static_cast<std::ptrdiff_t>(i));
    if (callback) callback(state == 2);
  }
  m_Tick += time.deltaTime;
  // A frame of 2.5 s runs two checks and carries 0.5 s over.
  while (m_Tick >= 1.f) {
    m_Tick -= 1.f;
    CheckActiveTime();
  }
}

void ActiveUserTracker::DisposeObject() {
  // Dropping the entries drops the callbacks that hold this object; a late answer writes only to
  // its shared state.
  m_Pending.clear();
  m_IsNetworkConnect = false;
  Tirvex::SingletonSceneObject<ActiveUserTracker>::DisposeObject();
}

void ActiveUserTracker::CheckActiveTime() {
  if (m_IsNetworkConnect) return;
  DataManager& data = DataManager::Instance();
  if (data.m_ServerData.DT == 0 || !data.m_ServerData.ACTIVE_USER_TACKING) return;
  // The record's session stamp is set by every fetch: without it no record is held.
  if (data.m_GameData.DT == 0 || FirebaseManager::Instance().UserId().empty()) return;
  int64_t now = m_Clock ? m_Clock() : PresenceTime();
  // A gap of 59999 ms stays silent, 60000 ms reports.
  if (now - data.m_GameData.ACTIVE_DT > kREPORT_AFTER_MS - 1) ReqUpdateUserData(now);
}

void ActiveUserTracker::ReqUpdateUserData(int64_t dt) {
  m_IsNetworkConnect = true;
  Dictionary dic = {{"UUID", FirebaseManager::Instance().UserId()}, {"PACKET", std::to_string(dt)}};
  RequestFunction("onUpdateActiveDT", dic, [this, dt](bool isError) {
    m_IsNetworkConnect = false;
    if (!isError) DataManager::Instance().m_GameData.ACTIVE_DT = dt;
  });
}

void ActiveUserTracker::RequestFunction(const std::string& function, std::optional<Dictionary> dic,
                                        std::function<void(bool)> callback) {
  platform::Json data;
  if (dic) {
    data = platform::Json::object();
    for (auto& [key, value] : *dic) data[key] = value;
  }
  auto state = std::make_shared<std::atomic<int>>(0);
  m_Pending.push_back({state, std::move(callback)});
  platform::Backend().CallFunction(
      function, data.dump(), [state, function](const platform::CallResult& r) {
        bool failed = !r.ok || r.text.empty();
        if (failed) platform::LogWarning("presence: " + function + " failed: " + r.error);
        // The release store pairs with the acquire load in Update.
        state->store(failed ? 2 : 1, std::memory_order_release);
      });
}
