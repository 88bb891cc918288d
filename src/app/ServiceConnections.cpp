/*
 * Joins the platform services and the game's managers by installing callbacks, so that lower
 * layers need not include the screens and managers they reach. ConnectServices() first fills empty
 * service slots with sandboxes, then sets the hooks. DisconnectServices() empties the hooks,
 * withdraws the sandboxes and only then destroys them. The two global pointers own the sandboxes,
 * while the service slots hold plain pointers to them.
 */
#include "app/ServiceConnections.h"

#include <memory>

#include "frame/GameManager.h"
#include "localization/UILanguage.h"
#include "platform/Analytics.h"
#include "platform/Attribution.h"
#include "platform/Consent.h"
#include "platform/sandbox/SandboxAnalytics.h"
#include "platform/sandbox/SandboxConsent.h"
#include "server/DataManager.h"
#include "server/FirebaseManager.h"
#include "server/NetworkManager.h"
#include "services/AppEventManager.h"
#include "services/AppLovinManager.h"
#include "services/PrivacyManager.h"
#include "services/PushManager.h"
#include "story/StoryAnalytics.h"
#include "story/UIConfig.h"

namespace app {

namespace {
std::unique_ptr<platform::SandboxAnalytics> g_Analytics;
std::unique_ptr<platform::SandboxConsent> g_Consent;

// Combines two sources: recordDoNotSell comes from the player's record, the other four flags from
// the local configuration.
PrivacyFlags ReadFlags() {
  auto& data = DataManager::Instance();
  const CONFIG_DATA& c = data.GetConfigData();
  PrivacyFlags flags;
  // Before any sign-in there is no record, hence no do-not-sell of the record.
  flags.recordDoNotSell = data.m_GameData.IS_DO_NOT_SELL;
  flags.personalAd = c.IS_PERSONAL_AD;
  flags.doNotSell = c.IS_DO_NOT_SELL;
  flags.ageRestricted = c.IS_AGE_RESTRICTED_USER;
  flags.refusedByPlayer = c.IS_PERSONAL_AD_REFUSED;
  return flags;
}

// Writes three flags back and saves the configuration. recordDoNotSell and refusedByPlayer are not
// stored here.
void SaveFlags(const PrivacyFlags& flags) {
  auto& data = DataManager::Instance();
  CONFIG_DATA& c = data.GetConfigData();
  c.IS_PERSONAL_AD = flags.personalAd;
  c.IS_DO_NOT_SELL = flags.doNotSell;
  c.IS_AGE_RESTRICTED_USER = flags.ageRestricted;
  data.SaveConfigData();
}
}  // namespace

void ConnectServices(platform::Host& host) {
  // A service installed earlier is kept. Attribution has no test of its own: it is set together
  // with analytics, to the same object.
  if (!platform::AnalyticsService()) {
    g_Analytics = platform::SandboxAnalytics::FromSettings(&host);
    platform::SetAnalyticsService(g_Analytics.get());
    platform::SetAttributionService(g_Analytics.get());
  }
  if (!platform::ConsentService()) {
    g_Consent = std::make_unique<platform::SandboxConsent>(host);
    platform::SetConsentService(g_Consent.get());
  }
  PrivacyManager::SetConfigAccess({&ReadFlags, &SaveFlags});
  AppEventManager::SetSource(story::AnalyticsSource());
  DataManager::Instance().SetNewUserHandler([] { AppEventManager::Instance().RegistNewUser(); });
  // The ban popup's contact action: the support mail of the settings screen.
  NetworkManager::Instance().SetContactUsAction([] {
    // The settings screen is opened first so that there is a screen to receive the notification.
    UIConfig::Open();
    Tirvex::GameManager::Instance().Notify<UIConfig>(UIConfig::kNOTIFY::ContactUs);
  });
  UILanguage::Hooks language;
  language.pushOff = [] { FirebaseManager::Instance().SetPushable(false); };
  language.pushRestore = [] {
    // Restores the player's saved choice rather than switching push on, so a player who had it off
    // keeps it off.
    FirebaseManager::Instance().SetPushable(DataManager::Instance().GetConfigData().PUSH);
  };
  language.hideBanner = [] {
    if (AppLovinManager::Exists()) AppLovinManager::Instance().HideBanner();
  };
  UILanguage::SetHooks(std::move(language));
  UIConfig::Hooks config;
  config.requestPushPermission = [](std::function<void(bool)> answer) {
    // Three outcomes become one answer: the first callback reports true, the other two false.
    PushManager::Instance().RequestPushPermissionAndroid([answer] { answer(true); },
                                                         [answer] { answer(false); },
                                                         [answer] { answer(false); });
  };
  config.setPushable = [](bool active) { FirebaseManager::Instance().SetPushable(active); };
  UIConfig::SetHooks(std::move(config));
}

void DisconnectServices() {
  UIConfig::SetHooks({});
  UILanguage::SetHooks({});
  if (NetworkManager::Exists()) NetworkManager::Instance().SetContactUsAction({});
  DataManager::Instance().SetNewUserHandler({});
  AppEventManager::SetSource({});
  PrivacyManager::SetConfigAccess({});
  // The slot is cleared only if it still holds this file's sandbox, so a service installed by
  // others stays.
  if (g_Consent && platform::ConsentService() == g_Consent.get())
    platform::SetConsentService(nullptr);
  if (g_Analytics && platform::AnalyticsService() == g_Analytics.get()) {
    platform::SetAnalyticsService(nullptr);
    platform::SetAttributionService(nullptr);
  }
  // Destroyed last, once no slot points at them.
  g_Consent.reset();
  g_Analytics.reset();
}

}  // namespace app
