// The direct-message operations. The chat state itself comes back in the answer's "DM" part
// (merged before the continuation runs); the continuations mirror the rest.
#include <algorithm>
#include <string>

#include "content/Constants.h"
#include "content/TableManager.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "services/AppEventManager.h"

using platform::Json;

namespace {

constexpr int32_t kRUBY = 5001;

DataManager& Data() {
  return DataManager::Instance();
}
std::string Key(int64_t value) {
  return std::to_string(value);
}

void Run(const NetworkManager::Action& callback) {
  if (callback) callback();
}

}  // namespace

void NetworkManager::ReqDMStory(const DMStorySeqData& data, bool isClear, Action callback) {
  const int32_t m = data.GROUP.MAIN;
  const int64_t now = GetCurrentUTCTime();
  Json json = Json::object();
  ItemDictionary rewards;
  if (isClear) {
    for (const auto& r : data.REWARD) {
      AddLogJson(json, kLOG::ObtainDMEndingReward, r.INDEX, r.QTY, 0, 0);
      rewards.emplace_back(r.INDEX, r.QTY);
    }
    Json items = AddJsonNode(Json(), rewards);
    json["ITEM_LIST"] = items.is_null() ? Json::object() : items;
  }
  Json dm = Json::object();
  if (isClear) dm["STORY"] = Json{{Key(data.INDEX), Json{{"DT", now}, {"INDEX", data.INDEX}}}};
  dm["CHARACTER"] =
      Json{{Key(m),
            Json{{"CHAR_CODE", m}, {"SELECT", nullptr}, {"QTY", 0}, {"GROUP", 1}, {"ORDER", 1}}}};
  json["DM"] = std::move(dm);

  ReqUpdateUserData(json, [this, m, isClear, rewards, callback] {
    if (isClear)
      for (const auto& [code, qty] : rewards) AddItem(code, qty);
    // The merge of the answer keeps replies it does not list; the chain starts over without
    // any. The entry is there after the merge; without one there is nothing to empty.
    if (UserDMCharacterData* entry = Data().GetUserDMCharacter(m)) entry->SELECT.clear();
    Run(callback);
  });
}

void NetworkManager::ReqDMFinish(int32_t charCode, int32_t order, Action callback) {
  const int32_t group = TableManager::Instance().GetOrderDMGroupCode(charCode, order + 1);
  Json json{{"DM", Json{{"CHARACTER", Json{{Key(charCode), Json{{"CHAR_CODE", charCode},
                                                                {"ORDER", order + 1},
                                                                {"GROUP", group}}}}}}}};
  ReqUpdateUserData(json, [callback] { Run(callback); });
}

void NetworkManager::ReqDMSelect(const DMSelectData& data, Action callback) {
  // Affection stops at the character's maximum, as the server counts it; a reply past it
  // would be refused and leave the chat waiting on its choice.
  int64_t qty = int64_t(Data().GetUserDMAffection(data.TARGET)) + data.QTY;
  const int32_t max = TableManager::Instance().GetCharCodeDMAffectionMax(data.TARGET);
  if (max > 0) qty = std::min<int64_t>(qty, max);
  qty = std::max<int64_t>(qty, 0);
  Json select{{Key(data.SELECT_INDEX),
               Json{{"DT", GetCurrentUTCTime()}, {"SELECT_INDEX", data.SELECT_INDEX}}}};
  Json json{{"DM", Json{{"CHARACTER", Json{{Key(data.TARGET), Json{{"CHAR_CODE", data.TARGET},
                                                                   {"QTY", qty},
                                                                   {"SELECT", select}}}}}}}};
  ReqUpdateUserData(json, [callback] { Run(callback); });
}

void NetworkManager::ReqDMPurchase(int32_t index, int32_t pay, Action callback) {
  Json json = Json::object();
  json["DM"] =
      Json{{"PURCHASE", Json{{Key(index), Json{{"DT", GetCurrentUTCTime()}, {"INDEX", index}}}}}};
  json["ITEM_LIST"] = Json{{Key(kRUBY), Data().GetItemCount(kRUBY) - pay}};
  AddLogJson(json, kLOG::BuyDM, index, 1, kRUBY, pay);
  ReqUpdateUserData(json, [this, pay, callback] {
    AddItem(kRUBY, -pay);
    AppEventManager::Instance().AppEventUseGem(AppEventManager::kUSE_RUBY_TYPE::dm_play);
    Run(callback);
  });
}

void NetworkManager::ReqFinishedDMTutorial() {
  const int32_t reward = TableManager::Instance().GetValue(Constants::kIVALUE_DM_TUTORIAL_REWARD);
  const int64_t now = GetCurrentUTCTime();
  Json json = Json::object();
  json["DM"] = Json{{"TUTORIAL", now}};
  if (reward != 0) {
    json["ITEM_LIST"] = Json{{Key(reward), 1}};
    AddLogJson(json, kLOG::ObtainDMTutorialReward, reward, 1, 0, 0);
  }
  ReqUpdateUserData(json, [this, reward, now] {
    Data().m_GameData.DM.TUTORIAL = now;
    // The server holds exactly one of the reward; the record says the same.
    if (reward != 0) SetItem(reward, 1);
  });
}
