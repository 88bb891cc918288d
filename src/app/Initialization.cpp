/*
 * Runs start-up as a chain of callbacks rather than one long call. Start() sets up the managers,
 * then a timer leads to the consent check, the consent check to the logo, and the logo to
 * ReadyToStart(), which opens the screens. RestartGame() joins the chain at its last link, after
 * clearing what the previous round built. m_IsInit carries over between rounds and decides whether
 * the backend check is repeated. The callbacks capture this object, so it must outlive each
 * pending step.
 */
#include "app/Initialization.h"

#include "content/AssetBundleConstants.h"
#include "content/Constants.h"
#include "content/ResourceManager.h"
#include "content/UtilManager.h"
#include "delivery/BundleManager.h"
#include "frame/Engine.h"
#include "frame/EventManager.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/UILogo.h"
#include "frame/UINetworkProgress.h"
#include "frame/UIPopup.h"
#include "frame/UIToast.h"
#include "frame/UITouchEffect.h"
#include "lobby/UITitle.h"
#include "localization/LocalizationSettings.h"
#include "localization/TextManager.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/ui/LineBreak.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "server/ActiveUserTracker.h"
#include "server/DataManager.h"
#include "server/FirebaseManager.h"
#include "server/UINoticeSlot.h"
#include "server/UIValidClient.h"
#include "services/AdjustManager.h"
#include "services/AppEventManager.h"
#include "services/InitOnlineServices.h"
#include "services/PrivacyManager.h"
#include "services/PushManager.h"
#include "services/TxFacebook.h"
#include "services/TxTwitter.h"
#include "story/SoundManager.h"
#include "story/StoryManager.h"
#include "story/UISubTitlePopup.h"

