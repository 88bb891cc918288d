#pragma once
// The guest sign-in popup, opened by the title's guest button: a guest account lives only on
// this device, so the popup offers the Google sign-in once more before the guest one. A
// successful fetch of the record closes it.
//
// Template "Prefabs/UI/GuestLoginPopup/UIGuestLoginPopup": "Frame/Character" with its
// "Face", and the buttons "OnBtnThirdPartyLogin", "OnBtnGuestLogin" and "OnTouchClose".
#include "frame/TxLayer.h"

namespace ui {
class Sprite;
}

class UIGuestLoginPopup : public Tirvex::TxLayer {
 public:
  ui::Sprite* m_SpriteOfChar = nullptr;
  ui::Sprite* m_SpriteOfFace = nullptr;

  void Initialization() override;
  void OnEscapeEvent() override;
  void OnBtnThirdPartyLogin();
  void OnBtnGuestLogin();
};
