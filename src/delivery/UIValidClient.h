#pragma once
// The validation screen between start-up and the title. Until the content delivery chain
// (server configuration, version check, downloads) is connected it has nothing to check: it
// hands over to the title screen on its first frame.
#include "frame/TxLayer.h"

class UIValidClient : public Tirvex::TxLayer {
 public:
  void Initialization() override;
  void DisposeObject() override;
  void Update(const platform::FrameTime& time) override;

 private:
  bool m_bHandedOver = false;
};
