#pragma once
// The logo screen of the first start: plays its animation once and closes itself when the
// animation ends; closing runs its dispose action (the rest of start-up).
#include "frame/TxLayer.h"

class UILogo : public Tirvex::TxLayer {
 public:
  void Initialization() override;
  // The end event of the logo animation.
  void OnLogoEnd();
};