namespace Tirvex {

namespace {
std::string Setting(const char* key) {
  return platform::Settings::Instance().GetString(key);
}
}  // namespace

// Gives null both when no node has the tag and when the tagged node lacks this component, so
// callers must check.
Initialization* Initialization::Find() {
  ui::Node* node = Scene().FindWithTag("Initialization");
  return node ? node->GetComponent<Initialization>() : nullptr;
}

void Initialization::Start() {
  auto& gm = GameManager::Instance();
  gm.Initialization();
  gm.SetDefaultScreenSize(720, 1280);
  InitOnlineServices::Instance().Initialization();
  AdjustManager::Instance().Initialization();

  auto& sound = SoundManager::Instance();
  sound.m_BGMRootPath = "Sound/BGM/";
  sound.m_EffectRootPath = "Sound/Effect/";
  sound.Initialization();

  DataManager::Instance().Initialization();
  // The configuration is read after DataManager's Initialization and after the sound manager's
  // own. Its values are handed over once here, vibration to UtilManager and both volumes to the
  // sound manager.
  const auto& config = DataManager::Instance().m_ConfigData;
  UtilManager::Instance().m_bVibrate = config.VIBRATE;
  sound.SetBGMVolume(config.VOLUME_BGM);
  sound.SetEffectVolume(config.VOLUME_EFFECT);

  LoadLocalText();

  gm.SetUIRootTag("UIRoot");
  PoolManager::Instance().Initialization("UIRoot");
  // The toast pool is needed before ReadyToStart() builds the others, since the consent steps come
  // first.
  PoolManager::Instance().Create<UIToast>(Constants::kPREFAB_UI_TOAST, 1);
  PrivacyManager::Instance().Initialization();

  // About ten frames later.
  float frame = Host().Time().deltaTime > 0 ? Host().Time().deltaTime
                                            : 1.f / static_cast<float>(Host().TargetFrameRate());
  // The delay is in seconds, so the frame count is multiplied by a frame's length. With no
  // measured frame yet and a target rate of 60, that is 10 * 1/60, about 0.17 seconds.
  Host().Invoke(10 * frame, [this] { InitPrivacyConsent(); });
}

void Initialization::LoadLocalText() {
  // Labels break their lines by the rules of the language their texts are in.
  const LocalizationSettings& settings = LocalizationSettings::Instance();
  const LocalizationData* language = settings.Find(settings.GetCurrentLanguage());
  // Set before the texts are read, so line breaking follows the language even if the file is
  // missing. A language without a record gives an empty code instead of a null access.
  ui::SetLineBreakLanguage(language ? language->m_Code : std::string());
  auto text = platform::Resources::Instance().ReadBuiltinText("Scripts/STRING_LOCAL.json");
  // A missing file is logged and start-up carries on without these texts.
  if (!text) {
    platform::LogError("Scripts/STRING_LOCAL: the built-in texts are missing");
    return;
  }
  TextManager::Instance().LoadJson(*text, true);
}

void Initialization::InitPrivacyConsent() {
  auto& privacy = PrivacyManager::Instance();
  // The pre-consent action is registered before the check begins, so it is in place whenever the
  // check wants it.
  privacy.SetPreConsentAction([this] { InitToPreConsentChecking(); });
  privacy.CheckPrivacyConsent([this] { InitToReady(); });
}

void Initialization::InitToPreConsentChecking() {
  PushManager::Instance().Initialization();
}

void Initialization::InitToReady() {
  GameManager::Instance().Push<UILogo>(Constants::kPREFAB_UI_LOGO, [this] { ReadyToStart(); });
}

// Serves the first start and each restart, so everything above the m_IsInit test runs again each
// time.
void Initialization::ReadyToStart() {
  TxTwitter::Instance().Initialization(
      Setting("social.twitter.url"), Setting("social.twitter.oauthToken"),
      Setting("social.twitter.oauthTokenSecret"), Setting("social.twitter.consumerKey"),
      Setting("social.twitter.consumerSecret"), Setting("social.twitter.appId"));

  auto& resources = ResourceManager::Instance();
  resources.SetResourceLoadType(true);
  resources.SetBundleTargetDirectory(AssetBundleConstants::Instance().BundleTargetDirectory);
  resources.SetBundleAtlasDirectory("Atlas");

  auto& pools = PoolManager::Instance();
  // Start() already asked for this pool on the first round, but RestartGame() clears all pools, so
  // the toast has to be requested here too.
  pools.Create<UIToast>(Constants::kPREFAB_UI_TOAST, 1);
  pools.Create<UINoticeSlot>(Constants::kPREFAB_UI_NOTICE_SLOT, 1);
  pools.Create<UITouchEffect>(Constants::kPREFAB_UI_TOUCH_EFFECT, 1);

  auto& gm = GameManager::Instance();
  gm.SetTouchEffectType([](platform::Vec2 position) {
    // Pop can return null, in which case the touch simply shows no effect.
    if (auto* effect = PoolManager::Instance().Pop<UITouchEffect>()) effect->Play(position);
  });

  gm.Push<UINetworkProgress>(Constants::kPREFAB_UI_NETWORK_PROGRESS);
  gm.Push<UIPopup>(Constants::kPREFAB_UI_POPUP);
  gm.Push<UISubTitlePopup>(Constants::kPREFAB_UI_SUB_TITLE_POPUP);
  gm.Push<UITitle>(Constants::kPREFAB_UI_TITLE);

  // The check was answered in an earlier round, so the validation screen opens directly and the
  // service set-up below is skipped.
  if (m_IsInit) {
    gm.Push<UIValidClient>(Constants::kPREFAB_UI_VALID_CLIENT);
    return;
  }
  AppEventManager::Instance().Initialization();
  TxFacebook::Instance().Initialization(Setting("social.facebook.accountId"),
                                        Setting("social.facebook.appId"),
                                        Setting("social.facebook.url"));
  // The answer reaches this handler on the main thread whatever it says; a failure surfaces
  // later, at sign-in.
  FirebaseManager::Instance().CheckAndFixDependenciesAsync([this](bool) {
    FirebaseManager::Instance().Initialization();
    // The screen is pushed through an EventManager event, not from inside the answer handler
    // itself.
    EventManager::Instance().AddEvent(
        [] { GameManager::Instance().Push<UIValidClient>(Constants::kPREFAB_UI_VALID_CLIENT); });
    // Set whatever the answer was. A restart before this point still takes the long path.
    m_IsInit = true;
  });
}

// Texts are reloaded first so that the new round uses the language current now. The Exists() tests
// keep a manager from being created only to be disposed.
void Initialization::RestartGame() {
  LoadLocalText();
  SoundManager::Instance().Clear();
  if (StoryManager::Exists()) StoryManager::Instance().DisposeObject();
  GameManager::Instance().Clear([this] {
    // The teardown dropped every focus listener; the sound manager keeps pausing music in the
    // background only if it registers again.
    SoundManager::Instance().Initialization();
    // Pools go after the screens are cleared and before ReadyToStart(), which creates them anew.
    PoolManager::Instance().Clear();
    if (ActiveUserTracker::Exists()) ActiveUserTracker::Instance().DisposeObject();
    if (ResourceManager::Exists()) ResourceManager::Instance().DisposeObject();
    if (BundleManager::Exists()) BundleManager::Instance().DisposeObject();
    ReadyToStart();
  });
}

}  // namespace Tirvex
