/*
 * Chooses the backend the game talks to and supplies one that has no server behind it. Backend()
 * returns the installed object, or else builds the standard one once. SandboxBackendPlatform
 * answers its callbacks on detached threads, so callers must expect `done` on another thread,
 * possibly before the call returns.
 */
#include "platform/sandbox/SandboxBackendPlatform.h"

#include <memory>
#include <thread>

#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/backend/HttpBackendPlatform.h"
#include "platform/backend/InProcessBackendPlatform.h"

namespace platform {

namespace {
BackendPlatform* g_Backend = nullptr;

// Answers come from a worker thread, as the real platform's do.
template <typename F>
void OnWorker(F&& f) {
  // Nothing joins the thread, so the work must own what it uses: the callers below capture values
  // and never `this`.
  std::thread(std::forward<F>(f)).detach();
}
}  // namespace

BackendPlatform& Backend() {
  if (g_Backend) return *g_Backend;
  // Runs once: later changes to "backend.url" have no effect, and SetBackend(nullptr) returns to
  // this same object.
  static std::unique_ptr<BackendPlatform> standard = []() -> std::unique_ptr<BackendPlatform> {
    std::string url = Settings::Instance().GetString("backend.url");
    if (!url.empty()) {
      LogInfo("backend: over HTTP (backend.url)");
      return std::make_unique<HttpBackendPlatform>(url);
    }
    return std::make_unique<InProcessBackendPlatform>();
  }();
  return *standard;
}

void SetBackend(BackendPlatform* backend) {
  g_Backend = backend;
}

void SandboxBackendPlatform::CheckAndFixDependencies(std::function<void(bool)> done) {
  // Read here, so that the worker carries only the result.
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
