/*
 * Turns game actions into named events with text parameters and counts the play time in the
 * foreground. The event methods collect their parameters, partly from the functions of one shared
 * Source, and pass them to the general AppEvent, which serves the social network and the backend
 * analytics. Initialization has to load the stored play time first; until then Update counts
 * nothing and SavePlayTime writes nothing.
 */
#include "services/AppEventManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "frame/PreferenceManager.h"
#include "platform/Host.h"

namespace {
// Built on first use and shared by static and member functions, so SetSource works before a
// manager exists. Each function in it may be unset, which is why callers test it before the call.
AppEventManager::Source& TheSource() {
  static AppEventManager::Source source;
  return source;
}

constexpr int64_t kDAY_MS = 86'400'000;
constexpr double kDAY_SECONDS = 86'400;

std::string Name(auto value) {
  return std::string(Tirvex::EnumToName(value));
}

// The whole text must be one finite number that is not negative: "12.5" gives 12.5, while "12s",
// "-3", "inf" and an empty text give 0.
double ReadSeconds(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
    return 0;
  return value;
}

// to_chars writes the shortest text that reads back as the same double, whatever the locale, so
// saving and loading do not change the total.
std::string SecondsText(double seconds) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}
}  // namespace

void AppEventManager::SetSource(Source source) {
  TheSource() = std::move(source);
}

void AppEventManager::Initialization() {
  // A second run would read the stored value again and lose the seconds counted since the last
  // save.
  if (m_Initialized) return;
  m_Initialized = true;
  m_PlayTime = ReadSeconds(Tirvex::PreferenceManager::Instance().LoadString(kPLAY_TIME_KEY, "0"));
}

void AppEventManager::DisposeObject() {
  SavePlayTime();
  Tirvex::SingletonSceneObject<AppEventManager>::DisposeObject();
}

void AppEventManager::Update(const platform::FrameTime& time) {
  // Unscaled time keeps the count right when the game clock is slowed or paused.
  if (m_Initialized && m_Focused) m_PlayTime += time.unscaledDeltaTime;
}

void AppEventManager::OnApplicationFocus(bool focused) {
  m_Focused = focused;
  // A mobile system may end a background process without notice, so the total is written as soon
  // as focus goes.
  if (!focused) SavePlayTime();
}

void AppEventManager::SavePlayTime() {
  if (!m_Initialized) return;
  auto& prefs = Tirvex::PreferenceManager::Instance();
  // Another copy of the game may have counted more in the meantime: keep the larger.
  double stored = ReadSeconds(prefs.LoadString(kPLAY_TIME_KEY, "0"));
  // With 500 stored and 420 here the total becomes 500. The two are not added, since both counts
  // started from the same saved time.
  if (stored > m_PlayTime) m_PlayTime = stored;
  prefs.SaveString(kPLAY_TIME_KEY, SecondsText(m_PlayTime));
}

// ==== sending

void AppEventManager::AppEvent(const std::string& name, const Params& params,
                               bool /*isImmediate*/) {
  platform::Analytics* analytics = platform::AnalyticsService();
  if (!analytics) return;
  // Consent holds back only the social network; the backend call below is made either way.
  if (m_IsConsent && analytics->IsSocialInitialized()) analytics->LogAppEvent(name, 0, params);
  platform::TypedAnalyticsParams typed;
  typed.reserve(params.size());
  for (const auto& [key, value] : params)
    typed.emplace_back(key, platform::TypedAnalyticsValue(value));
  analytics->LogEvent(name, typed);
}

void AppEventManager::AppEvent(kEVENT_NAME name) {
  // The enumerator's own name is sent, so renaming one changes the event that the analytics
  // receives.
  AppEvent(Name(name), GetDefaultParams());
}

void AppEventManager::AppEventButton(kBUTTON button) {
  AppEvent(Name(kEVENT_NAME::ButtonClick), {{"type", Name(button)}});
}

void AppEventManager::AppEventLobbyArrive() {
  Params params = GetDefaultParams();
  static constexpr const char* kGIFTS[] = {"gift_ys", "gift_sw",    "gift_jk",   "gift_yh",
                                           "gift_sm", "gift_all_1", "gift_all_2"};
  for (int i = 0; i < 7; ++i) {
    // Item codes 2000 to 2006 match kGIFTS by position: i = 3 asks for item 2003 and reports it as
    // "gift_yh". Without a source the count is 0.
    int64_t owned = TheSource().ownedCount ? TheSource().ownedCount(2000 + i) : 0;
    params.emplace_back(kGIFTS[i], std::to_string(owned));
  }
  AppEvent(Name(kEVENT_NAME::Lobby_arrive), params);
}

void AppEventManager::AppEventDMPlay(int32_t characterCode, const std::string& storyName,
                                     bool gemUse) {
  Params params = GetDefaultParams();
  params.emplace_back("character_choice", std::to_string(characterCode));
  params.emplace_back("dm_choice", storyName);
  params.emplace_back("gem_use", gemUse ? "true" : "false");
  AppEvent(Name(kEVENT_NAME::Dm_play), params);
}

