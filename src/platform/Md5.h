#pragma once
// MD5 (RFC 1321), written here from the published algorithm. The incremental hasher takes large
// files piece by piece; the content bundle cache checks every download and every cached bundle
// with it, and the game's text hashing sits on top of it.
//
// MD5 is used here to tell intact files from damaged ones, not to protect secrets.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Md5 {
 public:
  using Digest = std::array<uint8_t, 16>;

  Md5();
  void Update(const void* data, size_t size);
  void Update(std::string_view text) { Update(text.data(), text.size()); }
  // Finishes the hash; the hasher then starts over, empty.
  Digest Final();
  // Final() as 32 lower-case hexadecimal digits.
  std::string FinalHex();

  static std::string ToHex(const Digest& digest);
  // The digest written as 32 hexadecimal digits (either case); nothing for anything else.
  static std::optional<Digest> FromHex(std::string_view hex);

 private:
  void Reset();
  // Hashes count whole 64-byte blocks.
  void Transform(const uint8_t* data, size_t count);

  std::array<uint32_t, 4> m_State;
  uint64_t m_Length = 0;  // bytes hashed so far
  std::array<uint8_t, 64> m_Buffer{};
  size_t m_Buffered = 0;
};

// MD5 of a block of bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(const void* data, size_t size);

}  // namespace platform
