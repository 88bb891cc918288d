/*
 * Limits requests per address with token buckets that are refilled by arithmetic when looked at,
 * not by a timer. Take holds the mutex throughout: it sweeps when due, then refills and charges
 * the caller's bucket. The two helpers take no lock and rely on that one.
 */
#include "RateLimiter.h"

#include <algorithm>

RateLimiter::RateLimiter(double perSecond, double burst, size_t maxAddresses)
    : m_PerSecond(perSecond), m_Burst(burst), m_MaxAddresses(maxAddresses) {}

double RateLimiter::Refilled(const Bucket& b, Clock::time_point now) const {
  double seconds = std::chrono::duration<double>(now - b.updated).count();
  return std::min(m_Burst, b.tokens + seconds * m_PerSecond);
}

// A full bucket equals the one a new address starts with, so erasing it loses nothing.
void RateLimiter::ForgetRefilled(Clock::time_point now) {
  for (auto it = m_Buckets.begin(); it != m_Buckets.end();) {
    it = Refilled(it->second, now) >= m_Burst ? m_Buckets.erase(it) : std::next(it);
  }
  m_LastSweep = now;
}

bool RateLimiter::Take(const std::string& address, Clock::time_point now,
                       double* retryAfterSeconds) {
  std::lock_guard lock(m_Mutex);
  // A sweep once per refill time (or per second while the table is full) keeps the cost per
  // request constant on average.
  auto sinceSweep = std::chrono::duration<double>(now - m_LastSweep).count();
  if (sinceSweep > m_Burst / m_PerSecond ||
      (m_Buckets.size() >= m_MaxAddresses && sinceSweep > 1)) {
    ForgetRefilled(now);
  }
  auto it = m_Buckets.find(address);
  if (it == m_Buckets.end()) {
    if (m_Buckets.size() >= m_MaxAddresses) return true;
    it = m_Buckets.emplace(address, Bucket{m_Burst, now}).first;
  }
  Bucket& b = it->second;
  // With 2 tokens a second, 0.5 left and 0.1 s passed, this gives 0.7: refused, retry after 0.15
  // s.
  b.tokens = Refilled(b, now);
  b.updated = now;
  if (b.tokens >= 1) {
    b.tokens -= 1;
    return true;
  }
  *retryAfterSeconds = (1 - b.tokens) / m_PerSecond;
  return false;
}
