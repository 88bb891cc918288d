// The hallway quest operations. The server answers each with the quest, the items it named
// and the advertisement counters as it now holds them, which are read over the record.
#include <string>

#include "content/Constants.h"
#include "content/TableManager.h"
#include "frame/GameManager.h"
#include "frame/UILobbyNotify.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"

using platform::Json;

namespace {

constexpr int32_t kRUBY = 5001;

DataManager& Data() {
  return DataManager::Instance();
}
std::string Key(int64_t value) {
  return std::to_string(value);
}
int64_t Seconds(int valueIndex) {
  return int64_t(TableManager::Instance().GetValue(valueIndex)) * 1000;
}

}  // namespace

void NetworkManager::SendQuestUpdate(const Json& json, Action callback) {
  OnUpdateUserData(
      json, [this](const std::string& result, Action end) { JsonOverwrite(result, end); },
      [callback] {
        Tirvex::GameManager::Instance().Notify<UILobby>(UILobbyNotify::UpdateQuestProgress);
        if (callback) callback();
      });
}

void NetworkManager::ReqStartQuest(Action callback) {
  const auto& quest = Data().m_GameData.QUEST;
  const int64_t end = GetCurrentUTCTime() + Seconds(Constants::kIVALUE_QUEST_LEAD_SEC);
  Json json{{"QUEST", Json{{"EDDT", Key(end)}, {"AD_EDDT", 0}, {"INDEX", quest.INDEX}}}};
  SendQuestUpdate(json, std::move(callback));
}

bool NetworkManager::ReqChangeQuestPlace(int32_t price, Action callback) {
  const int32_t q = TableManager::Instance().GetRandomQuestIndex(Data().m_GameData.QUEST.INDEX);
  if (q == 0) return false;
  // The completion count is raised before sending and stays raised if the request fails.
  const int32_t n = ++Data().m_GameData.AD.AD_COMPLETE_RV_COUNT;
  Json quest{{"INDEX", q}};
  if (price == 0)
    quest["AD_EDDT"] =
        Key(GetCurrentUTCTime() + Seconds(Constants::kIVALUE_QUEST_CHANGE_AD_VIEW_DELAY));
  Json json{{"QUEST", std::move(quest)}};
  if (price != 0) {
    json["USED_ITEM"] = Json{{Key(kRUBY), Data().GetUsedItemCount(kRUBY) + price}};
    AddLogJson(json, kLOG::QuestChange, q, 1, kRUBY, price);
    json["ITEM_LIST"] = Json{{Key(kRUBY), Data().GetItemCount(kRUBY) - price}};
  }
  json["AD"] = Json{{"AD_COMPLETE_RV_COUNT", n}};
  SendQuestUpdate(json, [n, callback] {
    Data().m_GameData.AD.AD_COMPLETE_RV_COUNT = n;
    // needs AppEventManager: the advertisement-completed event, and with a price the ruby use
    // of kind school_change.
    if (callback) callback();
  });
  return true;
}

void NetworkManager::ReqReductionQuestByRuby(int32_t price, Action callback) {
  const int64_t end =
      Data().m_GameData.QUEST.EDDT - Seconds(Constants::kIVALUE_QUEST_REDUCTION_SEC_FOR_RUBY);
  Json json{{"QUEST", Json{{"EDDT", Key(end)}}},
            {"ITEM_LIST", Json{{Key(kRUBY), Data().GetItemCount(kRUBY) - price}}},
            {"USED_ITEM", Json{{Key(kRUBY), Data().GetUsedItemCount(kRUBY) + price}}}};
  AddLogJson(json, kLOG::QuestReduction, 0, 0, kRUBY, price);
  SendQuestUpdate(json, [callback] {
    if (callback) callback();
    // needs AppEventManager: the ruby use of kind school_time.
  });
}

void NetworkManager::ReqReductionQuestByAd(Action callback) {
  const int32_t n = ++Data().m_GameData.AD.AD_COMPLETE_RV_COUNT;
  const int64_t now = GetCurrentUTCTime();
  Json json{{"QUEST", Json{{"EDDT", Data().m_GameData.QUEST.EDDT -
                                        Seconds(Constants::kIVALUE_QUEST_REDUCTION_SEC_FOR_AD)},
                           {"AD_EDDT", Key(now + Seconds(Constants::kIVALUE_AD_DELAY))}}},
            {"AD", Json{{"AD_COMPLETE_RV_COUNT", n}}}};
  SendQuestUpdate(json, [n, callback] {
    Data().m_GameData.AD.AD_COMPLETE_RV_COUNT = n;
    // needs AppEventManager: the advertisement-completed event.
    if (callback) callback();
  });
}

void NetworkManager::ReqEndQuest(int32_t newQuestIndex, const ItemQtyData& rewardData,
                                 Action callback) {
  Json json{{"QUEST", Json{{"INDEX", newQuestIndex}, {"AD_EDDT", 0}, {"EDDT", 0}}}};
  json["ITEM_LIST"] = AddJsonNode(Json(), ItemDictionary{{rewardData.ITEM_CODE, rewardData.QTY}});
  json["HALLWAY_DATA"] = nullptr;
  AddLogJson(json, kLOG::QuestComplete, rewardData.ITEM_CODE, rewardData.QTY, 0, 0);
  SendQuestUpdate(json, std::move(callback));
}
