// The store operations of the record: purchases delivered by mail (from the store, or paid
// with rubies), chapters, costumes and accessories, and a subscription's daily reward.
#include <string>

#include "content/TableManager.h"
#include "content/UtilManager.h"
#include "frame/JsonBinding.h"
#include "frame/UIToast.h"
#include "platform/Store.h"
#include "server/DataManager.h"
#include "server/MAIL_DATA.h"
#include "server/NetworkManager.h"

using platform::Json;

namespace {
constexpr int32_t kRUBY = 5001;
constexpr int32_t kMAIL_TYPE_IN_APP = 1;
constexpr int64_t kDAY_MS = 86400000;

Json ReceiptJson(const platform::StoreReceipt& receipt) {
  return Json{{"DATA", receipt.data}, {"SIGNATURE", receipt.signature}};
}
}  // namespace

void NetworkManager::ReqPurchase(std::function<void(const MAIL_DATA&)> callback,
                                 const std::string& pid, const SHOP_DATA& data,
                                 const std::string& transactionId,
                                 const platform::StoreReceipt* receipt) {
  DataManager& record = DataManager::Instance();
  const int64_t t = GetCurrentUTCTime();
  const bool byRuby = transactionId.empty();
  MAIL_DATA mail;
  mail.MAIL_ID = t;
  mail.TRANSACTION_ID = transactionId;
  mail.TYPE = kMAIL_TYPE_IN_APP;
  mail.REWARD = data.ITEM;
  const std::string key = std::to_string(t);

  Json json = Json::object();
  json["PURCHASE"] = Json{{pid, Json{{key, transactionId}}}};
  json["MAIL"] = Json{{key, Tirvex::ToJson(mail)}};
  if (byRuby) {
    json["ITEM_LIST"] = Json{{std::to_string(kRUBY), record.Ruby() - data.PRICE}};
    json["USED_ITEM"] = Json{{std::to_string(kRUBY), record.GetUsedItemCount(kRUBY) + data.PRICE}};
    AddLogJson(json, kLOG::BuyPurchase, data.CODE, 1, kRUBY, data.PRICE);
  } else {
    AddLogJson(json, kLOG::BuyPurchaseInApp, data.CODE, 1, 0, 0);
    if (receipt) json["RECEIPT"] = ReceiptJson(*receipt);
  }
  const int64_t until = t + int64_t(data.UNTIL_DAYS + 1) * kDAY_MS;
  if (data.UNTIL_DAYS != 0)
    json["DAILY_REWARD"] = Json{{"PID", data.AOS_ID}, {"EDDT", std::to_string(until)}};
  const std::string payload = Tirvex::UtilManager::Instance().GetNewGuid();
  json["PAYLOAD"] = payload;
  ReqUpdateUserData(json, [callback, mail, pid, data, t, until, byRuby, payload] {
    DataManager& record = DataManager::Instance();
    record.AddMail(mail);
    record.m_GameData.PAYLOAD = payload;
    if (byRuby) {
      NetworkManager::Instance().AddItem(kRUBY, -data.PRICE);
      record.AddUsedItemCount(kRUBY, data.PRICE);
      // Purchases with rubies count towards the row's limits under its code.
      record.Receipts().Add(pid, t, "");
    }
    if (data.UNTIL_DAYS != 0) {
      record.m_GameData.DAILY_REWARD.PID = data.AOS_ID;
      record.m_GameData.DAILY_REWARD.EDDT = until;
    }
    Tirvex::UIToast::Toast(kTEXT_PURCHASE_DONE);
    if (callback) callback(mail);
  });
}

void NetworkManager::ReqPurchaseDLC(const std::string& pid, const std::string& transactionId,
                                    const platform::StoreReceipt* receipt, Action callback) {
  const int32_t item = std::stoi(pid);
  Json json = Json::object();
  json["PURCHASE"] = Json{{pid, Json{{std::to_string(GetCurrentUTCTime()), transactionId}}}};
  json["ITEM_LIST"] = Json{{pid, 1}};
  if (receipt) json["RECEIPT"] = ReceiptJson(*receipt);
  AddLogJson(json, kLOG::BuyDLC, item, 1, 0, 0);
  ReqUpdateUserData(json, [item, callback] {
    NetworkManager::Instance().AddItem(item, 1);
    Tirvex::UIToast::Toast(kTEXT_PURCHASE_DONE);
    if (callback) callback();
  });
}

