#pragma once
// The title screen. It waits behind the validation screen with the logo and the title music;
// validation notifies it with SuccessValidation when the content is ready. Sign-in, the
// notices and touch-to-start follow with the sign-in work.
#include "frame/TxLayer.h"

class UITitle : public Tirvex::TxLayer {
 public:
  enum class kNOTIFY : int {
    LoginSuccess = 0,
    LoginFailur = 1,
    SignOut = 2,
    ExitNotice = 3,
    SuccessValidation = 4,
    ShowAppOpenAd = 5,
  };

  void Initialization() override;
  void Notify(int value) override;
  void OnEscapeEvent() override {}
  bool IsValidated() const { return m_bValidated; }

 private:
  bool m_bValidated = false;
};
