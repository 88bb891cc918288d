/*
 * Runs the settings screen: it copies the stored configuration into the widgets on opening, and
 * each control writes its change back and applies it to sound, vibration, push or ad consent.
 * Volume and vibration changes stay in memory until the configuration is saved, which closing the
 * screen does, while push and ad consent save at once. Questions and permission requests can
 * outlive the screen, so their callbacks either use no screen at all or reach it through m_Self,
 * which is nulled when the screen goes. Signing out, dropping the account and resetting all end in
 * a restart request.
 */
#include "story/UIConfig.h"

#include <algorithm>

#include "content/Constants.h"
#include "content/Enums.h"
#include "content/UtilManager.h"
#include "frame/EnumName.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "localization/LocalizationSettings.h"
#include "localization/RestartHook.h"
#include "localization/TextManager.h"
#include "localization/UILanguage.h"
#include "platform/Device.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "server/FirebaseManager.h"
#include "server/NetworkManager.h"
#include "server/UIRestoreAccount.h"
#include "services/AnalyticsManager.h"
#include "services/AppLovinManager.h"
#include "services/PrivacyManager.h"
#include "story/SoundManager.h"
#include "story/StoryManager.h"
#include "story/UIReaderSettings.h"

// Initialization uses the title screen only as a key for HasKey, so a declaration is enough here.
class UITitle;

namespace {

using Tirvex::FrameSounds;

constexpr int kTEXT_PERSONAL_AD_OFF = 800052;
constexpr int kTEXT_PERSONAL_AD_ON = 800053;
constexpr int kTEXT_DO_NOT_SELL_QUESTION = 800058;
constexpr int kTEXT_PERSONAL_AD_QUESTION = 800061;
constexpr int kTEXT_SIGN_OUT_QUESTION = 910008;
constexpr int kTEXT_DROP_ACCOUNT_QUESTION = 90051;
constexpr int kTEXT_DROP_ACCOUNT_AGAIN = 90052;
constexpr int kTEXT_RESET_QUESTION = 600255;
constexpr int kTEXT_MAIL_ADDRESS = 600081;
constexpr int kTEXT_MAIL_SUBJECT = 600082;
constexpr int kTEXT_MAIL_SUBJECT_BANNED = 600310;
constexpr int kTEXT_MAIL_FRONT = 600278;
constexpr int kTEXT_PUSH_ON = 600409;
constexpr int kTEXT_PUSH_OFF = 600410;
// The texts are joined in array order, so 600279 opens the closing part although its number is the
// highest.
constexpr int kMAIL_CLOSING[] = {600279, 600274, 600275, 600276, 600277};

// This pair of pictures serves as the on and off look of toggles, buttons, tabs and the ad
// switch's track alike.
const char* kENABLED_BUTTON = "button_accent";
const char* kDISABLED_BUTTON = "button_grey";

UIConfig::Hooks& TheHooks() {
  // Until SetHooks is called the hooks are empty, so each one is tested before it is called.
  static UIConfig::Hooks hooks;
  return hooks;
}

void Play(kSOUND_EFFECT effect) {
  FrameSounds::Play(static_cast<int>(effect));
}

std::string BundleText(int code) {
  return TextManager::Instance().GetBundleText(code);
}

bool IsKorean() {
  return LocalizationSettings::Instance().IsCurrentLanguage(Language::Korean);
}

// A question with cancel and confirm; confirming runs `confirm`.
void Ask(int textCode, std::function<void()> confirm) {
  auto* popup = Tirvex::GameManager::Instance().GetObject<UIPopup>();
  // Without a popup the question is dropped and `confirm` never runs, so silence is not taken for
  // a yes.
  if (!popup) return;
  popup->UpdateUI(textCode);
  popup->UpdateCancelBtn(true, nullptr, Constants::kTEXT_CANCEL);
  popup->UpdateConfirmBtn(true, std::move(confirm), Constants::kTEXT_CONFIRM);
  popup->Show();
}

}  // namespace

void UIConfig::SetHooks(Hooks hooks) {
  TheHooks() = std::move(hooks);
}

