#include "RateLimiter.h"

namespace backend {
namespace {

// Windows that ended are dropped every so many uses, so memory follows the active players.
constexpr size_t kSweepEvery = 4096;

}  // namespace

const RateLimit& RateLimiter::Limit(Kind kind) const {
  switch (kind) {
    case Kind::Call:
      return m_Limits.calls;
    case Kind::AdOperation:
      return m_Limits.adOperations;
    case Kind::Restore:
      return m_Limits.restores;
    case Kind::SignUp:
      break;
  }
  return m_Limits.signUps;
}

int64_t RateLimiter::Use(Kind kind, const std::string& key, int64_t nowMs) {
  const RateLimit& limit = Limit(kind);
  if (limit.count <= 0) return 0;
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (++m_UsesSinceSweep >= kSweepEvery) {
    m_UsesSinceSweep = 0;
    for (auto it = m_Windows.begin(); it != m_Windows.end();) {
      const RateLimit& l = Limit(Kind(it->first.first));
      it = nowMs - it->second.start >= l.windowMs ? m_Windows.erase(it) : std::next(it);
    }
  }
  Window& w = m_Windows[{int(kind), key}];
  if (nowMs - w.start >= limit.windowMs || nowMs < w.start) w = Window{nowMs, 0};
  if (w.used >= limit.count) return w.start + limit.windowMs - nowMs;
  ++w.used;
  return 0;
}

}  // namespace backend
