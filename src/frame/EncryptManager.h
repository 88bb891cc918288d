#pragma once
// Base64 (RFC 4648, standard alphabet with "=" padding), written here from the published
// algorithm, and MD5 (RFC 1321, platform/Md5.h).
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
#include "platform/Md5.h"

namespace Tirvex {

std::string Base64Encode(const void* data, size_t size);
// Nothing when `text` is not valid Base64.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

// The platform's MD5, under the names the game uses.
using Md5 = platform::Md5;
using platform::Md5Hex;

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
