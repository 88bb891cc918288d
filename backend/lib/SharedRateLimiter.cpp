#include "SharedRateLimiter.h"

namespace backend {

int64_t SharedRateLimiter::Use(Database& db, RateLimiter::Kind kind, const std::string& key,
                               int64_t nowMs) const {
  const RateLimit& limit = RateLimiter::Of(m_Limits, kind);
  if (limit.count <= 0) return 0;
  // One statement: a window that ended (or lies ahead, after the clock was set back) starts
  // again with this use; otherwise the use is counted in it. Each key keeps one row, so the
  // table follows the players, not their calls.
  auto q = db.Prepare(
      "INSERT INTO rate_windows(kind, key, start_ms, used) VALUES(?1, ?2, ?3, 1) "
      "ON CONFLICT(kind, key) DO UPDATE SET "
      "start_ms = CASE WHEN ?3 - rate_windows.start_ms >= ?4 OR ?3 < rate_windows.start_ms "
      "THEN ?3 ELSE rate_windows.start_ms END, "
      "used = CASE WHEN ?3 - rate_windows.start_ms >= ?4 OR ?3 < rate_windows.start_ms "
      "THEN 1 ELSE rate_windows.used + 1 END "
      "RETURNING start_ms, used");
  q.Bind(1, int64_t(kind)).Bind(2, key).Bind(3, nowMs).Bind(4, limit.windowMs);
  if (!q.Step()) throw DatabaseError("the rate-limit window was not written");
  int64_t start = q.Int(0), used = q.Int(1);
  q.Run();
  return used > limit.count ? start + limit.windowMs - nowMs : 0;
}

}  // namespace backend