void UIConfig::Open() {
  auto& gm = Tirvex::GameManager::Instance();
  // A screen that GameManager already holds is initialised and shown again instead of being pushed
  // a second time; Initialization is written to be run repeatedly.
  if (gm.HasKey<UIConfig>()) {
    gm.Init<UIConfig>();
    gm.Show<UIConfig>();
    return;
  }
  gm.Push<UIConfig>(kPREFAB);
}

// ==== opening

void UIConfig::BindNodes() {
  ui::Node* root = GetNode();
  // Reports a missing node and carries on, so one pass names all the missing paths and not just
  // the first.
  auto need = [&](const char* path) {
    ui::Node* node = root->Find(path);
    if (!node) ReportBindFailure(std::string("no node '") + path + "'");
    return node;
  };
  m_RootOfDefault = need("Frame/Default");
  m_RootOfPrivacy = need("Frame/Privacy");
  for (auto [slider, path] : {std::pair{&m_SliderBGM, "Frame/Default/BGM"},
                              std::pair{&m_SliderEffect, "Frame/Default/Effect"}}) {
    slider->track = need(path);
    if (!slider->track) continue;
    ui::Node* fill = slider->track->Find("Fill");
    slider->fill = fill ? fill->GetComponent<ui::Sprite>() : nullptr;
    slider->thumb = slider->track->Find("Thumb");
    // The collider is what Update's hit test finds; a track without one could never be dragged.
    if (!slider->fill || !slider->thumb || !slider->track->GetComponent<ui::Collider>())
      ReportBindFailure(std::string("the slider '") + path +
                        "' needs a collider, 'Fill' and 'Thumb'");
  }
  m_ToggleVibrateOn = need("Frame/Default/Vibrate/On");
  m_ToggleVibrateOff = need("Frame/Default/Vibrate/Off");
  m_TogglePushOn = need("Frame/Default/Push/On");
  m_TogglePushOff = need("Frame/Default/Push/Off");
  if (ui::Node* state = need("Frame/Default/Push/State"))
    m_LabelOfPushState = state->GetComponent<ui::Label>();
  m_RootOfButtons = need("Frame/Default/Buttons");
  m_SpriteOfPersonalAd = need("Frame/Privacy/PersonalAd/Knob");
  if (ui::Node* label = need("Frame/Privacy/PersonalAd/State"))
    m_LabelOfPersonalAd = label->GetComponent<ui::Label>();
  m_RootOfPersonalAdInfo = need("Frame/Privacy/PersonalAdInfo");
}

// m_Self is a shared cell that holds the screen's address. Callbacks keep a weak pointer to it, so
// after disposal or destruction they find it either null or expired and leave the screen alone.
UIConfig::~UIConfig() {
  *m_Self = nullptr;
}

void UIConfig::DisposeObject() {
  *m_Self = nullptr;
  TxLayer::DisposeObject();
}

