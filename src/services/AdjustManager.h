#pragma once
// Install attribution. Start-up only records the app token from the settings
// ("attribution.appToken"); events are sent once the attribution service is connected.
#include <string>

#include "frame/SingletonSceneObject.h"

class AdjustManager : public Tirvex::SingletonSceneObject<AdjustManager> {
 public:
  void Initialization() override;
  bool IsStarted() const { return m_Started; }

 private:
  bool m_Started = false;
  std::string m_AppToken;
};
