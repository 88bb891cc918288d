#pragma once
// The credential of the sandbox sign-in providers, standing in for a provider's signed ID
// token: "<subject>.<expiry>.<signature>", where subject is 1-128 characters from
// A-Z a-z 0-9 _ -, expiry is the UTC time in milliseconds after which it is refused, and
// signature is the lowercase hex HMAC-SHA256, keyed with the shared secret, of
// "ombrelune-sandbox-credential\n<provider>\n<subject>\n<expiry>". The backend accepts it
// until its expiry, which may lie at most 24 hours ahead.
#include <cstdint>
#include <optional>
#include <string>

namespace backend {

std::string MakeSandboxCredential(const std::string& secret, const std::string& provider,
                                  const std::string& subject, int64_t expiresUtcMs);

// The subject of a valid credential; nullopt (and why) otherwise.
std::optional<std::string> VerifySandboxCredential(const std::string& secret,
                                                   const std::string& provider,
                                                   const std::string& credential, int64_t nowUtcMs,
                                                   std::string* why);

constexpr int64_t kSandboxCredentialMaxLifetimeMs = 24LL * 3600 * 1000;

}  // namespace backend
