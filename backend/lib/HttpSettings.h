#pragma once
// The server's HTTP limits and per-address rate limits: the "BACKEND.HTTP" section of the
// operator configuration. Every key is optional; the defaults suit one server for a few
// thousand players.
//   "HTTP": {"MAX_CONNECTIONS": 2048, "MAX_CONNECTIONS_PER_ADDRESS": 64,
//            "MAX_HEADER_BYTES": 8192, "MAX_HEADER_FIELDS": 64, "MAX_BODY_BYTES": 1048576,
//            "IDLE_TIMEOUT_MS": 30000, "HEADER_TIMEOUT_MS": 10000, "BODY_TIMEOUT_MS": 30000,
//            "SEND_TIMEOUT_MS": 30000, "IO_THREADS": 2, "WORKER_THREADS": 16,
//            "CALLS_PER_MINUTE_PER_ADDRESS": 6000, "SIGN_UPS_PER_HOUR_PER_ADDRESS": 60}
// An address is an IPv4 address or the /64 prefix of an IPv6 address. The rate limits count
// in fixed windows, as the per-player ones do (RateLimiter.h).
#include <cstdint>

#include "Json.h"

namespace backend {

struct HttpSettings {
  int maxConnections = 2048;
  int maxConnectionsPerAddress = 64;
  int maxHeaderBytes = 8192;  // the request line and every header field
  int maxHeaderFields = 64;
  int64_t maxBodyBytes = 1024 * 1024;  // whatever the transfer encoding
  // A keep-alive connection without a request; a request header from its first byte to its
  // end; a body from the end of its header; a reply that the client does not take.
  int idleTimeoutMs = 30'000;
  int headerTimeoutMs = 10'000;
  int bodyTimeoutMs = 30'000;
  int sendTimeoutMs = 30'000;
  int ioThreads = 2;                        // threads that move bytes; they never wait for a client
  int workerThreads = 16;                   // threads that run the backend's calls
  int64_t callsPerMinutePerAddress = 6000;  // every /fn/ and /auth/ call
  int64_t signUpsPerHourPerAddress = 60;    // new anonymous accounts

  // Reads the section; throws std::runtime_error naming the key at fault.
  static HttpSettings Parse(const Json& section);
};

}  // namespace backend
