#include "server/FirebaseManager.h"

#include "platform/sandbox/SandboxBackendPlatform.h"

void FirebaseManager::CheckAndFixDependenciesAsync(std::function<void(bool)> handler) {
  m_DependencyHandler = std::move(handler);
  *m_DependencyAnswer = kPending;
  platform::Backend().CheckAndFixDependencies([answer = m_DependencyAnswer](bool available) {
    *answer = available ? kAvailable : kUnavailable;
  });
}

std::string FirebaseManager::UserId() const {
  return platform::Backend().UserId();
}

void FirebaseManager::Update(const platform::FrameTime&) {
  int answer = m_DependencyAnswer->load();
  if (answer != kAvailable && answer != kUnavailable) return;
  *m_DependencyAnswer = kIdle;
  if (auto handler = std::move(m_DependencyHandler)) {
    m_DependencyHandler = nullptr;
    handler(answer == kAvailable);
  }
}
