#include "platform/sandbox/SandboxBackendPlatform.h"

#include <thread>

#include "platform/Settings.h"

namespace platform {

namespace {
BackendPlatform* g_Backend = nullptr;

// Answers come from a worker thread, as the real platform's do.
template <typename F>
void OnWorker(F&& f) {
  std::thread(std::forward<F>(f)).detach();
}
}  // namespace

BackendPlatform& Backend() {
  static SandboxBackendPlatform sandbox;
  return g_Backend ? *g_Backend : sandbox;
}

void SetBackend(BackendPlatform* backend) { g_Backend = backend; }

void SandboxBackendPlatform::CheckAndFixDependencies(std::function<void(bool)> done) {
  bool available = Settings::Instance().GetBool("sandbox.backendAvailable", true);
  OnWorker([done = std::move(done), available] { done(available); });
}

void SandboxBackendPlatform::CallFunction(const std::string&, const std::string&,
                                          std::function<void(const CallResult&)> done) {
  OnWorker([done = std::move(done)] { done({false, {}, "no backend is connected"}); });
}

void SandboxBackendPlatform::SignIn(SignInProvider, const std::string&,
                                    std::function<void(const SignInResult&)> done) {
  OnWorker([done = std::move(done)] { done({false, {}, "no backend is connected"}); });
}

void SandboxBackendPlatform::ReloadUser(std::function<void(const SignInResult&)> done) {
  OnWorker([done = std::move(done)] { done({false, {}, "no backend is connected"}); });
}

}  // namespace platform