void UIConfig::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  // The page root is null only until the nodes are bound, so handlers and nodes are bound on the
  // first run, and later runs just refresh the widgets below.
  if (!m_RootOfDefault) {
    BindHandler("OnTouchDefault", [this] { OnTouchDefault(); });
    BindHandler("OnTouchPrivacy", [this] { OnTouchPrivacy(); });
    BindHandler("OnTouchVibrateOn", [this] { OnTouchVibrateOnOff(true); });
    BindHandler("OnTouchVibrateOff", [this] { OnTouchVibrateOnOff(false); });
    BindHandler("OnTouchPushOn", [this] { OnTouchPushOnOff(true); });
    BindHandler("OnTouchPushOff", [this] { OnTouchPushOnOff(false); });
    BindHandler("OnTouchLanguage", [this] { OnTouchLanguage(); });
    BindHandler("OnTouchRestoreKoreanAccount", [this] { OnTouchRestoreKoreanAccount(); });
    BindHandler("OnTouchRestorePurchase", [this] { OnTouchRestorePurchase(); });
    BindHandler("OnTouchFAQ", [this] { OnTouchFAQ(); });
    BindHandler("OnTouchToS", [this] { OnTouchToS(); });
    BindHandler("OnTouchPrivacyPolicy", [this] { OnTouchPrivacyPolicy(); });
    BindHandler("OnTouchDoNotSell", [this] { OnTouchDoNotSell(); });
    BindHandler("OnTouchPersonalAdInfo", [this] { OnTouchPersonalAdInfo(); });
    BindHandler("OnTouchPersonalAd", [this] { OnTouchPersonalAd(); });
    BindHandler("OnTouchContact", [this] { OnTouchContact(); });
    BindHandler("OnTouchSignOut", [this] { OnTouchSignOut(); });
    BindHandler("OnTouchDropAccount", [this] { OnTouchDropAccount(); });
    BindHandler("OnTouchReset", [this] { OnTouchReset(); });
    BindHandler("OnTouchClose", [this] { OnEscapeEvent(); });
    BindHandler("OnTouchReading", [] {
      Play(kSOUND_EFFECT::Touch_01);
      UIReaderSettings::Open();
    });
    BindNodes();
    // ShowPage uses both page roots without a null test, so a failed binding must not get that
    // far.
    if (BindFailed()) return;
  }

  // Opening the settings over a running story takes it out of its auto mode, so it does not play
  // on behind the screen.
  if (StoryManager::Exists() && StoryManager::Instance().IsPlay())
    StoryManager::Instance().Auto(StoryManager::kAUTO::None);
  const CONFIG_DATA& config = DataManager::Instance().GetConfigData();
  m_IsPersonalAd = config.IS_PERSONAL_AD;
  SetToggles(m_ToggleVibrateOn, m_ToggleVibrateOff, config.VIBRATE);
  SetToggles(m_TogglePushOn, m_TogglePushOff, config.PUSH);
  SetSlider(m_SliderBGM, config.VOLUME_BGM);
  SetSlider(m_SliderEffect, config.VOLUME_EFFECT);
  SetButtonEnabled("SignOut", config.AUTO_LOGIN);
  SetButtonEnabled("RestorePurchase", false);
  // Signed in is judged by the title screen being gone, not by the login type. Reset and account
  // removal need an account to work on, so they stay disabled on the title screen.
  bool signedIn = !Tirvex::GameManager::Instance().HasKey<UITitle>();
  SetButtonEnabled("Reset", signedIn);
  SetButtonEnabled("DropAccount", signedIn);
  auto login = static_cast<kLOGIN_TYPE>(config.LOGIN_TYPE);
  SetButtonEnabled("RestoreAccount", login == kLOGIN_TYPE::Google ||
                                         login == kLOGIN_TYPE::Facebook ||
                                         login == kLOGIN_TYPE::Apple);
  UpdatePersonalAdLook();
  if (m_RootOfPersonalAdInfo) m_RootOfPersonalAdInfo->SetActive(false);
  ShowPage(false);
  // A drag left over from the last time the screen was open must not go on.
  m_Dragging = nullptr;
}

void UIConfig::Notify(int value) {
  if (static_cast<kNOTIFY>(value) == kNOTIFY::ContactUs) SendSupportMail();
}

// Serves the close button as well as the back key. Volume and vibration changes are in memory only
// until this save.
void UIConfig::OnEscapeEvent() {
  Play(kSOUND_EFFECT::Touch_02);
  DataManager::Instance().SaveConfigData();
  Tirvex::GameManager::Instance().Pop<UIConfig>();
}

// ==== widgets

void UIConfig::SetSlider(Slider& slider, float value) {
  // The clamp keeps the thumb on its track whatever number was stored. The thumb's x counts from
  // the middle of the track: 0.25 on a track 400 wide gives -100.
  value = std::clamp(value, 0.f, 1.f);
  if (slider.fill) slider.fill->fillAmount = value;
  if (slider.thumb && slider.track)
    slider.thumb->position.x = (value - 0.5f) * slider.track->size.x;
}

