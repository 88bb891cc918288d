#pragma once
// The outside identity providers a player signs in with (the device's game-services user,
// Facebook, Twitter), and the sandbox that stands in for them on this machine.
//
// A provider authenticates the player and hands over the credential the backend checks: the
// Google ID token, the Facebook access token, the Twitter token and secret. The sandbox makes
// these as sandbox credentials signed with the sandbox provider secret, which the reference
// backend accepts. Each provider answers as its settings say ("sandbox.identity.<name>"):
//   answer    "success" (default), "refuse", or "timeout" (no answer at all; for Google the
//             game-services sign-in is accepted but the ID token never arrives)
//   subject   the identity at the provider (1-128 of A-Z a-z 0-9 _ -); by default a random
//             one made once per data folder and kept there ("sandbox-identity.json", 0600)
//
// The provider secret is the setting "backend.sandboxProviderSecret", else the environment's
// OMBRELUNE_SANDBOX_PROVIDER_SECRET, else a random secret made once per data folder
// ("sandbox-provider-secret", 0600) that the in-process backend uses too. A server of its own
// needs the same secret configured on both sides.
//
// Credentials are never logged, shown or stored. Answers come on the calling thread.
#include <functional>
#include <string>

namespace platform {

enum class IdentityProvider { Google, Facebook, Twitter };

struct IdentityAnswer {
  bool ok = false;
  std::string token;   // Google ID token, Facebook access token, Twitter token
  std::string secret;  // Twitter only
  std::string error;
};

class IdentityProviders {
 public:
  virtual ~IdentityProviders() = default;
  // Asks the provider to sign the player in. For Google this is the game-services sign-in;
  // the ID token is asked for afterwards (GoogleIdToken). A provider that times out never
  // calls `done`.
  virtual void Authenticate(IdentityProvider provider,
                            std::function<void(const IdentityAnswer&)> done) = 0;
  // The signed-in game-services user's ID token; empty while there is none.
  virtual std::string GoogleIdToken() = 0;
  virtual void SignOutGoogle() = 0;
  virtual bool IsGoogleSignedIn() const = 0;
};

class SandboxIdentityProviders : public IdentityProviders {
 public:
  void Authenticate(IdentityProvider provider,
                    std::function<void(const IdentityAnswer&)> done) override;
  std::string GoogleIdToken() override;
  void SignOutGoogle() override { m_GoogleSignedIn = false; }
  bool IsGoogleSignedIn() const override { return m_GoogleSignedIn; }

  // The settings name of a provider: "google", "facebook", "twitter".
  static std::string Name(IdentityProvider provider);

 private:
  std::string MakeCredential(IdentityProvider provider) const;
  bool m_GoogleSignedIn = false;
};

// The providers the game uses: the one installed with SetIdentityProviders, else the sandbox.
IdentityProviders& Identity();
void SetIdentityProviders(IdentityProviders* providers);

// The sandbox provider secret (see above); empty only when the data folder cannot keep one.
std::string SandboxProviderSecret();

}  // namespace platform
