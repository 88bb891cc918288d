/*
 * Computes SHA-256 and HMAC-SHA256 through libcrypto's one-shot calls and turns libcrypto failures
 * into exceptions, so a caller never receives a half-filled digest. The Hex variants pass the raw
 * 32 bytes through ToHex. Nothing is kept between calls.
 */
#include "Sha256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <climits>
#include <stdexcept>

namespace backend {

Sha256::Digest Sha256::Hash(std::string_view data) {
  Digest digest{};
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
      length != digest.size())
    throw std::runtime_error("SHA-256 failed");
  return digest;
}

std::string Sha256::HexHash(std::string_view data) {
  return ToHex(Hash(data));
}

// Writes the high four bits first, in lowercase: byte 0xAF gives 10 and 15, hence "af". A digest
// always becomes 64 characters.
std::string Sha256::ToHex(const Digest& digest) {
  static const char* kDigits = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (uint8_t b : digest) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

Sha256::Digest Sha256::Hmac(std::string_view key, std::string_view message) {
  // HMAC takes the key length as an int, so a longer key would be cut by the cast below.
  if (key.size() > INT_MAX) throw std::invalid_argument("HMAC key too long");
  // An empty key still needs an address: libcrypto reads a null one as "keep the last key".
  static const unsigned char kNoKey = 0;
  Digest digest{};
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), key.empty() ? static_cast<const void*>(&kNoKey) : key.data(),
           static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
           message.size(), digest.data(), &length) == nullptr ||
      length != digest.size())
    throw std::runtime_error("HMAC-SHA256 failed");
  return digest;
}

std::string Sha256::HexHmac(std::string_view key, std::string_view message) {
  return ToHex(Hmac(key, message));
}

// The lengths must match before the comparison, which reads a.size() bytes from both texts; a
// length mismatch returns at once.
bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace backend
