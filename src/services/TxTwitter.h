#pragma once
// The Twitter kit: the maker's profile page, the application id and the kit's API
// credentials (configuration values, "social.twitter.*"), the player's session, its sign-in
// and the compose dialog (platform::SocialService()). Credentials are kept in memory only and
// never logged; the maker's own access token and secret are not taken at all, since no
// request of the game signs with them.
#include <functional>
#include <string>
#include <vector>

#include "frame/SingletonObject.h"

namespace Tirvex {

class TxTwitter : public SingletonObject<TxTwitter> {
 public:
  using ResultCallback = std::function<void(bool success)>;

  void Initialization(const std::string& url, const std::string& oauthConsumerKey,
                      const std::string& oauthConsumerSecret, const std::string& appID);
  const std::string& Url() const { return m_sTwitterURL; }
  const std::string& AppId() const { return m_sAppID; }

  // callback(true) at once with a session; otherwise the kit's sign-in.
  void Authenticate(ResultCallback callback);
  // The compose dialog with the picture (empty path: none), the message and the hashtags;
  // callback(true) when it was posted, false when it failed or was cancelled, or without a
  // session.
  void Tweet(const std::string& filePath, const std::string& message,
             const std::vector<std::string>& tags, ResultCallback callback);
  // Opens the maker's page in the browser.
  void OpenURL() const;
  bool GetSession() const;
  // The session's user id in decimal; empty without one.
  std::string GetSessionID() const;
  // The session's token and secret, which the backend's sign-in checks; empty without one.
  const std::string& SessionToken() const { return m_SessionToken; }
  const std::string& SessionSecret() const { return m_SessionSecret; }
  void SignOut();

 private:
  std::string m_sTwitterURL, m_sAppID, m_ConsumerKey, m_ConsumerSecret;
  std::string m_SessionToken, m_SessionSecret;
};

}  // namespace Tirvex
