// The card and puzzle operations. Every card change is answered with the whole card state
// the server holds ("CARD"), merged before the continuation runs; the continuations mirror
// the items and, so that a peer that answers less still leaves the card right, the card
// values they sent.
#include <string>

#include "content/Constants.h"
#include "content/TableManager.h"
#include "platform/Log.h"
#include "server/DataManager.h"
#include "server/FirebaseManager.h"
#include "server/NetworkManager.h"

using platform::Json;

namespace {

constexpr int32_t kRUBY = 5001;
constexpr int32_t kMAIL_TYPE_PUZZLE = 2;

DataManager& Data() {
  return DataManager::Instance();
}
// JSON object keys are texts, so item and card codes are written in decimal: 5001 becomes "5001".
std::string Key(int64_t value) {
  return std::to_string(value);
}
void Run(const NetworkManager::Action& callback) {
  if (callback) callback();
}
// The state every newly granted card is sent with: level 1 and no experience. The tutorial and
// AddCardJson both build on it.
Json NewCard(int32_t code) {
  return Json{{"INDEX", code}, {"EXP", 0}, {"ORDER", 1}, {"LEVEL", 1}};
}

}  // namespace

void NetworkManager::ReqCardExpUp(int32_t itemCode, const std::vector<Tirvex::ITEM_DATA>& itemList,
                                  int32_t afterLevel, int32_t afterExp, Action callback) {
  Json json = Json::object();
  if (!itemList.empty()) {
    Json items = Json::object();
    for (const auto& item : itemList)
      items[Key(item.ITEM_CODE)] = Data().GetItemCount(item.ITEM_CODE) - item.QTY;
    json["ITEM_LIST"] = std::move(items);
  }
  // Only the level and experience travel with the card's index. They are the final values the
  // caller worked out, not increments, and nothing here checks them against the materials.
  json["CARD"] = Json{
      {"CARD_INFO",
       Json{{Key(itemCode), Json{{"INDEX", itemCode}, {"LEVEL", afterLevel}, {"EXP", afterExp}}}}}};
  // The list is captured by copy, since the answer arrives in a later frame, when the caller's
  // vector may be gone.
  ReqUpdateUserData(json, [this, itemCode, itemList, afterLevel, afterExp, callback] {
    for (const auto& item : itemList) AddItem(item.ITEM_CODE, -item.QTY);
    // The card is looked up after the answer has been merged, not before sending, so no pointer is
    // held across a merge that may change the card list. A null result leaves the card values
    // alone.
    if (UserCardInfoData* card = Data().GetUserCardData(itemCode)) {
      card->LEVEL = afterLevel;
      card->EXP = afterExp;
    }
    Run(callback);
  });
}

void NetworkManager::ReqCompleteCardTutorial(const std::vector<QtyData>& rewardData,
                                             Action callback) {
  // One reading serves both the request and the local fallback, so the two stamps agree.
  const int64_t now = GetCurrentUTCTime();
  Json json = Json::object();
  Json card = Json{{"TUTORIAL", now}};
  if (!rewardData.empty()) {
    Json info = Json::object();
    for (const auto& reward : rewardData) {
      info[Key(reward.INDEX)] = NewCard(reward.INDEX);
      // Each entry replaces the one before: the request carries the last.
      AddLogJson(json, kLOG::ObtainCardTutorialReward, reward.INDEX, 1, 0, 0);
    }
    card["CARD_INFO"] = std::move(info);
  }
  json["CARD"] = std::move(card);
  ReqUpdateUserData(json, [now, rewardData, callback] {
    UserCardData& held = Data().m_GameData.CARD;
    // A time already merged from the answer wins; the local stamp only fills a gap. The lookup
    // below likewise keeps a card that the merge has added from getting a second entry.
    if (held.TUTORIAL == 0) held.TUTORIAL = now;
    for (const auto& reward : rewardData)
      if (!Data().GetUserCardData(reward.INDEX))
        held.CARD_INFO.push_back(UserCardInfoData{reward.INDEX, 1, 0, 1, false});
    Run(callback);
  });
}

