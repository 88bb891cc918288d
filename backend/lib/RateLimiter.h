#pragma once
// Per-player limits on how often calls may come, from the server configuration: any call, the
// advertisement operations, restores, and (for the whole server, since a sign-up has no player
// yet) sign-ups. Each limit counts uses in a fixed window; a use beyond the count is refused
// until the window ends. The counts of RateLimiter live in memory: a restart forgets them, and
// each process counts its own (the HTTP layer's limits per address, which guard the process);
// SharedRateLimiter keeps them in the store, where every backend process counts the same.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace backend {

struct RateLimit {
  int64_t count = 0;  // uses per window; 0 = no limit
  int64_t windowMs = 0;
};

struct RateLimits {
  RateLimit calls;         // per player: any call that needs a session
  RateLimit adOperations;  // per player: accepted advertisement counters and bonuses
  RateLimit restores;      // per player: restore attempts, refused ones included
  RateLimit signUps;       // per server: new anonymous accounts
};

class RateLimiter {
 public:
  enum class Kind { Call, AdOperation, Restore, SignUp };

  explicit RateLimiter(RateLimits limits) : m_Limits(limits) {}
  static const RateLimit& Of(const RateLimits& limits, Kind kind);

  // Counts one use by key (a player id; empty for sign-ups) at nowMs. Returns 0 when allowed,
  // else the milliseconds until the window ends.
  int64_t Use(Kind kind, const std::string& key, int64_t nowMs);

 private:
  struct Window {
    int64_t start = 0;
    int64_t used = 0;
  };
  RateLimits m_Limits;
  std::mutex m_Mutex;
  std::map<std::pair<int, std::string>, Window> m_Windows;
  size_t m_UsesSinceSweep = 0;
};

}  // namespace backend
