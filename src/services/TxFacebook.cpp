/*
 * Gets a Facebook access token for the player, signing in only when the SDK has none. Authenticate
 * goes through AuthenticateInit, which falls back to Initialize for the actual login.
 * Initialization must have run first, or these calls answer with failure even if the SDK holds a
 * token.
 */
#include "services/TxFacebook.h"

#include "platform/Device.h"
#include "platform/Social.h"

namespace Tirvex {

using platform::SocialNetwork;

void TxFacebook::Initialization(const std::string& facebookId, const std::string& appId,
                                const std::string& url) {
  m_sFacebookID = facebookId;
  m_sAppID = appId;
  m_sFacebookPageURL = url;
  m_Initialized = true;
}

void TxFacebook::Authenticate(std::function<void(const std::string&)> tokenCallback) {
  // The token is read from the SDK after the answer, not kept here. The lambda uses this, so the
  // object must outlive the sign-in.
  AuthenticateInit([this, tokenCallback](bool ok) {
    if (tokenCallback) tokenCallback(ok ? GetToken() : std::string());
  });
}

void TxFacebook::AuthenticateInit(ResultCallback callback) {
  if (m_Initialized && HasToken()) {
    if (callback) callback(true);
    return;
  }
  Initialize(std::move(callback));
}

void TxFacebook::Initialize(ResultCallback callback) {
  if (!m_Initialized) {
    if (callback) callback(false);
    return;
  }
  platform::SocialService().Login(SocialNetwork::Facebook,
                                  [callback](const platform::SocialLogin& login) {
                                    // A login that reports success but brings an empty token
                                    // counts as failed, because callers need the token itself.
                                    if (callback) callback(login.ok && !login.token.empty());
                                  });
}

std::string TxFacebook::GetToken() const {
  return platform::SocialService().AccessToken(SocialNetwork::Facebook);
}

void TxFacebook::SignOut() {
  if (HasToken()) platform::SocialService().Logout(SocialNetwork::Facebook);
}

void TxFacebook::OpenURL() const {
  platform::Device::Instance().OpenAddress(m_sFacebookPageURL);
}

}  // namespace Tirvex
