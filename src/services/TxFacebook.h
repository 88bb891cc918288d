#pragma once
// The Facebook SDK: the maker's account number, the application number and the maker's page
// (configuration values, "social.facebook.*"), and the player's sign-in for an access token
// (platform::SocialService()). The token is held by the SDK, in memory only.
#include <functional>
#include <string>

#include "frame/SingletonObject.h"

namespace Tirvex {

class TxFacebook : public SingletonObject<TxFacebook> {
 public:
  using ResultCallback = std::function<void(bool success)>;

  void Initialization(const std::string& facebookId, const std::string& appId,
                      const std::string& url);
  bool IsInitialized() const { return m_Initialized; }
  const std::string& Url() const { return m_sFacebookPageURL; }

  // Signs the player in when needed; tokenCallback(the access token), or "" on failure.
  void Authenticate(std::function<void(const std::string& token)> tokenCallback);
  // callback(true) with a token already; otherwise Initialize.
  void AuthenticateInit(ResultCallback callback);
  // The sign-in with the read permission "public_profile"; callback(false) before
  // Initialization.
  void Initialize(ResultCallback callback);
  std::string GetToken() const;
  bool HasToken() const { return !GetToken().empty(); }
  void SignOut();
  // Opens the maker's page in the browser.
  void OpenURL() const;

 private:
  std::string m_sFacebookID, m_sAppID, m_sFacebookPageURL;
  bool m_Initialized = false;
};

}  // namespace Tirvex
