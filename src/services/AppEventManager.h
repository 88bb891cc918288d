#pragma once
// Analytics events: every noteworthy action as a named event with parameters, sent to the
// backend analytics (typed, platform/Analytics.h) and to the social network's app events.
//
// Most events carry the common block of player-state parameters (GetDefaultParams). What it
// reads (the player record, the story, the tables) sits in higher layers, which connect it as
// the Source; without one, and while no player record is loaded, the block is empty.
//
// Consent: the social app events and purchase events go out only while analytics consent is
// granted (SetConsent, from the privacy manager); the backend analytics takes the consent mode
// itself and is always told.
//
// Play time counts the seconds the game spent in the foreground, across restarts and runs:
// "PlayTime" (seconds, as the text of a number) is read once and written, with a flush, each
// time the game loses focus or ends. It never goes down.
#include <cstdint>
#include <functional>
#include <string>

#include "frame/EnumName.h"
#include "frame/SingletonSceneObject.h"
#include "platform/Analytics.h"

class AppEventManager : public Tirvex::SingletonSceneObject<AppEventManager> {
 public:
  using Params = platform::AnalyticsParams;

  static constexpr const char* kNEW_USER_KEY = "NewUser";
  static constexpr const char* kPLAY_TIME_KEY = "PlayTime";

  enum class kEVENT_NAME {
    prologue_start = 0,
    prologue_end = 1,
    Lobby_arrive = 2,
    Episode_start = 3,
    Episode_clear = 4,
    Ending_start = 5,
    Store_open = 6,
    Use_gem = 7,
    Payment = 8,
    ButtonClick = 9,
    Ingame_banner = 10,
    Ad = 11,
    Dm_play = 12,
    Offerwall = 13,
    App_Opening_Ad_View = 14,
  };
  TX_ENUM_NAMES_IN_CLASS(kEVENT_NAME, prologue_start, prologue_end, Lobby_arrive, Episode_start,
                         Episode_clear, Ending_start, Store_open, Use_gem, Payment, ButtonClick,
                         Ingame_banner, Ad, Dm_play, Offerwall, App_Opening_Ad_View)

  enum class kBUTTON {
    TopBarTicket = 0,
    TopBarRuby = 1,
    TopBarHint = 2,
    Hallway = 3,
    MailBox = 4,
    Config = 5,
    LobbyOffer = 6,
    ShopOfferTapjoy = 7,
    ShopOfferIronSource = 8,
    ShopOfferPomble = 9,
    ShopAd = 10,
    HintAd = 11,
    MapCharacter = 12,
    Diary = 13,
    LobbyWardrobe = 14,
    LobbyMap = 15,
    LobbyEpisode = 16,
    DLC = 17,
    DM = 18,
    Card = 19,
  };
  TX_ENUM_NAMES_IN_CLASS(kBUTTON, TopBarTicket, TopBarRuby, TopBarHint, Hallway, MailBox, Config,
                         LobbyOffer, ShopOfferTapjoy, ShopOfferIronSource, ShopOfferPomble, ShopAd,
                         HintAd, MapCharacter, Diary, LobbyWardrobe, LobbyMap, LobbyEpisode, DLC,
                         DM, Card)

  enum class kUSE_RUBY_TYPE {
    dress = 0,
    school_time = 1,
    school_change = 2,
    store_item = 3,
    select = 4,
    dm_play = 5,
  };
  TX_ENUM_NAMES_IN_CLASS(kUSE_RUBY_TYPE, dress, school_time, school_change, store_item, select,
                         dm_play)

  // What the higher layers tell the events.
  struct Source {
    // The common block (empty without a player record).
    std::function<Params()> defaultParams;
    // Owned count of an item.
    std::function<int64_t(int32_t itemCode)> ownedCount;
    // A counter of the player record: "AD_VIEW_IS_COUNT", ..., "OFFERWALL_COMPLETE_COUNT".
    std::function<int64_t(const std::string& name)> recordCounter;
    // "episode", "lobby", "dress", "map" or empty.
    std::function<std::string()> openLocation;
    // The client clock in milliseconds.
    std::function<int64_t()> now;
  };
  static void SetSource(Source source);

  void Initialization() override;
  void DisposeObject() override;
  void Update(const platform::FrameTime& time) override;
  // Focus of the application (start-up connects it for the whole process).
  void OnApplicationFocus(bool focused);

  void SetConsent(bool granted) { m_IsConsent = granted; }
  bool IsConsent() const { return m_IsConsent; }

  // --- sending
  void AppEvent(const std::string& name, const Params& params, bool isImmediate = false);
  void AppEvent(kEVENT_NAME name);
  void AppEventButton(kBUTTON button);
  void AppEventLobbyArrive();
  void AppEventDMPlay(int32_t characterCode, const std::string& storyName, bool gemUse);
  void AppEventAd(bool isRv, bool isComplete);
  void AppEventOfferwall();
  void AppEventStoreOpen();
  void AppEventUseGem(kUSE_RUBY_TYPE type);
  // "Payment"; then, unless `isReviewVersion`, the purchase with its price to the social network.
  void PurchaseAppEvent(const std::string& purchaseType, double price, const std::string& currency,
                        bool isReviewVersion);
  void ShowAppOpenAdEvent();
  void AppEventCustomBannerTouch(const std::string& projectName, const std::string& languageCode);
  void RegistNewUser();
  void BeginEpisode(int32_t episodeType);
  // `eventName`: the story's event direction name; `hasDirection`: the story has a record.
  void EndEpisode(int32_t episodeType, const std::string& eventName, bool hasDirection);
  void IngameBanner(const std::string& name, bool isTouchBanner);

  // --- the common block's pieces that need no record
  Params GetDefaultParams() const;
  // "new" within 24 hours of "NewUser", else "normal".
  static std::string UserType(const std::string& newUserText, int64_t nowMs);

  // Play time in seconds (foreground only).
  double GetPlayTime() const { return m_PlayTime; }
  void SavePlayTime();

 private:
  double m_PlayTime = 0;
  bool m_Focused = true;
  bool m_IsConsent = false;
  bool m_Initialized = false;
};
