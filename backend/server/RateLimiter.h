#pragma once
// Token buckets per client address: each address may make `burst` requests at once, and then
// `perSecond` a second. Thread-safe. The table forgets addresses whose bucket has refilled, so
// it holds only the addresses seen lately, and at most maxAddresses of them: past that, new
// addresses pass unlimited until the table thins out.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(double perSecond, double burst, size_t maxAddresses = 100'000);

  // Takes one token of the address's bucket. When none is left, returns false and sets the
  // seconds until one is.
  bool Take(const std::string& address, Clock::time_point now, double* retryAfterSeconds);

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };
  double Refilled(const Bucket& b, Clock::time_point now) const;
  void ForgetRefilled(Clock::time_point now);

  const double m_PerSecond, m_Burst;
  const size_t m_MaxAddresses;
  std::mutex m_Mutex;
  std::unordered_map<std::string, Bucket> m_Buckets;
  Clock::time_point m_LastSweep;
};
