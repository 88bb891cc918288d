/*
 * Makes and checks credentials of the form subject.expiry.signature, where the signature is a hex
 * HMAC-SHA256 under a shared secret. Both directions build the signed text through SignedText, so
 * a change there invalidates credentials already issued. Verification checks the form first, then
 * the signature, then the time, and the first check that fails supplies the reason.
 */
#include "backend/SandboxCredential.h"

#include "Json.h"
#include "Sha256.h"

namespace backend {
namespace {

// The provider is signed although the credential does not carry it, so a credential made for one
// provider fails under another.
std::string SignedText(const std::string& provider, const std::string& subject,
                       const std::string& expiry) {
  return "ombrelune-sandbox-credential\n" + provider + "\n" + subject + "\n" + expiry;
}

// A dot is not allowed, because the first dot ends the subject.
bool IsSubject(const std::string& s) {
  if (s.empty() || s.size() > 128) return false;
  for (char c : s) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string MakeSandboxCredential(const std::string& secret, const std::string& provider,
                                  const std::string& subject, int64_t expiresUtcMs) {
  std::string expiry = std::to_string(expiresUtcMs);
  return subject + "." + expiry + "." +
         Sha256::HexHmac(secret, SignedText(provider, subject, expiry));
}

std::optional<std::string> VerifySandboxCredential(const std::string& secret,
                                                   const std::string& provider,
                                                   const std::string& credential, int64_t nowUtcMs,
                                                   std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<std::string> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (secret.empty()) return fail("provider sign-in is not configured");
  size_t first = credential.find('.');
  // When there is no first dot, npos is passed on; npos + 1 would wrap to 0 and restart the
  // search.
  size_t second = first == std::string::npos ? first : credential.find('.', first + 1);
  if (second == std::string::npos || credential.size() > 512) return fail("malformed credential");
  std::string subject = credential.substr(0, first);
  std::string expiry = credential.substr(first + 1, second - first - 1);
  std::string signature = credential.substr(second + 1);
  auto expires = ParseDecimal(expiry);
  if (!IsSubject(subject) || !expires) return fail("malformed credential");
  // Signs the expiry text as received, not the parsed number.
  std::string expected = Sha256::HexHmac(secret, SignedText(provider, subject, expiry));
  if (!ConstantTimeEquals(signature, expected)) return fail("the credential's signature is wrong");
  // An expiry equal to the current time already counts as expired.
  if (*expires <= nowUtcMs) return fail("the credential has expired");
  if (*expires > nowUtcMs + kSandboxCredentialMaxLifetimeMs) {
    return fail("the credential lives too long");
  }
  return subject;
}

}  // namespace backend