void UIConfig::SetToggles(ui::Node* on, ui::Node* off, bool value) {
  for (auto [node, active] : {std::pair{on, value}, std::pair{off, !value}}) {
    if (!node) continue;
    if (auto* sprite = node->GetComponent<ui::Sprite>())
      sprite->SetSpriteName(active ? kENABLED_BUTTON : kDISABLED_BUTTON);
  }
  // The push pair is recognised by its "on" node, as it is the one with a state label; the
  // vibration pair skips this.
  if (on == m_TogglePushOn && m_LabelOfPushState)
    m_LabelOfPushState->SetText(
        TextManager::Instance().GetLocalText(value ? kTEXT_PUSH_ON : kTEXT_PUSH_OFF));
}

void UIConfig::SetButtonEnabled(const char* name, bool enabled) {
  ui::Node* button = m_RootOfButtons ? m_RootOfButtons->Find(name) : nullptr;
  if (!button) return;
  if (auto* sprite = button->GetComponent<ui::Sprite>())
    sprite->SetSpriteName(enabled ? kENABLED_BUTTON : kDISABLED_BUTTON);
  // The look is the state: a disabled button still answers with its sound.
  button->SetTag(enabled ? "" : "Disabled");
}

bool UIConfig::IsButtonEnabled(const char* name) const {
  ui::Node* button = m_RootOfButtons ? m_RootOfButtons->Find(name) : nullptr;
  // A missing button counts as disabled, so its action is refused.
  return button && button->Tag() != "Disabled";
}

// The sliders follow a press on their track and every move while it is held.
void UIConfig::Update(const platform::FrameTime& time) {
  TxLayer::Update(time);
  // While another layer such as a question is on top, the sliders do not react to presses meant
  // for it.
  if (!Tirvex::HasHost() || !IsActive() || !Tirvex::GameManager::Instance().IsTop<UIConfig>())
    return;
  platform::Host& host = Tirvex::Host();
  for (const auto& e : host.GetInput().PointerEvents()) {
    // Pointer events come in pixels, while the hit test and the track's rectangle use interface
    // coordinates.
    platform::Vec2 at = host.Scene().PixelToUi(e.position);
    if (e.phase == platform::PointerPhase::Began) {
      ui::Collider* hit = host.Scene().HitTest(at);
      // Each new press drops the old drag first, so a press beside the sliders moves neither of
      // them.
      m_Dragging = nullptr;
      // The press may land on the track itself or on a direct child of it with a collider of its
      // own, such as the thumb.
      for (Slider* s : {&m_SliderBGM, &m_SliderEffect})
        if (hit && s->track && (hit->GetNode() == s->track || hit->GetNode()->Parent() == s->track))
          m_Dragging = s;
    }
    // A cancelled press stops here and keeps the last value, while a normal release is still
    // applied below before the drag ends.
    if (!m_Dragging || e.phase == platform::PointerPhase::Canceled) {
      m_Dragging = nullptr;
      continue;
    }
    platform::Rect rect = m_Dragging->track->WorldRect();
    // A touch at x 150 on a track that starts at 100 and is 200 wide gives 0.25. A finger past
    // either end holds 0 or 1, and a track without width gives 0 instead of dividing by it.
    float value = rect.w > 0 ? std::clamp((at.x - rect.x) / rect.w, 0.f, 1.f) : 0.f;
    SetSlider(*m_Dragging, value);
    if (m_Dragging == &m_SliderBGM)
      OnChangeBGMVolume(value);
    else
      OnChangeEffectVolume(value);
    if (e.phase == platform::PointerPhase::Ended) m_Dragging = nullptr;
  }
}

// ==== controls

void UIConfig::ShowPage(bool privacy) {
  // Exactly one page is active at a time, and the tab pictures follow the same flag.
  m_RootOfDefault->SetActive(!privacy);
  m_RootOfPrivacy->SetActive(privacy);
  for (auto [path, active] :
       {std::pair{"Frame/TabDefault", !privacy}, std::pair{"Frame/TabPrivacy", privacy}})
    if (ui::Node* tab = GetNode()->Find(path))
      if (auto* sprite = tab->GetComponent<ui::Sprite>())
        sprite->SetSpriteName(active ? kENABLED_BUTTON : kDISABLED_BUTTON);
}

