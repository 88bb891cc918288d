// The mailbox and attendance operations of the record.
#include <string>

#include "content/TableManager.h"
#include "server/DataManager.h"
#include "server/MAIL_DATA.h"
#include "server/NetworkManager.h"

using platform::Json;
using Tirvex::ITEM_DATA;

namespace {

constexpr int32_t kRUBY = 5001;

DataManager& Data() {
  return DataManager::Instance();
}

MAIL_DATA* HeldMail(int64_t id) {
  for (auto& m : Data().m_GameData.MAIL)
    if (m.MAIL_ID == id) return &m;
  return nullptr;
}

bool IsCard(int32_t code) {
  const ItemTableData* item = TableManager::Instance().GetItemData(code);
  return item && item->TYPE == ItemTableData::kTYPE::Card;
}

}  // namespace

void NetworkManager::ReqOpenMail(const MAIL_DATA& data, Action callback) {
  if (data.OPEN_DT != 0) {
    if (callback) callback();
    return;
  }
  const int64_t id = data.MAIL_ID;
  Json json{{"MAIL", Json{{std::to_string(id) + "/OPEN_DT", GetCurrentUTCTime()}}}};
  ReqUpdateUserData(json, [this, id, callback] {
    if (MAIL_DATA* held = HeldMail(id)) held->OPEN_DT = GetCurrentUTCTime();
    if (callback) callback();
  });
}

void NetworkManager::ReqObtainMail(const MAIL_DATA& mailData,
                                   const std::vector<ITEM_DATA>& rewardList, Action callback) {
  const int64_t id = mailData.MAIL_ID;
  Json json{{"MAIL", Json{{std::to_string(id) + "/OBTAIN_DT", GetCurrentUTCTime()}}}};
  ItemDictionary items;
  std::vector<ITEM_DATA> cards;
  for (const ITEM_DATA& item : rewardList) {
    if (item.ITEM_CODE == 0 || item.QTY == 0) continue;
    if (IsCard(item.ITEM_CODE)) {
      // A card the player owns already is left out: its level, experience and story order
      // stay as they are.
      if (!Data().GetUserCardData(item.ITEM_CODE)) cards.push_back(item);
    } else {
      items.emplace_back(item.ITEM_CODE, item.QTY);
    }
  }
  // AddJsonNode sums the entries of one code, so the server counts every draw.
  Json itemList = AddJsonNode(Json(), items);
  if (!itemList.is_null()) json["ITEM_LIST"] = itemList;
  if (!cards.empty()) AddCardJson(json, cards);
  AddLogJson(json, kLOG::ObtainMail, id, 0, 0, 0);
  ReqUpdateUserData(json, [this, id, items, callback] {
    // The cards came with the answer's "CARD" part.
    for (const auto& [code, qty] : items) AddItem(code, qty);
    if (MAIL_DATA* held = HeldMail(id)) held->OBTAIN_DT = 1;
    // needs UICardList: the card list refreshes here (RefreshCard).
    if (callback) callback();
  });
}

void NetworkManager::ReqRemoveMail(const MAIL_DATA& data, Action callback) {
  const MAIL_DATA mail = data;
  Json json{{"MAIL", Json{{std::to_string(mail.MAIL_ID), nullptr}}}};
  ReqUpdateUserData(json, [mail, callback] {
    Data().RemoveMail(mail);
    if (callback) callback();
  });
}

void NetworkManager::ReqCleanMail(Action callback) {
  Json mails = Json::object();
  for (const MAIL_DATA& m : Data().m_GameData.MAIL)
    if (DataManager::IsMailEnded(m, GetCurrentUTCTime()))
      mails[std::to_string(m.MAIL_ID)] = nullptr;
  if (mails.empty()) {
    if (callback) callback();
    return;
  }
  ReqUpdateUserData(Json{{"MAIL", mails}}, [callback] {
    if (callback) callback();
  });
}

void NetworkManager::ReqGetAttendanceReward(int32_t qty, Action callback, Action onFailure) {
  Json json = Json::object();
  json["ITEM_LIST"] = AddJsonNode(Json(), ItemDictionary{{kRUBY, qty}});
  json["ATTENDANCE_DT"] = GetCurrentUTCTime();
  json["LIMITED_AD_VIEW"] = 0;
  AddLogJson(json, kLOG::ObtainAttendance, kRUBY, qty, 0, 0);
  ReqUpdateUserData(
      json,
      [this, qty, callback] {
        AddItem(kRUBY, qty);
        if (callback) callback();
      },
      std::move(onFailure));
}