void AppEventManager::AppEventAd(bool isRv, bool isComplete) {
  // The two flags choose a parameter and its counter together: a rewarded ad that was only viewed
  // gives "ad_view_rv" with AD_VIEW_RV_COUNT. Both choices must stay in step.
  const char* key = isComplete ? (isRv ? "ad_complete_rv" : "ad_complete_is")
                               : (isRv ? "ad_view_rv" : "ad_view_is");
  const char* counter = isComplete ? (isRv ? "AD_COMPLETE_RV_COUNT" : "AD_COMPLETE_IS_COUNT")
                                   : (isRv ? "AD_VIEW_RV_COUNT" : "AD_VIEW_IS_COUNT");
  Params params = GetDefaultParams();
  params.emplace_back(
      key, std::to_string(TheSource().recordCounter ? TheSource().recordCounter(counter) : 0));
  AppEvent(Name(kEVENT_NAME::Ad), params);
}

void AppEventManager::AppEventOfferwall() {
  Params params = GetDefaultParams();
  // The count is read while the event is built, so the record has to include this completion
  // before the call if the event should show it.
  int64_t count =
      TheSource().recordCounter ? TheSource().recordCounter("OFFERWALL_COMPLETE_COUNT") : 0;
  params.emplace_back("offerwall_complete", std::to_string(count));
  AppEvent(Name(kEVENT_NAME::Offerwall), params);
}

void AppEventManager::AppEventStoreOpen() {
  Params params = GetDefaultParams();
  params.emplace_back("open_location", TheSource().openLocation ? TheSource().openLocation() : "");
  AppEvent(Name(kEVENT_NAME::Store_open), params);
}

void AppEventManager::AppEventUseGem(kUSE_RUBY_TYPE type) {
  Params params = GetDefaultParams();
  params.emplace_back("use_gem_type", Name(type));
  AppEvent(Name(kEVENT_NAME::Use_gem), params);
}

void AppEventManager::PurchaseAppEvent(const std::string& purchaseType, double price,
                                       const std::string& currency, bool isReviewVersion) {
  Params params = GetDefaultParams();
  params.emplace_back("purchase_type", purchaseType);
  params.emplace_back("open_location", TheSource().openLocation ? TheSource().openLocation() : "");
  AppEvent(Name(kEVENT_NAME::Payment), params);
  // The review flag holds back only the purchase with its price; the Payment event above has
  // already gone through AppEvent.
  if (isReviewVersion || !m_IsConsent) return;
  platform::Analytics* analytics = platform::AnalyticsService();
  if (analytics && analytics->IsSocialInitialized())
    analytics->LogPurchase(price, currency, params);
}

void AppEventManager::ShowAppOpenAdEvent() {
  AppEvent(Name(kEVENT_NAME::App_Opening_Ad_View), {});
}

void AppEventManager::AppEventCustomBannerTouch(const std::string& projectName,
                                                const std::string& languageCode) {
  AppEvent("CROSS_PROMOTION_" + projectName + "_" + languageCode, GetDefaultParams());
}

void AppEventManager::RegistNewUser() {
  // Without a clock nothing is stored, and UserType answers "normal" for an empty text.
  if (!TheSource().now) return;
  Tirvex::PreferenceManager::Instance().SaveString(kNEW_USER_KEY,
                                                   std::to_string(TheSource().now()));
}

void AppEventManager::BeginEpisode(int32_t episodeType) {
  // Type 0 is the prologue and 5 an ending; other values count as ordinary episodes.
  if (episodeType == 0)
    AppEvent(kEVENT_NAME::prologue_start);
  else if (episodeType == 5)
    AppEvent(kEVENT_NAME::Ending_start);
  else
    AppEvent(kEVENT_NAME::Episode_start);
}

void AppEventManager::EndEpisode(int32_t episodeType, const std::string& eventName,
                                 bool hasDirection) {
  if (episodeType == 0) {
    AppEvent(kEVENT_NAME::prologue_end);
    return;
  }
  // The two checks are independent, so a story can send its own event, Episode_clear, both or
  // neither.
  if (!eventName.empty()) AppEvent(eventName, {});
  if (hasDirection) AppEvent(kEVENT_NAME::Episode_clear);
}

void AppEventManager::IngameBanner(const std::string& name, bool isTouchBanner) {
  // The cast drops the fraction, so play_time holds whole days: 200,000 seconds are 2.31 days and
  // go out as "2", and anything under a day as "0".
  int64_t days = static_cast<int64_t>(m_PlayTime / kDAY_SECONDS);
  AppEvent(Name(kEVENT_NAME::Ingame_banner), {{"banner_click", name},
                                              {"popup_close", isTouchBanner ? "no" : "yes"},
                                              {"play_time", std::to_string(days)}});
}

// ==== the common block

AppEventManager::Params AppEventManager::GetDefaultParams() const {
  return TheSource().defaultParams ? TheSource().defaultParams() : Params{};
}

std::string AppEventManager::UserType(const std::string& newUserText, int64_t nowMs) {
  int64_t registered = 0;
  auto [end, ec] =
      std::from_chars(newUserText.data(), newUserText.data() + newUserText.size(), registered);
  // Text that is not entirely one integer counts as no registration.
  if (newUserText.empty() || ec != std::errc() || end != newUserText.data() + newUserText.size())
    return "normal";
  int64_t age = nowMs - registered;
  // Exactly 24 hours is already "normal": an age of 86,399,999 ms gives "new" and 86,400,000 gives
  // "normal". A registration time ahead of nowMs gives a negative age and so "new".
  return age < kDAY_MS ? "new" : "normal";
}