void UIConfig::OnTouchDefault() {
  Play(kSOUND_EFFECT::Touch_01);
  ShowPage(false);
}

void UIConfig::OnTouchPrivacy() {
  Play(kSOUND_EFFECT::Touch_01);
  ShowPage(true);
}

void UIConfig::OnTouchVibrateOnOff(bool on) {
  Play(kSOUND_EFFECT::ChoiceConfirm);
  CONFIG_DATA& config = DataManager::Instance().GetConfigData();
  // Touching the side that is already chosen gives the sound and nothing else.
  if (config.VIBRATE == on) return;
  config.VIBRATE = on;
  Tirvex::UtilManager::Instance().SetActiveVibrate(on);
  SetToggles(m_ToggleVibrateOn, m_ToggleVibrateOff, on);
}

void UIConfig::OnChangeBGMVolume(float value) {
  CONFIG_DATA& config = DataManager::Instance().GetConfigData();
  // A held finger can send many events with the same value, and those stop here. A change is
  // applied at once but not saved, as saving on each move of a drag would be wasteful.
  if (config.VOLUME_BGM == value) return;
  config.VOLUME_BGM = value;
  Tirvex::SoundManager::Instance().SetBGMVolume(value);
}

void UIConfig::OnChangeEffectVolume(float value) {
  CONFIG_DATA& config = DataManager::Instance().GetConfigData();
  if (config.VOLUME_EFFECT == value) return;
  config.VOLUME_EFFECT = value;
  Tirvex::SoundManager::Instance().SetEffectVolume(value);
}

void UIConfig::OnTouchPushOnOff(bool on) {
  Play(kSOUND_EFFECT::ChoiceConfirm);
  auto& data = DataManager::Instance();
  // Switching off needs no permission and is done at once; switching on waits for the answer
  // below.
  if (!on) {
    data.GetConfigData().PUSH = false;
    data.SaveConfigData();
    SetToggles(m_TogglePushOn, m_TogglePushOff, false);
    if (TheHooks().setPushable) TheHooks().setPushable(false);
    return;
  }
  // The answer may come after the screen has closed, so the callback holds only a weak pointer and
  // not the screen.
  std::weak_ptr<UIConfig*> self = m_Self;
  auto answer = [self](bool granted) {
    auto& data = DataManager::Instance();
    if (granted) {
      data.GetConfigData().PUSH = true;
      data.SaveConfigData();
      if (TheHooks().setPushable) TheHooks().setPushable(true);
    }
    // The setting is already stored by now, with or without the screen; only the redraw needs it.
    auto alive = self.lock();
    if (!alive || !*alive) return;
    UIConfig* screen = *alive;
    // Drawn from the stored setting and not from the answer, so a refusal leaves the toggles
    // showing what is really saved.
    screen->SetToggles(screen->m_TogglePushOn, screen->m_TogglePushOff, data.GetConfigData().PUSH);
  };
  // With no permission hook set there is nobody to ask, and the answer counts as granted.
  if (TheHooks().requestPushPermission)
    TheHooks().requestPushPermission(answer);
  else
    answer(true);
}

void UIConfig::OnTouchLanguage() {
  Play(kSOUND_EFFECT::Touch_01);
  // This way out does not pass through OnEscapeEvent, so it has to save the changes itself.
  DataManager::Instance().SaveConfigData();
  Tirvex::GameManager::Instance().Pop<UIConfig>();
  Tirvex::GameManager::Instance().Push<UILanguage>(Constants::kPREFAB_UI_LANGUAGE);
}

void UIConfig::OnTouchRestoreKoreanAccount() {
  Play(kSOUND_EFFECT::Touch_02);
  if (!IsButtonEnabled("RestoreAccount")) return;
  Play(kSOUND_EFFECT::Touch_01);
  Tirvex::GameManager::Instance().Push<UIRestoreAccount>(Constants::kPREFAB_UI_RESTORE_ACCOUNT);
}

