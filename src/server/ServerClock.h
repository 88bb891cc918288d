#pragma once
// The game's clock. Now is the server's time stamp of the last server configuration moved onto
// the device's wall clock, plus the frame tick since the stamp arrived: milliseconds since
// 1970-01-01 00:00 of the wall-clock reading, so days change at the device's local midnight.
// Despite the name NetworkManager gives it (GetCurrentUTCTime) it is not UTC. Before any stamp
// it reads from 0; without the frame there is no tick.
//
// The record, the tables and the transport read it here; NetworkManager's clock operations
// forward to it. A plain singleton, main thread only.
#include <cstdint>

#include "frame/DateTime.h"
#include "frame/SingletonObject.h"

class ServerClock : public Tirvex::SingletonObject<ServerClock> {
 public:
  // The stamp (UTC milliseconds) of the last server configuration; 0 before.
  int64_t ServerTime() const { return m_ServerTime; }
  // Takes a new stamp; the frame tick, when there is a frame, starts again from 0.
  void Restart(int64_t serverTime);
  // Replaces the stamp and leaves the tick.
  void SetServerTime(int64_t serverTime) { m_ServerTime = serverTime; }

  int64_t Now() const;
  Tirvex::DateTime LocalNow() const;

 private:
  int64_t m_ServerTime = 0;
};
