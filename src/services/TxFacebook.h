#pragma once
// The Facebook kit: the maker's account number, the application number and the maker's page,
// all configuration values ("social.facebook.*" settings).
#include <string>

#include "frame/SingletonObject.h"

namespace Tirvex {

class TxFacebook : public SingletonObject<TxFacebook> {
 public:
  void Initialization(const std::string& facebookId, const std::string& appId,
                      const std::string& url) {
    m_FacebookId = facebookId;
    m_AppId = appId;
    m_Url = url;
    m_Initialized = true;
  }
  bool IsInitialized() const { return m_Initialized; }
  const std::string& Url() const { return m_Url; }

 private:
  std::string m_FacebookId, m_AppId, m_Url;
  bool m_Initialized = false;
};

}  // namespace Tirvex
