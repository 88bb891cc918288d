#pragma once
// The backend platform when no backend is connected: the dependency check answers from a
// worker thread with the setting "sandbox.backendAvailable" (default true); every other call
// answers from a worker thread with the error "no backend is connected". Tests install it
// where no backend should answer.
#include "platform/BackendPlatform.h"

namespace platform {

class SandboxBackendPlatform : public BackendPlatform {
 public:
  void CheckAndFixDependencies(std::function<void(bool available)> done) override;
  void CallFunction(const std::string& name, const std::string& jsonData,
                    std::function<void(const CallResult&)> done) override;
  void SignIn(SignInProvider provider, const std::string& credential,
              std::function<void(const SignInResult&)> done) override;
  void ReloadUser(std::function<void(const SignInResult&)> done) override;
  void SignOut() override {}
  std::string UserId() const override { return {}; }
  void SetAnalyticsConsent(bool) override {}
  void LogEvent(const std::string&, const std::map<std::string, std::string>&) override {}
  void Subscribe(const std::string&) override {}
  void Unsubscribe(const std::string&) override {}
  std::string MessagingToken() const override { return {}; }
};

// The backend platform the game uses: the one installed with SetBackend, else the standard
// one, made on first use from the settings: HTTP to the server at "backend.url" when that is
// set, else the reference backend in the process (platform/backend/).
BackendPlatform& Backend();
// Installs `backend` (null: the standard one again); the caller keeps it alive while it is
// installed.
void SetBackend(BackendPlatform* backend);

}  // namespace platform
