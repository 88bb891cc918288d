#pragma once
// Start-up of the engine's online services (through the consent service's device part; without
// one it completes at once), then the completion listeners.
#include <functional>
#include <string>
#include <vector>

#include "frame/SingletonSceneObject.h"

class InitOnlineServices : public Tirvex::SingletonSceneObject<InitOnlineServices> {
 public:
  std::string m_Environment = "production";
  std::vector<std::function<void()>> OnInitCompleted, OnInitCanceled, OnInitFaulted;

  void Initialization() override;
  bool IsInitialized() const { return m_Initialized; }

 private:
  bool m_Initialized = false;
};
