// The story and progression operations (episodes, critical situations, endings, the true
// ending, chapters, bought choices, the nickname, the review flag, card stories) and the item
// and advertisement operations the story player calls. Each builds one change object of
// absolute values; its continuation mirrors exactly the values it computed when it was called.
#include <string>

#include "content/Constants.h"
#include "content/TableManager.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "services/AppEventManager.h"

using platform::Json;

namespace {

constexpr int32_t kRUBY = 5001;
constexpr int32_t kTICKET = 4000;

int32_t Value(int32_t index) { return TableManager::Instance().GetValue(index); }
DataManager& Data() { return DataManager::Instance(); }
// JSON object keys are texts, so item codes, list positions and indexes pass through here. Some
// time stamps do too, where the field is sent as text.
std::string Key(int64_t value) { return std::to_string(value); }

// The double braces build an object with one entry: box 12 opened at time 1000 gives {"12": 1000},
// the stamp being a number.
Json RndBoxNode(int32_t rndBoxCode, int64_t now) {
  return Json{{Key(rndBoxCode), now}};
}

// Code 0 stands for no box. The requests test for 0 in the same way, so the local list grows just
// when the request carried a box. The list keeps the code without its time stamp.
void AppendRndBox(int32_t rndBoxCode) {
  if (rndBoxCode != 0) Data().m_GameData.RND_BOX_LIST.push_back(rndBoxCode);
}

// Calling an empty std::function throws, so optional callbacks go through this test.
void Run(const NetworkManager::Action& callback) {
  if (callback) callback();
}

}  // namespace

// ==== episodes, endings and story purchases

void NetworkManager::ReqFinishedEpisode(int32_t type, int32_t episodeIndex,
                                        const PreferenceChanges& preferenceDegree,
                                        int32_t rndBoxCode, const OptionalItem& rewardItem,
                                        Action callback) {
  const GAME_DATA& record = Data().m_GameData;
  const int64_t now = GetCurrentUTCTime();
  // Starts from none and stays none while there is nothing to add; AddJsonObject then leaves
  // "ITEM_LIST" out of the request.
  Json items = AddJsonNode(Json(), preferenceDegree);
  items = AddJsonNode(std::move(items), rewardItem);
  int32_t ruby = 0;
  Json json = Json::object();
  // Only type 1 with a positive configured amount earns rubies and a log entry. Otherwise ruby
  // stays 0, and the AddItem call in the continuation ignores it.
  if (type == 1 && Value(Constants::kIVALUE_EPISODE_REWARD) > 0) {
    ruby = Value(Constants::kIVALUE_EPISODE_REWARD);
    // Rubies may already be in the object as the reward item. With 100 held, a reward of 50 and an
    // episode amount of 10, the builder gives 150 and then 160, the same total the two local
    // AddItem calls reach.
    items = AddJsonNode(std::move(items), ItemDictionary{{kRUBY, ruby}});
    AddLogJson(json, kLOG::ObtainStoryReward, kRUBY, ruby, 0, 0);
  }
  // Progress moves one step from the record's own index and does not depend on episodeIndex, which
  // serves the ending list.
  const int32_t last = record.LAST_EPISODE_INDEX + 1;
  json["LAST_EPISODE_INDEX"] = last;
  AddJsonObject(json, "ITEM_LIST", items);
  // The new ending's key is the current list size: with two endings held, it is sent as {"2":
  // episodeIndex}. An index of 0 adds no ending.
  if (episodeIndex != 0)
    json["ENDING_LIST"] = Json{{Key(static_cast<int64_t>(record.ENDING_LIST.size())), episodeIndex}};
  if (rndBoxCode != 0) json["RND_BOX_LIST"] = RndBoxNode(rndBoxCode, now);

  // Captured by value, since the caller's arguments are gone when the answer comes. Using the
  // computed last, rather than adding 1 again, keeps the local index equal to the one sent.
  ReqUpdateUserData(json, [this, episodeIndex, rndBoxCode, last, preferenceDegree, rewardItem,
                           ruby, callback] {
    AppendRndBox(rndBoxCode);
    Data().AddFinishedEpisode(episodeIndex);
    Data().SetLastEpisodeIndex(last);
    AddItem(preferenceDegree, false);
    AddItem(rewardItem);
    AddItem(kRUBY, ruby);
    Run(callback);
  });
}