void NetworkManager::ReqBuyCostume(const CostumeTableData& data, Action callback) {
  DataManager& record = DataManager::Instance();
  const int32_t code = data.ITEM_CODE;
  // Charged in the currency the row names.
  const int32_t payItem = data.PAY.ITEM_CODE;
  const int32_t price = data.PAY.QTY;
  const bool accessory = data.ACCESSORY;
  Json json = Json::object();
  json[accessory ? "EQUIP_ACC_CODE" : "EQUIP_CLOTHES_CODE"] = code;
  json["ITEM_LIST"] = Json{{std::to_string(code), 1},
                           {std::to_string(payItem), record.GetItemCount(payItem) - price}};
  json["USED_ITEM"] = Json{{std::to_string(payItem), record.GetUsedItemCount(payItem) + price}};
  AddLogJson(json, kLOG::BuyCloths, code, 1, payItem, price);
  ReqUpdateUserData(json, [code, payItem, price, accessory, callback] {
    DataManager& record = DataManager::Instance();
    NetworkManager& net = NetworkManager::Instance();
    net.AddItem(code, 1);
    net.AddItem(payItem, -price);
    record.AddUsedItemCount(payItem, price);
    if (accessory) {
      record.m_GameData.EQUIP_ACC_CODE = code;
    } else {
      record.EquipClothesCode(code);
    }
    if (callback) callback();
  });
}

void NetworkManager::ReqEquipAcc(int32_t code, Action callback) {
  ReqUpdateUserData(Json{{"EQUIP_ACC_CODE", code}}, [callback] {
    if (callback) callback();
  });
}

void NetworkManager::ReqObtainDailyReward(const SHOP_DATA& data, Action callback) {
  const int64_t t = GetCurrentUTCTime();
  Json json = Json::object();
  ItemDictionary items;
  for (const auto& item : data.DAILY_REWARD) items.emplace_back(item.ITEM_CODE, item.QTY);
  AddJsonObject(json, "ITEM_LIST", AddJsonNode(Json(), items));
  json["DAILY_REWARD"] = Json{{"OBTAIN_DT", std::to_string(t)}};
  AddLogJson(json, kLOG::ObtainDailyReward, data.AOS_ID, 1, 0, 0);
  ReqUpdateUserData(json, [items, t, callback] {
    NetworkManager& net = NetworkManager::Instance();
    for (const auto& [code, qty] : items) net.AddItem(code, qty);
    DataManager::Instance().m_GameData.DAILY_REWARD.OBTAIN_DT = t;
    if (callback) callback();
  });
}

void NetworkManager::ReqSNSReward(const SHOP_DATA& data, int32_t payWay, Action callback) {
  const int64_t t = GetCurrentUTCTime();
  const bool twitter = payWay == static_cast<int32_t>(kPAY_WAY::Twitter);
  ItemDictionary items;
  for (const auto& item : data.ITEM) items.emplace_back(item.ITEM_CODE, item.QTY);
  Json json = Json::object();
  AddJsonObject(json, "ITEM_LIST", AddJsonNode(Json(), items));
  json[twitter ? "TWITTER_FOLLOW" : "FACEBOOK_LIKE"] = t;
  ReqUpdateUserData(json, [items, twitter, t, callback] {
    NetworkManager& net = NetworkManager::Instance();
    for (const auto& [code, qty] : items) net.AddItem(code, qty);
    GAME_DATA& record = DataManager::Instance().m_GameData;
    (twitter ? record.TWITTER_FOLLOW : record.FACEBOOK_LIKE) = t;
    if (callback) callback();
  });
}
