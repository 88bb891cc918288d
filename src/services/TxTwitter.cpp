/*
 * Stores the address, both OAuth key pairs and the application number as given, without checking
 * or sending them; a later call replaces all six values.
 */
#include "services/TxTwitter.h"

namespace Tirvex {

void TxTwitter::Initialization(const std::string& url, const std::string& oauthToken,
                               const std::string& oauthTokenSecret,
                               const std::string& oauthConsumerKey,
                               const std::string& oauthConsumerSecret, const std::string& appID) {
  m_Url = url;
  m_Token = oauthToken;
  m_TokenSecret = oauthTokenSecret;
  m_ConsumerKey = oauthConsumerKey;
  m_ConsumerSecret = oauthConsumerSecret;
  m_AppId = appID;
}

}  // namespace Tirvex
