// Sign-in and the account operations of the network manager: signing in and fetching the
// record, restoring another account's record, dropping the account.
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/UINetworkProgress.h"
#include "frame/UITitleNotify.h"
#include "frame/UIToast.h"
#include "localization/Language.h"
#include "localization/LocalizationSettings.h"
#include "platform/Log.h"
#include "protocol/AccountDrop.h"
#include "server/DataManager.h"
#include "server/FirebaseManager.h"
#include "server/NetworkManager.h"
#include "server/UIGuestLoginPopup.h"

using platform::Json;
using Tirvex::GameManager;

namespace {

// Restore answers.
constexpr int kRESTORE_OK = 1;
constexpr int kRESTORE_UNKNOWN = 101;
constexpr int kRESTORE_REFUSED = 102;
// The first two texts answer the codes 101 and 102; the third covers every other outcome,
// including a call that failed.
constexpr int kTEXT_RESTORE_UNKNOWN = 90043;
constexpr int kTEXT_RESTORE_REFUSED = 90044;
constexpr int kTEXT_RESTORE_FAILED = 600089;

void HideBusy() {
  GameManager::Instance().Hide<UINetworkProgress>();
}

void NotifyTitle(UITitleNotify::kNOTIFY notify) {
  GameManager::Instance().Notify<UITitle>(notify);
}

}  // namespace

// The type is stored before a provider is asked, because ReqGetAll reads m_LoginType later, when
// it turns automatic sign-in on. Every known type is given the same continuation, so the outcome
// arrives there as a single flag.
void NetworkManager::ReqSignIn(int type) {
  m_LoginType = type;
  auto& gm = GameManager::Instance();
  // Leaving the download state hides the indicator; it shows again for the sign-in.
  gm.Notify<UINetworkProgress>(UINetworkProgress::DisconnectDownloadState);
  gm.Show<UINetworkProgress>();

  auto& firebase = FirebaseManager::Instance();
  auto next = [](bool success) { NetworkManager::Instance().ReqGetAll(success); };
  switch (static_cast<kLOGIN_TYPE>(type)) {
    case kLOGIN_TYPE::Guest:
      firebase.SignInGuest(next);
      break;
    case kLOGIN_TYPE::Google:
      firebase.SignInWithGoogle(next);
      break;
    case kLOGIN_TYPE::Facebook:
      firebase.SignInWithFacebook(next);
      break;
    case kLOGIN_TYPE::Twitter:
      firebase.SignInWithTwitter(next);
      break;
    case kLOGIN_TYPE::Apple:
      firebase.SignInWithApple(next);
      break;
    default:
      // An unknown kind (a configuration from elsewhere) would leave the indicator up for
      // good: it counts as a refused sign-in.
      platform::LogWarning("sign-in: unknown login type " + std::to_string(type));
      ReqGetAll(false);
      break;
  }
}

// A refused sign-in also passes through the connect state, then hides the indicator, tells the
// title and stops before anything is requested.
void NetworkManager::ReqGetAll(bool success) {
  auto& gm = GameManager::Instance();
  gm.Notify<UINetworkProgress>(UINetworkProgress::ConnectDownloadState);
  if (!success) {
    HideBusy();
    NotifyTitle(UITitleNotify::kNOTIFY::LoginFailur);
    return;
  }
  std::string country = localization::LanguageName(LocalizationSettings::GetDeviceLanguage());
  // The dictionary form carries texts only, so the clock reading goes out as decimal digits.
  Dictionary dic = {{"UUID", FirebaseManager::Instance().UserId()},
                    {"COUNTRY", country},
                    {"LOCAL_DT", std::to_string(GetCurrentUTCTime())}};
  RequestFunction("onGetAllV2", dic, [this](const std::string& result, bool isError) {
    DataManager& data = DataManager::Instance();
    // With exceptions switched off, malformed text parses to a discarded value, which is not an
    // object. Broken JSON, a bare number and an array therefore all take the failure branch below
    // instead of throwing.
    Json record = isError ? Json() : Json::parse(result, nullptr, false);
    if (isError || !record.is_object()) {
      // A record that cannot be read is a failed fetch too, not a sign-in.
      if (!isError) platform::LogError("sign-in: the player record is not a JSON object");
      data.SetLoginState(false, false, false);
      HideBusy();
      NotifyTitle(UITitleNotify::kNOTIFY::LoginFailur);
      return;
    }
    GameManager::Instance().Pop<UIGuestLoginPopup>();
    data.SetAutoLogin(true, m_LoginType);
    // The record is read from the raw text; the parsed copy above only proves that it is an
    // object. Findings are reported before the title hears of success, and a result that found
    // nothing still counts as success.
    if (auto findings = data.SetUserData(result)) {
      ReportFindings(*findings);
      NotifyTitle(UITitleNotify::kNOTIFY::LoginSuccess);
    }
  });
}

void NetworkManager::ReqRestoreAccountData(const std::string& targetUuid, Action callback) {
  GameManager::Instance().Show<UINetworkProgress>();
  Json request = {{"UUID", FirebaseManager::Instance().UserId()}, {"TARGET_UUID", targetUuid}};
  RequestFunctionV2("onRestoreAccountData", request, [callback](const Json& result, bool isError) {
    // 0 matches none of the answer codes, so a failed call, a result that is not an object and a
    // missing RESULT all reach the default toast. So does {"RESULT": "1"}: its value is text, not
    // an integer, and code stays 0.
    int code = 0;
    if (!isError && result.is_object()) {
      auto it = result.find("RESULT");
      if (it != result.end() && it->is_number_integer()) code = it->get<int>();
    }
    switch (code) {
      case kRESTORE_OK:
        if (callback) callback();
        break;
      case kRESTORE_UNKNOWN:
        Tirvex::UIToast::Toast(kTEXT_RESTORE_UNKNOWN);
        break;
      case kRESTORE_REFUSED:
        Tirvex::UIToast::Toast(kTEXT_RESTORE_REFUSED);
        break;
      default:
        Tirvex::UIToast::Toast(kTEXT_RESTORE_FAILED);
        break;
    }
  });
}

Json NetworkManager::DropAccountPacket() {
  Json packet = Json::object();
  // Assigning nullptr stores a JSON null, so the key is present in the packet. Leaving the key out
  // would send no change for that field.
  for (const char* key : protocol::kAccountDropKeys) packet[key] = nullptr;
  return packet;
}

// The drop travels as an ordinary record update, so call runs only on success; after a failure the
// account stays as it was and the caller hears nothing.
void NetworkManager::DropAccount(Action call) {
  ReqUpdateUserData(DropAccountPacket(), call);
}
