/*
 * Counts uses in fixed windows, one for each kind and key, under one mutex. Use restarts a window
 * that is over, then either counts the use or returns the wait; now and then it also sweeps out
 * ended windows.
 */
#include "RateLimiter.h"

namespace backend {
namespace {

// Windows that ended are dropped every so many uses, so memory follows the active players.
constexpr size_t kSweepEvery = 4096;

}  // namespace

const RateLimit& RateLimiter::Of(const RateLimits& limits, Kind kind) {
  switch (kind) {
    case Kind::Call:
      return limits.calls;
    case Kind::AdOperation:
      return limits.adOperations;
    case Kind::Restore:
      return limits.restores;
    case Kind::SignUp:
      break;
  }
  return limits.signUps;
}

int64_t RateLimiter::Use(Kind kind, const std::string& key, int64_t nowMs) {
  const RateLimit& limit = Of(m_Limits, kind);
  if (limit.count <= 0) return 0;
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (++m_UsesSinceSweep >= kSweepEvery) {
    m_UsesSinceSweep = 0;
    for (auto it = m_Windows.begin(); it != m_Windows.end();) {
      // Each window ages by the limit of its own kind, not by that of the current call.
      const RateLimit& l = Of(m_Limits, Kind(it->first.first));
      it = nowMs - it->second.start >= l.windowMs ? m_Windows.erase(it) : std::next(it);
    }
  }
  Window& w = m_Windows[{int(kind), key}];
  if (nowMs - w.start >= limit.windowMs || nowMs < w.start) w = Window{nowMs, 0};
  // A refused use is not counted, so retrying does not lengthen the wait.
  if (w.used >= limit.count) return w.start + limit.windowMs - nowMs;
  ++w.used;
  return 0;
}

}  // namespace backend
