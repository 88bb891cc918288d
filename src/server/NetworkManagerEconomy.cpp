// The economy operations of the record: gifts.
#include <string>

#include "content/TableManager.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"

using platform::Json;

void NetworkManager::ReqSendGift(int32_t charCode, const ItemTableData& data, Action callback) {
  DataManager& record = DataManager::Instance();
  const int32_t gift = data.ITEM_CODE;
  const int32_t qty = data.GIFT_ITEM.QTY;
  const auto given = record.m_GameData.GIFTS.find(charCode);
  const size_t n = given == record.m_GameData.GIFTS.end() ? 0 : given->second.size();
  Json json = Json::object();
  json["ITEM_LIST"] = Json{{std::to_string(gift), record.GetItemCount(gift) - 1},
                           {std::to_string(charCode), record.GetItemCount(charCode) + qty}};
  json["GIFTS"] = Json{{std::to_string(charCode) + "/" + std::to_string(n), gift}};
  AddLogJson(json, kLOG::SendGift, charCode, qty, gift, 1);
  ReqUpdateUserData(json, [this, gift, charCode, qty, callback] {
    AddItem(gift, -1);
    AddItem(charCode, qty);
    if (callback) callback();
  });
}
