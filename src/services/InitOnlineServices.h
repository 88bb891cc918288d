#pragma once
// Start-up of the engine's online services. This build has none to start, so initialisation
// completes at once and tells the completion listeners.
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
