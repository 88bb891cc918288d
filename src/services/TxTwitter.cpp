/*
 * Wraps the Twitter session: sign-in, the compose dialog and sign-out. Authenticate has to succeed
 * before Tweet, which does not sign in by itself. The token and secret kept here are set by a
 * login's answer and cleared by SignOut.
 */
#include "services/TxTwitter.h"

#include "platform/Device.h"
#include "platform/Social.h"

namespace Tirvex {

using platform::SocialNetwork;

void TxTwitter::Initialization(const std::string& url, const std::string& oauthConsumerKey,
                               const std::string& oauthConsumerSecret, const std::string& appID) {
  m_sTwitterURL = url;
  m_ConsumerKey = oauthConsumerKey;
  m_ConsumerSecret = oauthConsumerSecret;
  m_sAppID = appID;
}

void TxTwitter::Authenticate(ResultCallback callback) {
  auto& social = platform::SocialService();
  if (social.HasSession(SocialNetwork::Twitter)) {
    if (callback) callback(true);
    return;
  }
  social.Login(SocialNetwork::Twitter, [this, callback](const platform::SocialLogin& login) {
    // A failed login also wipes the token and secret of an earlier one, so the two members never
    // mix values from different logins.
    m_SessionToken = login.ok ? login.token : std::string();
    m_SessionSecret = login.ok ? login.secret : std::string();
    if (callback) callback(login.ok);
  });
}

void TxTwitter::Tweet(const std::string& filePath, const std::string& message,
                      const std::vector<std::string>& tags, ResultCallback callback) {
  auto& social = platform::SocialService();
  if (!social.HasSession(SocialNetwork::Twitter)) {
    if (callback) callback(false);
    return;
  }
  platform::SocialPost post{SocialNetwork::Twitter, message, tags, filePath};
  // Any answer other than Posted becomes false, so callers cannot tell a cancelled dialog from an
  // error. The picture file has to stay in place until this answer; TwitterManager deletes it in
  // its callback.
  social.Share(post, [callback](platform::ShareAnswer answer) {
    if (callback) callback(answer == platform::ShareAnswer::Posted);
  });
}

void TxTwitter::OpenURL() const {
  platform::Device::Instance().OpenAddress(m_sTwitterURL);
}

bool TxTwitter::GetSession() const {
  return platform::SocialService().HasSession(SocialNetwork::Twitter);
}

std::string TxTwitter::GetSessionID() const {
  return platform::SocialService().SessionUserId(SocialNetwork::Twitter);
}

void TxTwitter::SignOut() {
  // The copies are cleared along with the logout, since SessionToken and SessionSecret would
  // otherwise go on returning the ended session's values.
  platform::SocialService().Logout(SocialNetwork::Twitter);
  m_SessionToken.clear();
  m_SessionSecret.clear();
}

}  // namespace Tirvex
