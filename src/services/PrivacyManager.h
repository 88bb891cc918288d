#pragma once
// Privacy consent before the game starts, and applying it to everything that handles personal
// data: the advertisement mediation, the offerwall, the analytics (with the social app events)
// and the attribution.
//
// The consent service (platform::ConsentService(), none until start-up installs one) is asked
// for an update of its information; when its form is required it shows it. Each answer joins
// m_ListOfIsPersonalAd, which only grows during a process: one "no" keeps personalised
// advertising off until the next start. A failed update or form keeps what the player answered
// before (nothing yet: off) instead of counting as consent.
//
// The stored flags live in the local configuration, which sits in a higher layer: start-up
// connects SetConfigAccess (read the flags, save them). The decision itself is Decide, a pure
// function over the flags.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/SingletonSceneObject.h"

// What the configuration and the player record say.
struct PrivacyFlags {
  bool recordDoNotSell = false;  // the player record's IS_DO_NOT_SELL (false without a record)
  bool personalAd = false;       // IS_PERSONAL_AD
  bool doNotSell = false;        // IS_DO_NOT_SELL
  bool ageRestricted = true;     // IS_AGE_RESTRICTED_USER
  bool refusedByPlayer = false;  // IS_PERSONAL_AD_REFUSED: the player switched it off
};

// What every service is told.
struct ConsentDecision {
  bool adUserConsent = false;
  bool adDoNotSell = true;
  bool adAgeRestricted = false;
  bool offerwallConsent = false;
  bool offerwallBelowConsentAge = false;
  bool analyticsGranted = false;  // backend analytics storage, social app and purchase events
  bool attributionLimited = true;
  bool operator==(const ConsentDecision&) const = default;
};

class IPrivacyStrategy {
 public:
  virtual ~IPrivacyStrategy() = default;
  virtual void CheckPrivacyPolicy(std::function<void()> callback) = 0;
  virtual void SetPrivacyConsent() = 0;
};

class PrivacyManager : public Tirvex::SingletonSceneObject<PrivacyManager> {
 public:
  struct ConfigAccess {
    std::function<PrivacyFlags()> read;
    // Stores personalAd, doNotSell and ageRestricted and saves the configuration.
    std::function<void(const PrivacyFlags&)> save;
  };
  static void SetConfigAccess(ConfigAccess access);

  std::unique_ptr<IPrivacyStrategy> m_PrivacyStrategy;
  std::vector<bool> m_ListOfIsPersonalAd{true};
  std::function<void()> m_ActionOfPreConsent;
  bool m_IsTestModeOfGDPR = false;
  std::vector<std::string> m_ListOfTestID;

  // Reads the test switch ("privacy.gdprTestMode") and the test devices
  // ("privacy.testDeviceIds"), and selects the strategy.
  void Initialization() override;
  void SetPreConsentAction(std::function<void()> action) {
    m_ActionOfPreConsent = std::move(action);
  }
  void CheckPrivacyConsent(std::function<void()> callback);
  void SetPrivacyConsent();
  void CheckConsentInfo(std::function<void()> callback);
  void AddPersonalAd(bool personal) { m_ListOfIsPersonalAd.push_back(personal); }
  // Whether every consent answer so far allows personalised ads.
  bool IsPersonalAd() const;
  // IS_PERSONAL_AD from the answers and the player's own refusal, IS_DO_NOT_SELL its opposite.
  void SavePrivacyConsentData();
  void ConfirmAgeConsent(bool confirmed);

  static ConsentDecision Decide(const PrivacyFlags& flags);
  // Tells every service; the offerwall's part waits in LastDecision for its manager.
  static void Apply(const ConsentDecision& decision);
  // The flags of the configuration now (defaults without a connection).
  static PrivacyFlags ReadFlags();
  const ConsentDecision& LastDecision() const { return m_LastDecision; }

 private:
  ConsentDecision m_LastDecision;
};

class PrivacyAndroid : public IPrivacyStrategy {
 public:
  // The consent check, no age restriction, the flags saved, and the analytics consent and the
  // attribution started at once (the record's do-not-sell follows at sign-in).
  void CheckPrivacyPolicy(std::function<void()> callback) override;
  void SetPrivacyConsent() override;
};
