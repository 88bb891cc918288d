#include "server/DataManager.h"

#include "content/TableParsing.h"
#include "frame/PreferenceManager.h"

void DataManager::Initialization() {
  m_ConfigData = Tirvex::PreferenceManager::Instance().Load<CONFIG_DATA>();
  m_bConfigLoaded = true;
  if (m_ConfigData.LOGIN_TYPE == static_cast<int>(kLOGIN_TYPE::None) && m_ConfigData.AUTO_LOGIN) {
    kLOGIN_TYPE type = m_ConfigData.IS_GUEST       ? kLOGIN_TYPE::Guest
                       : m_ConfigData.USE_FACEBOOK ? kLOGIN_TYPE::Facebook
                                                   : kLOGIN_TYPE::Google;
    m_ConfigData.LOGIN_TYPE = static_cast<int>(type);
    SaveConfigData();
  }
}

CONFIG_DATA& DataManager::GetConfigData() {
  if (!m_bConfigLoaded) {
    m_ConfigData = Tirvex::PreferenceManager::Instance().Load<CONFIG_DATA>();
    m_bConfigLoaded = true;
  }
  return m_ConfigData;
}

void DataManager::SaveConfigData() {
  Tirvex::PreferenceManager::Instance().Save(m_ConfigData, Tirvex::EncryptManager::kTYPE::None);
}

void DataManager::SetAutoLogin(bool autoLogin, int type) {
  m_ConfigData.AUTO_LOGIN = autoLogin;
  m_ConfigData.LOGIN_TYPE = type;
  SaveConfigData();
}

void DataManager::SetLoginState(bool isLogin, bool isGuest, bool isFacebook) {
  m_ConfigData.AUTO_LOGIN = isLogin;
  m_ConfigData.IS_GUEST = isGuest;
  m_ConfigData.USE_FACEBOOK = isLogin && isFacebook;
  SaveConfigData();
}

platform::Json DataManager::ReadJsonArray(const std::string& fileName) {
  Tirvex::BindContext context(fileName);
  return ReadJsonArray(fileName, context);
}

platform::Json DataManager::ReadJsonArray(const std::string& fileName,
                                          Tirvex::BindContext& context) {
  auto text = Tirvex::tables::ReadBundleResource(kBUNDLE_NAME::Scripts, fileName);
  if (!text) {
    Tirvex::tables::ReportMissing(kBUNDLE_NAME::Scripts, fileName);
    return platform::Json::array();
  }
  if (text->empty()) return platform::Json::array();  // an empty table
  platform::Json root = Tirvex::ParseJsonText(*text, context);
  if (root.is_discarded()) return platform::Json::array();
  if (!root.is_array()) {
    context.Problem("<root>", "the root is " + std::string(root.type_name()) +
                                  ", not an array; read as an empty table");
    return platform::Json::array();
  }
  return root;
}
