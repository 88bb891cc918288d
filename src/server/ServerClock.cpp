/*
 * Keeps the last server stamp and derives the present from it by adding the frame tick.
 */
#include "server/ServerClock.h"

#include <cmath>

#include "frame/GameManager.h"

void ServerClock::Restart(int64_t serverTime) {
  m_ServerTime = serverTime;
  // Without this, Now would also count the seconds before the stamp arrived.
  if (Tirvex::GameManager::Exists()) Tirvex::GameManager::Instance().ClearTick();
}

int64_t ServerClock::Now() const {
  int64_t wallClock = Tirvex::DateTime::LocalFromEpoch(m_ServerTime).ReadingMilliseconds();
  double tick = Tirvex::GameManager::Exists() ? Tirvex::GameManager::Instance().GetTick() : 0.0;
  // A tick of 1.2346 seconds adds 1235.
  return wallClock + std::llround(tick * 1000.0);
}

Tirvex::DateTime ServerClock::LocalNow() const {
  return Tirvex::DateTime::FromReading(Now(), Tirvex::DateTime::kKIND::Local);
}
