#pragma once
// The settings screen, opened from the currency bar and from the title screen. It sits with the
// story because it switches the story's auto-play off and the currency bar opens it; it reaches
// the title through the registry.
//
// Two pages: the default page (music and effect sliders, vibration and push switches, the
// language screen, account restore, purchase restore, FAQ, support mail, sign-out, account
// deletion, story reset) and the privacy page (personalised advertising with its info box, the
// terms, the privacy policy and the do-not-sell page). Closing saves the configuration.
//
// Template "Prefabs/UI/Config/UIConfig": "Frame/Default" and "Frame/Privacy" (the pages),
// "Frame/Default/BGM" and "Frame/Default/Effect" (sliders: a track with a collider, its "Fill"
// filled sprite and its "Thumb"), "Frame/Default/Vibrate/On|Off", "Frame/Default/Push/On|Off"
// and "Frame/Default/Push/State", the buttons "Frame/Default/Buttons/<Name>",
// "Frame/Privacy/PersonalAd" (its "Knob" and "Label"), "Frame/Privacy/PersonalAdInfo".
//
// The addresses of the legal pages are settings ("legal.privacyUrl", "legal.ccpaUrl"; ".php" is
// added for Korean, "_eng.php" otherwise); only http and https addresses are opened.
#include <functional>
#include <memory>
#include <string>

#include "frame/TxLayer.h"

namespace ui {
class Node;
class Sprite;
class Label;
}  // namespace ui

class UIConfig : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = "Prefabs/UI/Config/UIConfig";
  static constexpr float kACTIVE_TOGGLE_POS_X = 30;
  static constexpr float kDEACTIVE_TOGGLE_POS_X = -30;

  enum class kNOTIFY { ContactUs = 0 };

  // How the screen reaches push notifications (start-up connects them; unset: permission is
  // granted at once and the subscription is left alone).
  struct Hooks {
    // Asks for the notification permission; answers granted or not.
    std::function<void(std::function<void(bool granted)>)> requestPushPermission;
    std::function<void(bool active)> setPushable;
  };
  static void SetHooks(Hooks hooks);

  // Opens the screen (or brings it up again).
  static void Open();

  ~UIConfig() override;
  void Initialization() override;
  void DisposeObject() override;
  void Notify(int value) override;
  void OnEscapeEvent() override;
  void Update(const platform::FrameTime& time) override;

  // --- controls
  void OnTouchDefault();
  void OnTouchPrivacy();
  void OnTouchVibrateOnOff(bool on);
  void OnChangeBGMVolume(float value);
  void OnChangeEffectVolume(float value);
  void OnTouchPushOnOff(bool on);
  void OnTouchLanguage();
  void OnTouchRestoreKoreanAccount();
  void OnTouchRestorePurchase();
  void OnTouchFAQ();
  void OnTouchToS();
  void OnTouchPrivacyPolicy();
  void OnTouchDoNotSell();
  void OnTouchPersonalAdInfo();
  void OnTouchPersonalAd();
  void OnTouchContact();
  void OnTouchSignOut();
  void OnTouchDropAccount();
  void OnTouchReset();

  // The legal page for the current language: `base` + ".php" (Korean) or "_eng.php".
  static std::string LegalAddress(const std::string& base, bool korean);
  // Opens `address` when it is an http or https address.
  static bool OpenWebAddress(const std::string& address);
  // The sign-out steps: the login state cleared, the backend signed out, the advertisements
  // disposed, the game restarted.
  static void SignOut();

  bool IsPersonalAd() const { return m_IsPersonalAd; }

 private:
  struct Slider {
    ui::Node* track = nullptr;
    ui::Sprite* fill = nullptr;
    ui::Node* thumb = nullptr;
  };
  void BindNodes();
  void ShowPage(bool privacy);
  void SetSlider(Slider& slider, float value);
  void SetToggles(ui::Node* on, ui::Node* off, bool value);
  void SetButtonEnabled(const char* name, bool enabled);
  bool IsButtonEnabled(const char* name) const;
  void SetPersonalAd(bool on);
  void UpdatePersonalAdLook();
  static void SendSupportMail();

  ui::Node* m_RootOfDefault = nullptr;
  ui::Node* m_RootOfPrivacy = nullptr;
  Slider m_SliderBGM, m_SliderEffect;
  Slider* m_Dragging = nullptr;
  ui::Node* m_ToggleVibrateOn = nullptr;
  ui::Node* m_ToggleVibrateOff = nullptr;
  ui::Node* m_TogglePushOn = nullptr;
  ui::Node* m_TogglePushOff = nullptr;
  ui::Label* m_LabelOfPushState = nullptr;
  ui::Node* m_SpriteOfPersonalAd = nullptr;
  ui::Label* m_LabelOfPersonalAd = nullptr;
  ui::Node* m_RootOfPersonalAdInfo = nullptr;
  ui::Node* m_RootOfButtons = nullptr;
  bool m_IsPersonalAd = false;
  std::shared_ptr<UIConfig*> m_Self = std::make_shared<UIConfig*>(this);
};