void NetworkManager::ReqFinishedCritical(int32_t episodeIndex,
                                         const PreferenceChanges& preferenceDegree,
                                         int32_t rndBoxCode, const OptionalItem& reward,
                                         Action callback) {
  const GAME_DATA& record = Data().m_GameData;
  const int64_t now = GetCurrentUTCTime();
  const int32_t last = record.LAST_EPISODE_INDEX + 1;
  Json json = Json::object();
  json["LAST_EPISODE_INDEX"] = last;
  // The inner call may return none when no preference changed; the reward is then the first entry.
  // With neither, the request has no "ITEM_LIST".
  AddJsonObject(json, "ITEM_LIST", AddJsonNode(AddJsonNode(Json(), preferenceDegree), reward));
  if (rndBoxCode != 0) json["RND_BOX_LIST"] = RndBoxNode(rndBoxCode, now);
  // Keyed by the local list's current size: three entries held give {"3": episodeIndex}.
  json["CRITICAL_LIST"] =
      Json{{Key(static_cast<int64_t>(record.CRITICAL_LIST.size())), episodeIndex}};

  ReqUpdateUserData(json, [this, rndBoxCode, last, preferenceDegree, reward, callback] {
    AppendRndBox(rndBoxCode);
    Data().SetLastEpisodeIndex(last);
    AddItem(preferenceDegree, false);
    AddItem(reward);
    Run(callback);
  });
}

void NetworkManager::ReqFinishedEnding(int32_t episodeIndex, int32_t rndBoxCode,
                                       const OptionalItem& reward, Action callback) {
  const GAME_DATA& record = Data().m_GameData;
  const int64_t now = GetCurrentUTCTime();
  // A non-zero ending restarts progress at 0, and an index of 0 restarts it at 1. The latter also
  // leaves the round and the ending list out of the request.
  const int32_t last = episodeIndex != 0 ? 0 : 1;
  Json items = Json::object();
  // The zeros must go in before the reward. The builder adds to a value the object already holds,
  // so a reward of 2 for one of these codes gives 0 + 2 = 2; in the other order the zero would
  // wipe the reward out.
  for (kCHAR_CODE code : kALL_CHAR_CODES) items[Key(static_cast<int32_t>(code))] = 0;
  items = AddJsonNode(std::move(items), reward);

  Json json = Json::object();
  json["LAST_EPISODE_INDEX"] = last;
  // Null clears a field on the server; omitting the key would leave the old value standing.
  json["CRITICAL_LIST"] = nullptr;
  json["GIFTS"] = nullptr;
  json["NICK"] = nullptr;
  json["PREV_NICK"] = record.NICK;
  if (episodeIndex != 0) json["ROUND_OF_EPISODE"] = record.ROUND_OF_EPISODE + 1;
  json["ITEM_LIST"] = items;
  if (rndBoxCode != 0) json["RND_BOX_LIST"] = RndBoxNode(rndBoxCode, now);
  if (episodeIndex != 0)
    json["ENDING_LIST"] = Json{{Key(static_cast<int64_t>(record.ENDING_LIST.size())), episodeIndex}};

  // A copy is needed because record refers to the live data, whose NICK the continuation clears.
  // It also keeps the local PREV_NICK equal to the name that was sent.
  const std::string prevNick = record.NICK;
  ReqUpdateUserData(json, [this, episodeIndex, rndBoxCode, last, reward, prevNick, callback] {
    AppendRndBox(rndBoxCode);
    Data().AddFinishedEpisode(episodeIndex);
    Data().SetLastEpisodeIndex(last);
    // Same order as in the request: reset first, then the reward on top.
    for (kCHAR_CODE code : kALL_CHAR_CODES) SetItem(static_cast<int32_t>(code), 0);
    AddItem(reward);
    // The critical list and the nickname were cleared on the server; without the same here
    // the next critical episode of the new play-through would be numbered after the old list
    // and the nickname prompt would never come.
    GAME_DATA& data = Data().m_GameData;
    data.CRITICAL_LIST.clear();
    data.PREV_NICK = prevNick;
    data.NICK.clear();
    Run(callback);
  });
}

void NetworkManager::ReqEnableTrueEnding(const OptionalItem& reward, Action callback) {
  // Works as a switch: 1 becomes 0, and any other value becomes 1. The continuation stores this
  // computed state instead of flipping again.
  const int32_t state = Data().m_GameData.TRUE_ENDING == 1 ? 0 : 1;
  Json json = Json::object();
  json["TRUE_ENDING"] = state;
  json["COMPLETE_TRUE_ENDING"] = 1;
  AddJsonObject(json, "ITEM_LIST", AddJsonNode(Json(), reward));
  ReqUpdateUserData(json, [this, state, reward, callback] {
    Data().m_GameData.TRUE_ENDING = state;
    if (state == 0) Data().m_GameData.COMPLETE_TRUE_ENDING = 1;
    AddItem(reward);
    Run(callback);
  });
}

