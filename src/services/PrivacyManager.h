#pragma once
// Privacy consent before the game starts. The consent service answers through the platform's
// consent interface; without one the consent information cannot be updated, which counts as
// consent to personalised ads (the update-failed path), and start-up goes on.
#include <functional>
#include <memory>
#include <vector>

#include "frame/SingletonSceneObject.h"

class IPrivacyStrategy {
 public:
  virtual ~IPrivacyStrategy() = default;
  virtual void CheckPrivacyPolicy(std::function<void()> callback) = 0;
  virtual void SetPrivacyConsent() = 0;
};

class PrivacyManager : public Tirvex::SingletonSceneObject<PrivacyManager> {
 public:
  std::unique_ptr<IPrivacyStrategy> m_PrivacyStrategy;
  std::vector<bool> m_ListOfIsPersonalAd{true};
  std::function<void()> m_ActionOfPreConsent;
  bool m_IsTestModeOfGDPR = false;

  void Initialization() override;
  void SetPreConsentAction(std::function<void()> action) { m_ActionOfPreConsent = std::move(action); }
  void CheckPrivacyConsent(std::function<void()> callback);
  void SetPrivacyConsent();
  void CheckConsentInfo(std::function<void()> callback);
  void AddPersonalAd(bool personal) { m_ListOfIsPersonalAd.push_back(personal); }
  // Whether every consent answer so far allows personalised ads.
  bool IsPersonalAd() const;
};

class PrivacyAndroid : public IPrivacyStrategy {
 public:
  void CheckPrivacyPolicy(std::function<void()> callback) override;
  void SetPrivacyConsent() override {}
};
