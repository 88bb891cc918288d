/*
 * Stands in for outside sign-in providers by signing credentials on this machine. Authenticate
 * picks an answer from the settings; on success MakeCredential joins a subject and the provider
 * secret into a credential, both taken from configuration or else from files in the data folder
 * that are filled on first use. Google takes two steps: Authenticate only sets the signed-in flag,
 * and GoogleIdToken then makes the token. The helpers return an empty string on failure, and their
 * callers turn it into an error answer or pass it on.
 */
#include "platform/sandbox/SandboxIdentity.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "backend/SandboxCredential.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"

namespace platform {

namespace {

IdentityProviders* g_Providers = nullptr;
// Covers the read and the write that may follow, so two threads on first use cannot each keep a
// different value. It is not recursive: the two functions that lock it must not call each other.
std::mutex g_FileMutex;

constexpr const char* kSECRET_FILE = "sandbox-provider-secret";
constexpr const char* kIDENTITY_FILE = "sandbox-identity.json";
// Credentials live one hour: long enough for any sign-in, well inside the backend's limit.
constexpr int64_t kCREDENTIAL_LIFETIME_MS = 3600LL * 1000;

// Random lower-case hex from the kernel's generator; empty when it cannot be read.
std::string RandomHex(size_t bytes) {
  std::ifstream in("/dev/urandom", std::ios::binary);
  std::string raw(bytes, '\0');
  if (!in.read(raw.data(), static_cast<std::streamsize>(bytes))) return {};
  static const char* kDigits = "0123456789abcdef";
  std::string hex;
  // Unsigned, since a negative char would index before the digits. Each byte gives two, high half
  // first: 0x3f becomes "3f".
  for (unsigned char c : raw) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

int64_t NowUtcMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool IsSubject(const std::string& s) {
  if (s.empty() || s.size() > 128) return false;
  for (char c : s) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// The identity at a provider kept in the data folder, made on first use.
std::string StoredSubject(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_FileMutex);
  auto path = Resources::Instance().DataDir() / kIDENTITY_FILE;
  Json stored = Json::object();
  if (auto text = ReadTextFile(path)) {
    // Text that does not parse gives a non-object here instead of an exception, and the file
    // starts afresh.
    stored = Json::parse(*text, nullptr, false);
    if (!stored.is_object()) stored = Json::object();
  }
  if (auto it = stored.find(name);
      it != stored.end() && it->is_string() && IsSubject(it->get<std::string>()))
    return it->get<std::string>();
  std::string subject = RandomHex(12);
  if (subject.empty()) return {};
  // 8 characters and 24 hex digits from 12 bytes: 32 in all, within what IsSubject accepts.
  stored[name] = "sandbox-" + subject;
  // A subject that could not be kept is not returned, as the next call would make up a different
  // one.
  if (!WriteFileAtomic(path, stored.dump(2) + "\n", 0600)) return {};
  return stored[name].get<std::string>();
}

}  // namespace

std::string SandboxProviderSecret() {
  std::string configured = Settings::Instance().GetString("backend.sandboxProviderSecret");
  if (!configured.empty()) return configured;
  if (const char* env = std::getenv("OMBRELUNE_SANDBOX_PROVIDER_SECRET"); env && *env) return env;
  std::lock_guard<std::mutex> lock(g_FileMutex);
  auto path = Resources::Instance().DataDir() / kSECRET_FILE;
  if (auto text = ReadTextFile(path); text && text->size() >= 32) {
    std::string secret = *text;
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    // Checked again after trimming: 31 characters and a newline pass the first test but not this
    // one. A file that is too short is replaced below.
    if (secret.size() >= 32) return secret;
  }
  std::string secret = RandomHex(32);
  if (secret.empty() || !WriteFileAtomic(path, secret + "\n", 0600)) {
    LogError("sandbox sign-in: cannot keep a provider secret in the data folder");
    return {};
  }
  return secret;
}

std::string SandboxIdentityProviders::Name(IdentityProvider provider) {
  switch (provider) {
    case IdentityProvider::Google:
      return "google";
    case IdentityProvider::Facebook:
      return "facebook";
    case IdentityProvider::Twitter:
      return "twitter";
  }
  return {};
}

std::string SandboxIdentityProviders::MakeCredential(IdentityProvider provider) const {
  std::string name = Name(provider);
  std::string subject = Settings::Instance().GetString("sandbox.identity." + name + ".subject");
  if (subject.empty()) subject = StoredSubject(name);
  std::string secret = SandboxProviderSecret();
  // Needed for a subject from the settings, which has not been checked yet.
  if (!IsSubject(subject) || secret.empty()) return {};
  return backend::MakeSandboxCredential(secret, name, subject, NowUtcMs() + kCREDENTIAL_LIFETIME_MS);
}

void SandboxIdentityProviders::Authenticate(IdentityProvider provider,
                                            std::function<void(const IdentityAnswer&)> done) {
  std::string name = Name(provider);
  std::string answer = Settings::Instance().GetString("sandbox.identity." + name + ".answer",
                                                      "success");
  if (provider == IdentityProvider::Google) {
    // A time-out shows later, as an ID token that never comes.
    if (answer == "refuse") {
      m_GoogleSignedIn = false;
      done({false, {}, {}, "the player refused the game-services sign-in"});
      return;
    }
    // Any answer but "refuse" ends up here, "timeout" included; the token is left to
    // GoogleIdToken.
    m_GoogleSignedIn = true;
    done({true, {}, {}, {}});
    return;
  }
  if (answer == "timeout") return;
  // An unknown answer text counts as a refusal.
  if (answer != "success") {
    done({false, {}, {}, "the player refused the " + name + " sign-in"});
    return;
  }
  std::string credential = MakeCredential(provider);
  if (credential.empty()) {
    done({false, {}, {}, "the " + name + " sandbox has no identity or secret"});
    return;
  }
  IdentityAnswer ok{true, credential, {}, {}};
  // The backend checks one signed credential; the secret travels beside it as a provider
  // would hand it over.
  if (provider == IdentityProvider::Twitter) ok.secret = RandomHex(16);
  done(ok);
}

std::string SandboxIdentityProviders::GoogleIdToken() {
  if (!m_GoogleSignedIn) return {};
  if (Settings::Instance().GetString("sandbox.identity.google.answer", "success") == "timeout")
    return {};
  // Made anew on each call, so the hour starts again.
  return MakeCredential(IdentityProvider::Google);
}

IdentityProviders& Identity() {
  if (g_Providers) return *g_Providers;
  static SandboxIdentityProviders sandbox;
  return sandbox;
}

void SetIdentityProviders(IdentityProviders* providers) { g_Providers = providers; }

}  // namespace platform
