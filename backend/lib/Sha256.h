#pragma once
// SHA-256 (FIPS 180-4) and HMAC-SHA256 (RFC 2104). Session tokens are stored as their SHA-256,
// and sandbox provider credentials are signed with HMAC-SHA256.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace backend {

class Sha256 {
 public:
  using Digest = std::array<uint8_t, 32>;

  Sha256();
  void Update(std::string_view data);
  Digest Finish();

  static Digest Hash(std::string_view data);
  static std::string HexHash(std::string_view data);
  static Digest Hmac(std::string_view key, std::string_view message);
  static std::string HexHmac(std::string_view key, std::string_view message);
  static std::string ToHex(const Digest& digest);

 private:
  void Block(const uint8_t* p);

  std::array<uint32_t, 8> m_State;
  std::array<uint8_t, 64> m_Buffer{};
  size_t m_Buffered = 0;
  uint64_t m_Length = 0;  // bytes
};

// Compares two texts in time that depends only on their lengths.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace backend
