#pragma once
// Random identifiers and session tokens, read from the kernel's random source.
#include <string>

namespace backend {

class SecureRandom {
 public:
  // n random bytes; throws std::runtime_error when the random source cannot be read.
  static std::string Bytes(size_t n);
  // An account id: 28 characters from A-Z, a-z, 0-9 (about 166 bits).
  static std::string AccountId();
  // A session token: 43 base64url characters (258 random bits).
  static std::string Token();
};

}  // namespace backend