void UIConfig::OnTouchRestorePurchase() {
  Play(kSOUND_EFFECT::Touch_02);
}

bool UIConfig::OpenWebAddress(const std::string& address) {
  std::string lower = address.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  if (!web || !platform::Device::IsOpenableAddress(address)) {
    platform::LogWarning("settings: an address that is not a web page is not opened");
    return false;
  }
  return platform::Device::Instance().OpenAddress(address);
}

std::string UIConfig::LegalAddress(const std::string& base, bool korean) {
  // A base of "terms" becomes "terms.php" in Korean and "terms_eng.php" in any other language. An
  // empty base stays empty, and OpenWebAddress then refuses it.
  return base.empty() ? std::string() : base + (korean ? ".php" : "_eng.php");
}

void UIConfig::OnTouchFAQ() {
  OpenWebAddress(DataManager::Instance().m_ServerData.FAQ);
}

void UIConfig::OnTouchToS() {
  OpenWebAddress(
      LegalAddress(platform::Settings::Instance().GetString("legal.privacyUrl"), IsKorean()));
}

void UIConfig::OnTouchPrivacyPolicy() {
  OnTouchToS();
}

void UIConfig::OnTouchDoNotSell() {
  Play(kSOUND_EFFECT::Touch_01);
  // The callback captures nothing, so it still works if the screen closes while the question is
  // open; the language is read when the player confirms.
  Ask(kTEXT_DO_NOT_SELL_QUESTION, [] {
    OpenWebAddress(
        LegalAddress(platform::Settings::Instance().GetString("legal.ccpaUrl"), IsKorean()));
  });
}

void UIConfig::OnTouchPersonalAdInfo() {
  Play(kSOUND_EFFECT::Touch_01);
  if (m_RootOfPersonalAdInfo)
    m_RootOfPersonalAdInfo->SetActive(!m_RootOfPersonalAdInfo->ActiveSelf());
}

void UIConfig::OnTouchPersonalAd() {
  Play(kSOUND_EFFECT::Touch_01);
  // Withdrawing consent takes effect at once; only giving it is asked about first.
  if (m_IsPersonalAd) {
    SetPersonalAd(false);
    return;
  }
  std::weak_ptr<UIConfig*> self = m_Self;
  Ask(kTEXT_PERSONAL_AD_QUESTION, [self] {
    if (auto alive = self.lock(); alive && *alive) (*alive)->SetPersonalAd(true);
  });
}

// One answer sets three flags that have to agree: switching on stores personal ads as true and
// both do-not-sell and refused as false, and switching off stores the reverse. The consent is
// passed on last, when the stored data already holds the new answer.
void UIConfig::SetPersonalAd(bool on) {
  m_IsPersonalAd = on;
  UpdatePersonalAdLook();
  auto& data = DataManager::Instance();
  CONFIG_DATA& config = data.GetConfigData();
  config.IS_PERSONAL_AD = on;
  config.IS_DO_NOT_SELL = !on;
  // The player's own answer outlasts the next start's consent check.
  config.IS_PERSONAL_AD_REFUSED = !on;
  data.SaveConfigData();
  PrivacyManager::Instance().SetPrivacyConsent();
}

void UIConfig::UpdatePersonalAdLook() {
  if (m_SpriteOfPersonalAd) {
    m_SpriteOfPersonalAd->position.x =
        m_IsPersonalAd ? kACTIVE_TOGGLE_POS_X : kDEACTIVE_TOGGLE_POS_X;
    if (ui::Node* track = m_SpriteOfPersonalAd->Parent())
      if (auto* sprite = track->GetComponent<ui::Sprite>())
        sprite->SetSpriteName(m_IsPersonalAd ? kENABLED_BUTTON : kDISABLED_BUTTON);
  }
  if (m_LabelOfPersonalAd)
    m_LabelOfPersonalAd->SetText(
        BundleText(m_IsPersonalAd ? kTEXT_PERSONAL_AD_ON : kTEXT_PERSONAL_AD_OFF));
}

