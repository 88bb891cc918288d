#pragma once
// The Twitter kit: the maker's profile page and the API credentials, all configuration
// values ("social.twitter.*" settings). Credentials are kept in memory only and never logged.
#include <string>

#include "frame/SingletonObject.h"

namespace Tirvex {

class TxTwitter : public SingletonObject<TxTwitter> {
 public:
  void Initialization(const std::string& url, const std::string& oauthToken,
                      const std::string& oauthTokenSecret, const std::string& oauthConsumerKey,
                      const std::string& oauthConsumerSecret, const std::string& appID);
  const std::string& Url() const { return m_Url; }
  const std::string& AppId() const { return m_AppId; }
  bool HasCredentials() const { return !m_Token.empty() && !m_ConsumerKey.empty(); }

 private:
  std::string m_Url, m_Token, m_TokenSecret, m_ConsumerKey, m_ConsumerSecret, m_AppId;
};

}  // namespace Tirvex
