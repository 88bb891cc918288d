#pragma once
// The start-up object of the first scene (tagged "Initialization"). Start() brings every
// manager up in the fixed start-up order; after privacy consent and the logo, ReadyToStart()
// opens the resident screens and the validation screen. RestartGame() tears every screen and
// pool down and runs ReadyToStart() again, without the logo and the consent check.
#include "frame/TxObject.h"

namespace Tirvex {

class Initialization : public TxObject {
 public:
  // True once the backend platform's dependency check has answered; selects the short path of
  // ReadyToStart on every restart.
  bool m_IsInit = false;

  // The start-up order, run once when the first scene is created.
  void Start();
  void LoadLocalText();
  void InitPrivacyConsent();
  void InitToPreConsentChecking();
  void InitToReady();
  void ReadyToStart();
  void RestartGame();
  void DisposeObject() override {}

  // The start-up object of the scene, found by its tag.
  static Initialization* Find();
};

}  // namespace Tirvex
