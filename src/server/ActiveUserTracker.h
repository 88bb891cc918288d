#pragma once
// Reports the player's presence to the backend: once a second it compares the presence time
// with the record's ACTIVE_DT and, when the player has been seen for a minute since
// (60000 ms or more), sends "onUpdateActiveDT". The presence time is true UTC, unlike the
// client clock: the server configuration's stamp plus the frame tick, with no time-zone
// offset. It reports only while the server configuration switches tracking on and a player
// record is held, one report at a time, without the busy indicator; a failed report is
// retried by the next check. A restart disposes it so it starts fresh.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/SingletonSceneObject.h"

class ActiveUserTracker : public Tirvex::SingletonSceneObject<ActiveUserTracker> {
 public:
  using Dictionary = std::vector<std::pair<std::string, std::string>>;
  static constexpr int64_t kREPORT_AFTER_MS = 60000;

  // Seconds since the last check.
  float m_Tick = 0;
  // A report is in flight.
  bool m_IsNetworkConnect = false;

  void Update(const platform::FrameTime& time) override;
  void DisposeObject() override;
  void CheckActiveTime();
  void ReqUpdateUserData(int64_t dt);
  // A remote call without the busy indicator; callback(isError) in a later frame.
  void RequestFunction(const std::string& function, std::optional<Dictionary> dic,
                       std::function<void(bool isError)> callback);

  // True UTC milliseconds: the server's stamp plus the frame tick.
  static int64_t PresenceTime();
  // Replaces the presence clock (tools and tests); empty restores PresenceTime.
  void SetClock(std::function<int64_t()> clock) { m_Clock = std::move(clock); }

 private:
  struct Pending {
    std::shared_ptr<std::atomic<int>> state;  // 0 waiting, 1 done, 2 failed
    std::function<void(bool)> callback;
  };
  std::function<int64_t()> m_Clock;
  std::vector<Pending> m_Pending;
};