void NetworkManager::ReqFinishedDLC(int32_t dlcIndex, Action callback) {
  // Unlike a random box's stamp, this one is sent as text. The local list below keeps just the
  // index.
  Json json{{"DLC", Json{{Key(dlcIndex), Key(GetCurrentUTCTime())}}}};
  ReqUpdateUserData(json, [dlcIndex, callback] {
    Data().m_GameData.DLC.push_back(dlcIndex);
    Run(callback);
  });
}

void NetworkManager::ReqBuyDistractor(int32_t selectCode, int32_t price, Action callback) {
  Json json = Json::object();
  json["ITEM_LIST"] = Json{{Key(selectCode), 1}, {Key(kRUBY), Data().GetItemCount(kRUBY) - price}};
  json["USED_ITEM"] = Json{{Key(kRUBY), Data().GetUsedItemCount(kRUBY) + price}};
  AddLogJson(json, kLOG::BuyObjectOrSelect, selectCode, 1, kRUBY, price);
  ReqUpdateUserData(json, [this, selectCode, price, callback] {
    AddItem(selectCode, 1);
    AddItem(kRUBY, -price);
    Data().AddUsedItemCount(kRUBY, price);
    AppEventManager::Instance().AppEventUseGem(AppEventManager::kUSE_RUBY_TYPE::select);
    Run(callback);
  });
}

void NetworkManager::ReqChangeNick(const std::string& nick, Action callback) {
  ReqUpdateUserData(Json{{"NICK", nick}}, [callback] { Run(callback); });
}

void NetworkManager::ReqRegistReview(Action callback) {
  ReqUpdateUserData(Json{{"IS_REVIEW", true}}, [callback] { Run(callback); });
}

void NetworkManager::ReqEquipClothes(int32_t code, Action callback) {
  // The outfit changes locally after the server has accepted it, so a failed request leaves the
  // old costume on.
  ReqUpdateUserData(Json{{"EQUIP_CLOTHES_CODE", code}}, [code, callback] {
    Data().EquipClothesCode(code);
    Run(callback);
  });
}

void NetworkManager::ReqBuySpinOff(int32_t index, Action callback) {
  Json json = Json::object();
  json["ITEM_LIST"] = Json{{Key(kTICKET), Data().GetItemCount(kTICKET) - 1}};
  json["USED_ITEM"] = Json{{Key(kTICKET), Data().GetUsedItemCount(kTICKET) + 1}};
  json["SPINOFF"] = Json{{Key(static_cast<int64_t>(Data().m_GameData.SPINOFF.size())), index}};
  AddLogJson(json, kLOG::BuySpinOff, index, 1, kTICKET, 1);
  ReqUpdateUserData(json, [this, callback] {
    AddItem(kTICKET, -1);
    Data().AddUsedItemCount(kTICKET, 1);
    Run(callback);
  });
}

// ==== cards

void NetworkManager::ReqFinishedCard(int32_t storyIndex, Action callback) {
  int32_t card = 0;
  for (const auto& story : TableManager::Instance().ListOfCardStorySeqData())
    if (story.INDEX == storyIndex) {
      card = story.GROUP.MAIN;
      break;
    }
  const UserCardInfoData* held = Data().GetUserCardData(card);
  // Only a held card's story can be finished; without it there is nothing to number.
  if (card == 0 || !held) return;
  const int32_t ruby = Value(Constants::kIVALUE_CARD_REWARD_RUBY);
  const int64_t now = GetCurrentUTCTime();
  Json json = Json::object();
  json["CARD"] = Json{
      {"CARD_INFO", Json{{Key(card), Json{{"INDEX", card}, {"ORDER", held->ORDER + 1}}}}},
      {"STORY", Json{{Key(storyIndex), Json{{"INDEX", storyIndex}, {"DT", now}}}}}};
  json["ITEM_LIST"] = Json{{Key(kRUBY), Data().GetItemCount(kRUBY) + ruby}};
  AddLogJson(json, kLOG::ObtainCardStoryReward, kRUBY, ruby, 0, 0);
  ReqUpdateUserData(json, [this, ruby, callback] {
    AddItem(kRUBY, ruby);
    Run(callback);
  });
}

// ==== items and advertisements

void NetworkManager::ReqUseItem(int32_t itemCode, int32_t itemCount, Action callback) {
  Json json = Json::object();
  // Both maps carry totals: with 5 held, 7 used so far and 2 spent now, the request says 3 held
  // and 9 used.
  json["ITEM_LIST"] = Json{{Key(itemCode), Data().GetItemCount(itemCode) - itemCount}};
  json["USED_ITEM"] = Json{{Key(itemCode), Data().GetUsedItemCount(itemCode) + itemCount}};
  // The zero pair means nothing was obtained, so the entry records a payment alone.
  AddLogJson(json, kLOG::SpendItem, 0, 0, itemCode, itemCount);
  ReqUpdateUserData(json, [this, itemCode, itemCount, callback] {
    AddItem(itemCode, -itemCount);
    Data().AddUsedItemCount(itemCode, itemCount);
    Run(callback);
  });
}

