#pragma once
// Analytics events. Start-up initialises it on the first start; events go to their sinks
// once analytics is connected.
#include "frame/SingletonSceneObject.h"

class AppEventManager : public Tirvex::SingletonSceneObject<AppEventManager> {
 public:
  void Initialization() override { m_Initialized = true; }
  bool IsInitialized() const { return m_Initialized; }

 private:
  bool m_Initialized = false;
};
