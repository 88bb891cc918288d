#pragma once
// SHA-256 and HMAC-SHA256 (libcrypto). Session tokens are stored as their SHA-256, and sandbox
// provider credentials are signed with HMAC-SHA256.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace backend {

class Sha256 {
 public:
  using Digest = std::array<uint8_t, 32>;

  static Digest Hash(std::string_view data);
  static std::string HexHash(std::string_view data);
  static Digest Hmac(std::string_view key, std::string_view message);
  static std::string HexHmac(std::string_view key, std::string_view message);
  static std::string ToHex(const Digest& digest);
};

// Compares two texts in time that depends only on their lengths.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace backend
