#pragma once
// Push messaging. Start-up initialises it just before consent information is requested;
// topics per language follow once the messaging service is connected.
#include "frame/SingletonSceneObject.h"

class PushManager : public Tirvex::SingletonSceneObject<PushManager> {
 public:
  void Initialization() override { m_Initialized = true; }
  bool IsInitialized() const { return m_Initialized; }

 private:
  bool m_Initialized = false;
};
