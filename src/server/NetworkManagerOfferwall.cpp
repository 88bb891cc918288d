// The offerwall rewards: the rubies the offerwall's server credited at the backend, claimed
// after a visit. The completion counter rises at once and stays raised when the claim fails.
#include <string>

#include "frame/FrameTexts.h"
#include "frame/UIToast.h"
#include "localization/TextManager.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "services/AppEventManager.h"
#include "services/TapjoyManager.h"

using platform::Json;

namespace {
constexpr int32_t kRUBY = 5001;
constexpr int kTEXT_OFFERWALL_REWARD = 600088;
}  // namespace

void NetworkManager::ShowTapjoy() {
  TapjoyManager::Instance().ShowOfferwall([](int reward) {
    NetworkManager::Instance().ReqRewardOfferwall(reward, kLOG::ObtainOfferwalTapjoy);
  });
}

void NetworkManager::ReqRewardOfferwall(int32_t ruby, kLOG log) {
  GAME_DATA& record = DataManager::Instance().m_GameData;
  const int32_t count = ++record.OFFERWALL.OFFERWALL_COMPLETE_COUNT;
  Json json = Json::object();
  json["ITEM_LIST"] = Json{{std::to_string(kRUBY), DataManager::Instance().Ruby() + ruby}};
  AddLogJson(json, log, kRUBY, ruby, 0, 0);
  json["OFFERWALL"] = Json{{"OFFERWALL_COMPLETE_COUNT", count}};
  ReqUpdateUserData(json, [ruby, count] {
    NetworkManager::Instance().AddItem(kRUBY, ruby);
    DataManager::Instance().m_GameData.OFFERWALL.OFFERWALL_COMPLETE_COUNT = count;
    AppEventManager::Instance().AppEventOfferwall();
    Tirvex::UIToast::Toast(Tirvex::FrameTexts::FormatFirst(
        TextManager::Instance().GetBundleText(kTEXT_OFFERWALL_REWARD), std::to_string(ruby)));
  });
}