void NetworkManager::ReqObtainItem(int32_t rndBoxCode, const Tirvex::ITEM_DATA& data,
                                   Action callback) {
  Json json = Json::object();
  // Assigned directly, without AddJsonObject, because a dictionary with one entry cannot yield
  // none. With 4 held and 3 obtained, the value is 7.
  json["ITEM_LIST"] = AddJsonNode(Json(), ItemDictionary{{data.ITEM_CODE, data.QTY}});
  if (rndBoxCode != 0) json["RND_BOX_LIST"] = RndBoxNode(rndBoxCode, GetCurrentUTCTime());
  AddLogJson(json, kLOG::ObtainItem, data.ITEM_CODE, data.QTY, 0, 0);
  ReqUpdateUserData(json, [this, rndBoxCode, data, callback] {
    AppendRndBox(rndBoxCode);
    AddItem(data.ITEM_CODE, data.QTY);
    Run(callback);
  });
}

void NetworkManager::ReqAdReward(int32_t adType, int32_t itemCode, int32_t itemCount,
                                 Action callback, bool limitedAdView) {
  GAME_DATA& record = Data().m_GameData;
  const int64_t t = GetCurrentUTCTime();
  Json json = Json::object();
  json["ITEM_LIST"] = AddJsonNode(Json(), ItemDictionary{{itemCode, itemCount}});
  if (limitedAdView) json["LIMITED_AD_VIEW"] = record.LIMITED_AD_VIEW + 1;
  if (adType == static_cast<int32_t>(kAD::FreeHint)) json["HINT_AD_DT"] = Key(t);
  if (adType == static_cast<int32_t>(kAD::GetRuby)) json["SHOP_AD_DT"] = Key(t);
  AddLogJson(json, kLOG::ObtainAdsReward, itemCode, itemCount, 0, 0);
  const int32_t count = ++record.AD.AD_COMPLETE_RV_COUNT;
  json["AD"] = Json{{"AD_COMPLETE_RV_COUNT", count}};
  ReqUpdateUserData(json, [this, adType, itemCode, itemCount, t, count, callback] {
    GAME_DATA& data = Data().m_GameData;
    data.AD.AD_COMPLETE_RV_COUNT = count;
    if (adType == static_cast<int32_t>(kAD::FreeHint)) data.HINT_AD_DT = t;
    if (adType == static_cast<int32_t>(kAD::GetRuby)) data.SHOP_AD_DT = t;
    AddItem(itemCode, itemCount);
    AppEventManager::Instance().AppEventAd(true, true);
    Run(callback);
  });
}

namespace {

// The four counters: raised at once and kept raised when the request fails.
void SendAdCounter(NetworkManager& network, int32_t UserAdData::*counter, const char* name,
                   bool isRv, bool isComplete) {
  UserAdData& ad = Data().m_GameData.AD;
  const int32_t count = ++(ad.*counter);
  network.ReqUpdateUserData(Json{{"AD", Json{{name, count}}}}, [counter, count, isRv, isComplete] {
    Data().m_GameData.AD.*counter = count;
    AppEventManager::Instance().AppEventAd(isRv, isComplete);
  });
}

}  // namespace

void NetworkManager::ReqAdViewIsCount() {
  SendAdCounter(*this, &UserAdData::AD_VIEW_IS_COUNT, "AD_VIEW_IS_COUNT", false, false);
}
void NetworkManager::ReqAdCompleteIsCount() {
  SendAdCounter(*this, &UserAdData::AD_COMPLETE_IS_COUNT, "AD_COMPLETE_IS_COUNT", false, true);
}
void NetworkManager::ReqAdViewRvCount() {
  SendAdCounter(*this, &UserAdData::AD_VIEW_RV_COUNT, "AD_VIEW_RV_COUNT", true, false);
}
void NetworkManager::ReqAdCompleteRvCount() {
  SendAdCounter(*this, &UserAdData::AD_COMPLETE_RV_COUNT, "AD_COMPLETE_RV_COUNT", true, true);
}

void NetworkManager::ReqEpisodeAdReward(int32_t qty, Action callback) {
  Json json = Json::object();
  // With 100 rubies held and a qty of 20, the request says 120. No advertisement counter or time
  // stamp is part of this change, unlike in ReqAdReward.
  json["ITEM_LIST"] = Json{{Key(kRUBY), Data().GetItemCount(kRUBY) + qty}};
  AddLogJson(json, kLOG::ObtainStoryAdsReward, kRUBY, qty, 0, 0);
  ReqUpdateUserData(json, [this, qty, callback] {
    AddItem(kRUBY, qty);
    Run(callback);
  });
}
