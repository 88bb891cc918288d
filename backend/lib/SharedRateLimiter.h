#pragma once
// The per-player limits (RateLimiter.h) counted in the store's rate_windows, inside the call's
// own transaction: every backend process on one store counts the same uses, and a restart
// forgets nothing.
#include <cstdint>
#include <string>

#include "Database.h"
#include "RateLimiter.h"

namespace backend {

class SharedRateLimiter {
 public:
  explicit SharedRateLimiter(RateLimits limits) : m_Limits(limits) {}

  // Counts one use by key (a player id; empty for sign-ups) at nowMs, in db's transaction.
  // Returns 0 when allowed, else the milliseconds until the window ends.
  int64_t Use(Database& db, RateLimiter::Kind kind, const std::string& key, int64_t nowMs) const;

 private:
  const RateLimits m_Limits;
};

}  // namespace backend