void UIConfig::OnTouchContact() {
  Play(kSOUND_EFFECT::Touch_01);
  SendSupportMail();
}

// Serves the contact button and the ContactUs notification. The closing texts are joined into one
// string, and the user id, login type and bundle version are handed over as separate values.
void UIConfig::SendSupportMail() {
  auto& text = TextManager::Instance();
  auto& data = DataManager::Instance();
  std::string closing;
  for (int code : kMAIL_CLOSING) closing += text.GetLocalText(code);
  auto login = static_cast<kLOGIN_TYPE>(data.m_ConfigData.LOGIN_TYPE);
  std::string loginName(Tirvex::EnumToName(login));
  // Before any sign-in there is no record: not banned, no identifier.
  Tirvex::UtilManager::Instance().SendToMail(
      text.GetLocalText(kTEXT_MAIL_ADDRESS),
      BundleText(data.m_GameData.IS_BAN ? kTEXT_MAIL_SUBJECT_BANNED : kTEXT_MAIL_SUBJECT),
      text.GetLocalText(kTEXT_MAIL_FRONT), closing, FirebaseManager::Instance().GetUUID(),
      loginName, std::to_string(data.m_ConfigData.BUNDLE_VERSION));
}

// Uses no screen, because it also runs as the last step of dropping the account, when the settings
// have been closed. The login state and auto login are cleared before the restart, so that the
// next start does not find the old sign-in, and the restart request comes last because nothing
// after it could be relied on.
void UIConfig::SignOut() {
  Play(kSOUND_EFFECT::Touch_01);
  auto& data = DataManager::Instance();
  data.SetLoginState(false, false, false);
  data.SetAutoLogin(false, static_cast<int>(kLOGIN_TYPE::None));
  FirebaseManager::Instance().SignOut();
  AnalyticsManager::SetUserID("");
  // Asked first, so that signing out does not touch an ad manager that was never started.
  if (AppLovinManager::Exists()) AppLovinManager::Instance().DisposeObject();
  Tirvex::RestartHook::Request();
}

void UIConfig::OnTouchSignOut() {
  Play(kSOUND_EFFECT::Touch_02);
  if (!IsButtonEnabled("SignOut")) return;
  Ask(kTEXT_SIGN_OUT_QUESTION, [] { SignOut(); });
}

void UIConfig::OnTouchDropAccount() {
  Play(kSOUND_EFFECT::Touch_02);
  if (!IsButtonEnabled("Reset")) return;
  // The screen saves and closes before the question appears. A player who cancels is therefore
  // back on the screen below, and the callbacks must not refer to this one.
  DataManager::Instance().SaveConfigData();
  Tirvex::GameManager::Instance().Pop<UIConfig>();
  // Asked twice: the account and everything in it cannot come back.
  Ask(kTEXT_DROP_ACCOUNT_QUESTION, [] {
    // Ask uses the same UIPopup object whose confirm callback is still running here, so the second
    // question is handed to the host instead of being asked from inside it.
    Tirvex::Host().Invoke(0, [] {
      // Signing out is the callback of the account request, so it does not happen if the player
      // cancels here.
      Ask(kTEXT_DROP_ACCOUNT_AGAIN,
          [] { NetworkManager::Instance().DropAccount([] { SignOut(); }); });
    });
  });
}

void UIConfig::OnTouchReset() {
  Play(kSOUND_EFFECT::Touch_02);
  if (!IsButtonEnabled("Reset")) return;
  DataManager::Instance().SaveConfigData();
  Tirvex::GameManager::Instance().Pop<UIConfig>();
  Ask(kTEXT_RESET_QUESTION, [] {
    // Clearing the gifts held in memory and restarting both wait for this request's callback, so
    // local data is not wiped ahead of the server's answer.
    NetworkManager::Instance().ReqFinishedEnding(0, 0, {}, [] {
      AnalyticsManager::LogEvent("Initialization");
      DataManager::Instance().m_GameData.GIFTS.clear();
      Tirvex::RestartHook::Request();
    });
  });
}
