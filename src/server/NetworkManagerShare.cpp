// The first-share rewards: rubies the first time a picture is shared on a network. Twitter
// and Instagram keep separate records; each operation sends the rubies and the share's time.
#include <string>

#include "content/Constants.h"
#include "content/TableManager.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"

using platform::Json;

namespace {
constexpr int32_t kRUBY = 5001;

bool IsTwitter(int32_t type) {
  return type == static_cast<int32_t>(kSHARE_TYPE::Twitter);
}

// Sends the rubies of value-table row `rewardKey` with `stamp` (the share's key and value);
// on success adds the rubies and calls back.
void SendShareReward(int rewardKey, const std::string& key, Json stamp,
                     NetworkManager::Action callback) {
  NetworkManager& net = NetworkManager::Instance();
  const int32_t reward = TableManager::Instance().GetValue(rewardKey);
  Json json = Json::object();
  json["ITEM_LIST"] = Json{{std::to_string(kRUBY), DataManager::Instance().Ruby() + reward}};
  json[key] = std::move(stamp);
  net.ReqUpdateUserData(json, [reward, callback] {
    NetworkManager::Instance().AddItem(kRUBY, reward);
    if (callback) callback();
  });
}
}  // namespace

void NetworkManager::ReqSharedIllu(int32_t type, int32_t endingIndex, Action callback) {
  SendShareReward(Constants::kIVALUE_SHARED_ILLU_REWARD,
                  IsTwitter(type) ? "SHARED_ILLU" : "SHARED_INSTAGRAM_ILLU",
                  Json{{std::to_string(endingIndex), GetCurrentUTCTime()}}, std::move(callback));
}

void NetworkManager::ReqSharedPuzzleIllu(int32_t type, Action callback) {
  SendShareReward(Constants::kIVALUE_SHARED_PUZZLE_REWARD,
                  IsTwitter(type) ? "SHARED_PUZZLE" : "SHARED_INSTAGRAM_PUZZLE",
                  Json(GetCurrentUTCTime()), std::move(callback));
}

void NetworkManager::ReqSharedClothes(int32_t type, int32_t clothesCode, Action callback) {
  SendShareReward(Constants::kIVALUE_SHARED_CLOTHES_REWARD,
                  IsTwitter(type) ? "SHARED_CLOTHES" : "SHARED_INSTAGRAM_CLOTHES",
                  Json{{std::to_string(clothesCode), GetCurrentUTCTime()}}, std::move(callback));
}
