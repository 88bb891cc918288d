/*
 * Signs a message body with HMAC-SHA256, and checks a signature by computing it anew from the same
 * secret and body.
 */
#include "backend/OfferwallCredit.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace backend {

std::string SignOfferwallCredit(const std::string& secret, const std::string& body) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
            reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &length))
    return {};
  static const char* kHex = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0xA7 gives "a7", so 32 bytes become 64 lower-case digits.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

bool VerifyOfferwallCredit(const std::string& secret, const std::string& body,
                           const std::string& signature) {
  if (secret.empty()) return false;
  const std::string expected = SignOfferwallCredit(secret, body);
  // The sizes must match first, because CRYPTO_memcmp reads that many bytes from both.
  return !expected.empty() && signature.size() == expected.size() &&
         CRYPTO_memcmp(signature.data(), expected.data(), expected.size()) == 0;
}

}  // namespace backend