void NetworkManager::ReqCardCheck(int32_t itemCode, Action callback) {
  Json json{{"CARD", Json{{"CARD_INFO",
                           Json{{Key(itemCode), Json{{"INDEX", itemCode}, {"IS_CHECK", true}}}}}}}};
  ReqUpdateUserData(json, [itemCode, callback] {
    if (UserCardInfoData* card = Data().GetUserCardData(itemCode)) card->IS_CHECK = true;
    Run(callback);
  });
}

// Replaces any "CARD" part the request already holds, so it has to run before other card data is
// added. Quantities are ignored, and a code listed twice yields one card because the entries are
// keyed by code.
void NetworkManager::AddCardJson(Json& rootJson, const std::vector<Tirvex::ITEM_DATA>& rewardList) {
  Json info = Json::object();
  for (const auto& reward : rewardList) info[Key(reward.ITEM_CODE)] = NewCard(reward.ITEM_CODE);
  rootJson["CARD"] = Json{{"CARD_INFO", std::move(info)}};
}

void NetworkManager::ReqObtainPuzzleReward(const std::vector<Tirvex::ITEM_DATA>& rewardList,
                                           Action callback) {
  // The same reading becomes the mail's id in the packet and in the local copy, so both name one
  // mail.
  const int64_t now = GetCurrentUTCTime();
  MAIL_DATA mail;
  mail.MAIL_ID = now;
  mail.TYPE = kMAIL_TYPE_PUZZLE;
  mail.REWARD = rewardList;
  Json reward = Json::array();
  for (const auto& item : rewardList)
    reward.push_back(Json{{"ITEM_CODE", item.ITEM_CODE}, {"QTY", item.QTY}});
  Json packet{{"REWARD_PUZZLE", now},
              {"MAIL", Json{{"MAIL_ID", now}, {"TYPE", kMAIL_TYPE_PUZZLE}, {"REWARD", reward}}}};
  // The envelope is built by hand because this goes to its own function, not through
  // ReqUpdateUserData. PACKET is itself JSON text inside the outer JSON, and DT is sent as text.
  Json data{{"UUID", FirebaseManager::Instance().UserId()},
            {"DT", std::to_string(Data().m_GameData.DT)},
            {"PACKET", packet.dump()}};
  // The result is not read: completing is success, even with an empty text, so the granted
  // reward is mirrored and cannot be asked for twice.
  Start("onObtainPuzzleReward", data.dump(), false, [mail, callback](const CallState& s) {
    // An empty answer sets both error and empty, so it passes this test and the reward is
    // mirrored. Any other error stops here and leaves the record unchanged.
    if (s.error && !s.empty) {
      platform::LogWarning("server: onObtainPuzzleReward failed: " + s.reason);
      return;
    }
    Data().m_GameData.REWARD_PUZZLE = 1;
    Data().AddMail(mail);
    Run(callback);
  });
}

// The ruby reward is one fixed amount per request, however many pieces are given up. With 200
// rubies, a reward of 30 and 2 given up of 3 held pieces, the request carries 230 rubies and 1
// piece.
void NetworkManager::ReqExchangePuzzlePiece(const ItemDictionary& exchangeDic, Action callback) {
  const int32_t reward = TableManager::Instance().GetValue(Constants::kIVALUE_PUZZLE_CHANGE_REWARD);
  Json items = Json::object();
  items[Key(kRUBY)] = Data().GetItemCount(kRUBY) + reward;
  for (const auto& [piece, n] : exchangeDic) items[Key(piece)] = Data().GetItemCount(piece) - n;
  Json json{{"ITEM_LIST", std::move(items)}};
  ReqUpdateUserData(json, [this, reward, exchangeDic, callback] {
    AddItem(kRUBY, reward);
    // The dictionary holds positive numbers given up; the true flag makes them a subtraction.
    AddItem(exchangeDic, true);
    Run(callback);
  });
}
