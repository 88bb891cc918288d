#pragma once
// Base64 (RFC 4648, standard alphabet with "=" padding) and MD5 (RFC 1321), written here from
// the published algorithms.
//
// EncryptManager is the game's front for them over UTF-8 text. Below it sit the byte forms:
// Base64Encode / Base64Decode and the incremental Md5 hasher, which hashes large files piece by
// piece (the content bundle cache checks downloads with it).
//
// Decoding is strict: the length must be a multiple of four, only the alphabet may appear, "="
// only as the last one or two characters, and the bits that padding leaves over must be zero.
// Anything else (whitespace included) is refused, so a stored text that was garbled is noticed
// instead of decoding into something else.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/SingletonObject.h"

namespace Tirvex {

std::string Base64Encode(const void* data, size_t size);
// Nothing when `text` is not valid Base64.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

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

 private:
  void Reset();
  void Transform(const uint8_t block[64]);

  std::array<uint32_t, 4> m_State;
  uint64_t m_Length = 0;  // bytes hashed so far
  std::array<uint8_t, 64> m_Buffer{};
  size_t m_Buffered = 0;
};

// MD5 of a block of bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(const void* data, size_t size);

class EncryptManager : public SingletonObject<EncryptManager> {
 public:
  // How a stored text is encoded.
  enum class kTYPE { None = 0, Base64 = 1, MD5 = 2 };

  std::string EncryptBase64(std::string_view text) const;
  // The decoded text, or nothing when `text` is not valid Base64: the caller then treats
  // whatever it was reading as absent.
  std::optional<std::string> DecryptBase64(std::string_view text) const;

  std::string EncryptMD5(std::string_view text) const;
  // Whether `hash` is the MD5 of `text`, ignoring letter case.
  bool IsVerifyMD5(std::string_view text, std::string_view hash) const;
};

}  // namespace Tirvex
