/*
 * Carries requests to the backend's functions and brings their answers back to the main thread,
 * where the player record is changed. Each request goes through Start, which files a shared state
 * that a worker fills; Update polls those states once a frame and runs the matching continuation.
 * Changes to the record travel through SendUpdate, and the local mirror follows only after the
 * server has accepted them. The JSON builders prepare such changes beforehand, with absolute item
 * totals and a log entry, while the item bookkeeping adjusts local counts and asks for a ban when
 * a count is refused.
 */
#include "server/NetworkManager.h"

#include <cmath>

#include "content/UtilManager.h"
#include "frame/EnumName.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/UIAssetNotify.h"
#include "frame/UIPopup.h"
#include "platform/Log.h"
#include "platform/sandbox/SandboxBackendPlatform.h"
#include "server/DataManager.h"
#include "server/FirebaseManager.h"
#include "server/JsonValues.h"
#include "server/ServerClock.h"

namespace {

using platform::Json;

// Moves a member out and erases it, so a later bind of the remaining object by name no longer
// meets it. An absent key and an explicit null both give null.
Json TakeOut(Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) return Json();
  Json value = std::move(*it);
  object.erase(it);
  return value;
}

}  // namespace

// ==== life cycle

void NetworkManager::Initialization() {
  // Registering also delivers the current token one frame later, so this line alone is enough to
  // bring the server's copy up to date. The closure holds `this`, which is why DisposeObject has
  // to take it back.
  FirebaseManager::Instance().SetChangedPushTokenHandler(
      [this](const std::string& token) { ReqUpdatePushToken(token); });
}

// Unfinished calls are dropped without running their continuations. A worker still busy with one
// keeps its own share of the state, so a late answer is written to valid memory that nobody reads.
void NetworkManager::DisposeObject() {
  m_FirebaseFunctions = nullptr;
  if (FirebaseManager::Exists()) FirebaseManager::Instance().SetChangedPushTokenHandler({});
  m_Calls.clear();
  // The dropped calls will never reach EndBusy, so the closing false owed to the listeners is sent
  // here, once, however many calls were open.
  if (m_BusyCalls > 0) {
    m_BusyCalls = 0;
    FirebaseManager::ConnectedDB().OnConnect(false);
  }
  Tirvex::SingletonSceneObject<NetworkManager>::DisposeObject();
}

// Finished calls are moved to a local list before any continuation runs, because a continuation
// may call Start, and growing m_Calls during the scan would upset it. Calls that finish within the
// same frame are answered in the order they were started.
void NetworkManager::Update(const platform::FrameTime&) {
  if (m_Calls.empty()) return;
  std::vector<Call> finished;
  for (size_t i = 0; i < m_Calls.size();) {
    // Pairs with the release store in Start: once the flag reads true, the text, tree and error
    // written before it are visible here too.
    if (m_Calls[i].state->done.load(std::memory_order_acquire)) {
      finished.push_back(std::move(m_Calls[i]));
      m_Calls.erase(m_Calls.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // Callbacks may start new calls; those are polled from the next frame on.
  for (auto& call : finished) {
    // The count drops before the continuation runs. When the last open call starts a follow-up
    // from its continuation, listeners therefore hear false and then true again.
    EndBusy();
    call.finish(*call.state);
  }
}

// ==== calls

platform::BackendPlatform& NetworkManager::FunctionsInstance() {
  // Taken again when another platform was installed since, so it never dangles.
  platform::BackendPlatform& current = platform::Backend();
  if (m_FirebaseFunctions != &current) m_FirebaseFunctions = &current;
  return *m_FirebaseFunctions;
}

// Counts open calls so that overlapping ones look like a single busy period: with two calls the
// count goes 0, 1, 2, 1, 0 and listeners hear one true and one false.
void NetworkManager::BeginBusy() {
  if (m_BusyCalls++ == 0) FirebaseManager::ConnectedDB().OnConnect(true);
}

// The check for a positive count keeps it from going below zero after DisposeObject has reset it.
void NetworkManager::EndBusy() {
  if (m_BusyCalls > 0 && --m_BusyCalls == 0) FirebaseManager::ConnectedDB().OnConnect(false);
}

// The state is shared between the queue entry and the worker's closure. The entry is queued before
// the call is made, so even an immediate answer is delivered by Update and not from inside Start.
void NetworkManager::Start(const std::string& function, const std::string& data, bool parseTree,
                           std::function<void(const CallState&)> finish) {
  BeginBusy();
  auto state = std::make_shared<CallState>();
  m_Calls.push_back({state, std::move(finish)});
  // The worker only fills the state; the flag is raised last, after everything it guards.
  FunctionsInstance().CallFunction(function, data,
                                   [state, parseTree](const platform::CallResult& r) {
                                     if (IsError(&r)) {
                                       state->error = true;
                                       state->reason = r.error;
                                     } else if (r.text.empty()) {
                                       // An empty text counts as a failure whichever form was
                                       // asked for, so a successful text result always has
                                       // content.
                                       state->error = true;
                                       state->empty = true;
                                       state->reason = "the backend answered an empty result";
                                     } else if (parseTree) {
                                       // Parsing is done in the answer callback, so the
                                       // continuation receives a finished tree. A text that does
                                       // not parse is replaced by null, and no discarded value
                                       // leaves this function.
                                       state->tree = platform::ParseJsonBounded(r.text);
                                       if (state->tree.is_discarded()) {
                                         state->tree = Json();
                                         state->error = true;
                                         state->reason = "the backend's result is not JSON";
                                       }
                                     } else {
                                       state->text = r.text;
                                     }
                                     state->done.store(true, std::memory_order_release);
                                   });
}

// Without a dictionary the argument sent is JSON null; an empty dictionary sends {} instead. On
// failure the callback gets an empty text together with the error flag.
void NetworkManager::RequestFunction(const std::string& function, std::optional<Dictionary> dic,
                                     ResultCallback callback) {
  Json data;
  if (dic) {
    data = Json::object();
    for (auto& [key, value] : *dic) data[key] = value;
  }
  Start(function, data.dump(), false, [function, callback](const CallState& s) {
    if (s.error) platform::LogWarning("server: " + function + " failed: " + s.reason);
    if (callback) callback(s.error ? std::string() : s.text, s.error);
  });
}

// The node is serialised twice: {"A":1} is sent as a JSON string whose content is that text, not
// as an object. A null node becomes an empty JSON string.
void NetworkManager::RequestFunctionV2(const std::string& function, const Json& node,
                                       JsonResultCallback callback) {
  Json data = node.is_null() ? Json(std::string()) : Json(node.dump());
  Start(function, data.dump(), true, [function, callback](const CallState& s) {
    if (s.error) platform::LogWarning("server: " + function + " failed: " + s.reason);
    if (callback) callback(s.error ? Json() : s.tree, s.error);
  });
}

// ==== server configuration and clock

void NetworkManager::ReqGetServerData(Action errorCallback, Action successCallback) {
  RequestFunction("onGetServerDataV2", std::nullopt,
                  [this, errorCallback, successCallback](const std::string& result, bool isError) {
                    DataManager& data = DataManager::Instance();
                    if (isError || !data.SetServerData(result)) {
                      if (errorCallback) errorCallback();
                      return;
                    }
                    // The stamp is read from the data SetServerData has just stored, and the clock
                    // restarts before the success callback, so times read there already follow the
                    // new server time.
                    ServerClock::Instance().Restart(data.m_ServerData.DT);
                    if (successCallback) successCallback();
                  });
}

int64_t NetworkManager::GetCurrentUTCTime() const {
  return ServerClock::Instance().Now();
}

Tirvex::DateTime NetworkManager::GetCurrentLocalTime() const {
  return ServerClock::Instance().LocalNow();
}

int64_t NetworkManager::ServerTime() const {
  return ServerClock::Instance().ServerTime();
}

void NetworkManager::SetServerTime(int64_t serverTime) {
  ServerClock::Instance().SetServerTime(serverTime);
}

// ==== writing the player record

void NetworkManager::SendUpdate(const Json& json, std::function<void(const std::string&)> onSuccess,
                                Action onFailure) {
  // PACKET holds the change as text, so {"IS_BAN":true} travels as a string inside the envelope
  // and not as a nested object. The stamp is the one held at the moment of sending.
  Dictionary envelope = {
      {"UUID", FirebaseManager::Instance().UserId()},
      {"PACKET", json.dump()},
      {"DT", std::to_string(DataManager::Instance().m_GameData.DT)},
  };
  RequestFunction("onUpdateUserData", std::move(envelope),
                  [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
                      const std::string& result, bool isError) {
                    // A refused or failed change changes nothing and continues nowhere
                    // (except to the caller's way back, when it gave one).
                    if (!isError && onSuccess) onSuccess(result);
                    if (isError && onFailure) onFailure();
                  });
}

// The fields sent are not mirrored here. The callback runs only on success and is the place to
// write them into the local record, as ReqBan and ReqUpdatePushToken do.
void NetworkManager::ReqUpdateUserData(const Json& json, Action callback) {
  SendUpdate(json,
             [this, callback](const std::string& result) { UpdateUserData(result, callback); });
}

void NetworkManager::ReqUpdateUserData(const Json& json, Action callback, Action onFailure) {
  SendUpdate(
      json, [this, callback](const std::string& result) { UpdateUserData(result, callback); },
      std::move(onFailure));
}

// Reads just the DM, CARD and IS_BAN members of an answer and returns the server's word on the
// ban. Nullopt means it said nothing usable: no object, no such member, or one that is not a
// boolean. Parsing reports failure by a discarded value instead of an exception.
std::optional<bool> NetworkManager::MergeUpdateResult(const std::string& result) {
  Json answer = Json::parse(result, nullptr, false);
  if (!answer.is_object()) {
    platform::LogWarning("server: the answer of onUpdateUserData is not a JSON object");
    return std::nullopt;
  }
  DataManager& data = DataManager::Instance();
  if (auto it = answer.find("DM"); it != answer.end()) data.MergeDMData(*it);
  if (auto it = answer.find("CARD"); it != answer.end()) data.MergeCardData(*it);
  if (auto it = answer.find("IS_BAN"); it != answer.end() && it->is_boolean()) {
    data.m_GameData.IS_BAN = it->get<bool>();
    return data.m_GameData.IS_BAN;
  }
  return std::nullopt;
}

// The callback runs even when the answer could not be read, since the server has accepted the
// change by then.
void NetworkManager::UpdateUserData(const std::string& result, Action callback) {
  MergeUpdateResult(result);
  if (callback) callback();
}

// Hands the raw answer to the callback, which also takes over the duty of running endCallback;
// JsonOverwrite has the fitting shape. The notifications come last, so listeners see what the
// callback has written.
void NetworkManager::OnUpdateUserData(const Json& json, ReadBackCallback callback,
                                      Action endCallback) {
  SendUpdate(json, [this, callback, endCallback](const std::string& result) {
    if (callback) callback(result, endCallback);
    NotifyAsset(Tirvex::UIAssetNotify::UpdateHint);
    NotifyAsset(Tirvex::UIAssetNotify::UpdateRuby);
    NotifyAsset(Tirvex::UIAssetNotify::UpdateTicket);
  });
}

// Writes a whole answer into the record. The four sections with their own rules are taken out
// first, and what is left is bound by field name.
void NetworkManager::JsonOverwrite(const std::string& json, Action endCallback) {
  Tirvex::BindContext context("update answer");
  Json rest = Tirvex::ParseJsonText(json, context, "nothing of it is read");
  DataManager& data = DataManager::Instance();
  if (rest.is_object()) {
    Json items = TakeOut(rest, "ITEM_LIST");
    Json used = TakeOut(rest, "USED_ITEM");
    Json dm = TakeOut(rest, "DM");
    Json card = TakeOut(rest, "CARD");
    // A missing item section is passed as a null pointer, distinct from an empty map. The findings
    // of both maps are joined, so one answer leads to at most one ban or clearing request.
    RecordFindings findings =
        data.ApplyItemMap(data.m_GameData.ITEMS, items.is_null() ? nullptr : &items);
    findings.Add(data.ApplyItemMap(data.m_GameData.USED_ITEMS, used.is_null() ? nullptr : &used));
    ReportFindings(findings);
    // Keyed DM and card sections merge; bound by name they would replace the held lists.
    if (dm.is_object()) data.MergeDMData(dm);
    if (card.is_object()) data.MergeCardData(card);
    Tirvex::Bind(rest, data.m_GameData, context);
  } else if (!rest.is_discarded()) {
    context.WrongValue(rest, "an object");
  }
  // Runs whether or not the answer could be read, so the caller's sequence goes on.
  if (endCallback) endCallback();
}

// ==== JSON builders

Json NetworkManager::AddJsonNode(Json json, const ItemDictionary& dic) const {
  // Nothing to change leaves the JSON as it was, so a null stays null and AddJsonObject later
  // skips it.
  if (dic.empty()) return json;
  if (!json.is_object()) json = Json::object();
  const DataManager& data = DataManager::Instance();
  for (const auto& [code, change] : dic) {
    std::string key = std::to_string(code);
    auto it = json.find(key);
    // A total already in the JSON takes precedence over the held count, so successive calls add
    // up: holding 10, a change of -3 writes 7, and a further +5 writes 12. The sum is 64-bit and
    // does not wrap at the 32-bit limit.
    std::optional<int64_t> held = it != json.end() ? server_json::IntegerValue(*it) : std::nullopt;
    json[key] = held.value_or(data.GetItemCount(code)) + change;
  }
  return json;
}

Json NetworkManager::AddJsonNode(Json json, const std::optional<Tirvex::ITEM_DATA>& reward) const {
  if (!reward) return json;
  return AddJsonNode(std::move(json), ItemDictionary{{reward->ITEM_CODE, reward->QTY}});
}

// Zero stands for nothing to send: the result is null, which AddJsonObject leaves out.
Json NetworkManager::CreateJsonObject(const std::string& key, int32_t value) {
  if (value == 0) return Json();
  return Json{{key, value}};
}

Json NetworkManager::CreateJsonObject(const std::string& key, int64_t value) {
  if (value == 0) return Json();
  return Json{{key, value}};
}

void NetworkManager::AddJsonObject(Json& root, const std::string& addTag, const Json& addObject) {
  if (addObject.is_null()) return;
  if (!root.is_object()) root = Json::object();
  root[addTag] = addObject;
}

// A key that is not a string is written as its JSON text, so the number 12 becomes "12". A string
// is taken directly, because its dump would include the quotes. The parent is returned, not the
// new child.
Json& NetworkManager::AddChildNode(Json& node, const Json& key, Json value) {
  if (!node.is_object()) node = Json::object();
  node[key.is_string() ? key.get<std::string>() : key.dump()] = std::move(value);
  return node;
}

// Attaches a log entry to a change. The BEFORE_ values are the counts held at the time of the
// call, so it belongs ahead of any local bookkeeping for the same change.
void NetworkManager::AddLogJson(Json& rootJson, kLOG name, int64_t getItemCode, int32_t getItemQty,
                                int32_t payItemCode, int32_t payItemQty) const {
  const DataManager& data = DataManager::Instance();
  Json log = Json::object();
  log["BEFORE_HINT"] = data.Hint();
  log["BEFORE_TICKET"] = data.Ticket();
  log["BEFORE_RUBY"] = data.Ruby();
  log["NAME"] = std::string(Tirvex::EnumToName(name));
  log["DT"] = GetCurrentUTCTime();
  for (const char* key :
       {"TAG", "KEY", "VALUE", "MAIL_ID", "GET_ITEM", "GET_ITEM_QTY", "PAY_ITEM", "PAY_ITEM_QTY"})
    log[key] = nullptr;
  // For this kind getItemCode carries a mail identifier, sent as text, and getItemQty is not used.
  if (name == kLOG::ObtainMail) {
    log["MAIL_ID"] = std::to_string(getItemCode);
  } else {
    log["GET_ITEM"] = getItemCode;
    log["GET_ITEM_QTY"] = getItemQty;
  }
  if (payItemCode != 0) {
    // Computed in 64 bits so that an extreme price cannot overflow. Holding 3 and paying 2 leaves
    // 1; a negative price would raise the count, so it is refused by its sign alone.
    int64_t left = int64_t(data.GetItemCount(payItemCode)) - payItemQty;
    if (payItemQty < 0 || !DataManager::IsValidItemQuantity(left)) {
      log["IS_BAN"] = true;
      if (!rootJson.is_object()) rootJson = Json::object();
      // The flag is set on the change itself as well as in the log, so the same request asks for
      // the ban; PAY_ITEM and PAY_ITEM_QTY stay null.
      rootJson["IS_BAN"] = true;
    } else {
      log["PAY_ITEM"] = payItemCode;
      log["PAY_ITEM_QTY"] = payItemQty;
    }
  }
  if (!rootJson.is_object()) rootJson = Json::object();
  rootJson["LOG"] = std::move(log);
}

// ==== local item bookkeeping

void NetworkManager::AddItem(const ItemDictionary& dic, bool minus) {
  // Goes straight to DataManager, so no asset notification is sent; the list overload below uses
  // the single-item one, which does notify.
  for (const auto& [code, qty] : dic)
    if (!DataManager::Instance().AddItem(code, minus ? -qty : qty)) ReqBan();
}

void NetworkManager::AddItem(const std::vector<Tirvex::ITEM_DATA>& list, bool isMinus) {
  for (const auto& item : list) AddItem(item.ITEM_CODE, isMinus ? -item.QTY : item.QTY);
}

void NetworkManager::AddItem(int32_t itemCode, int32_t qty) {
  if (itemCode == 0 || qty == 0) return;
  if (!DataManager::Instance().AddItem(itemCode, qty)) ReqBan();
  switch (itemCode) {
    case 5001:
      NotifyAsset(Tirvex::UIAssetNotify::UpdateRuby);
      break;
    case 4000:
      NotifyAsset(Tirvex::UIAssetNotify::UpdateTicket);
      break;
    case 3000:
      NotifyAsset(Tirvex::UIAssetNotify::UpdateHint);
      break;
    default:
      break;
  }
}

void NetworkManager::AddItem(const std::optional<Tirvex::ITEM_DATA>& data) {
  if (data) AddItem(data->ITEM_CODE, data->QTY);
}

// Expresses the target as a change, so it passes the same check and notifications as any other:
// from 4 to 10 adds 6. An equal target gives 0, and AddItem returns at once.
void NetworkManager::SetItem(int32_t itemCode, int32_t qty) {
  if (itemCode == 0) return;
  int64_t change = int64_t(qty) - DataManager::Instance().GetItemCount(itemCode);
  AddItem(itemCode, static_cast<int32_t>(change));
}

void NetworkManager::NotifyAsset(int notify) {
  Tirvex::GameManager::Instance().Notify<Tirvex::UIAsset>(notify);
}

// ==== bans, messages and the push token

void NetworkManager::ReqBan() {
  Json json{{"IS_BAN", true}};
  AddLogJson(json, kLOG::BanUser, 0, 0, 0, 0);
  // The local flag and the popup wait for the server to accept the ban; a failed request leaves
  // both untouched.
  ReqUpdateUserData(json, [this] {
    DataManager::Instance().m_GameData.IS_BAN = true;
    ShowBanPopup();
  });
}

// Asks the server to lift the ban and sets each listed item to a total of 1. It uses SendUpdate
// directly because it needs the ban value MergeUpdateResult returns: false and nullopt both clear
// the local flag, and only true keeps it.
void NetworkManager::ReqCancleBan(const std::vector<int32_t>& selectList) {
  Json json{{"IS_BAN", false}};
  if (!selectList.empty()) {
    Json items = Json::object();
    for (int32_t code : selectList) items[std::to_string(code)] = 1;
    json["ITEM_LIST"] = std::move(items);
  }
  SendUpdate(json, [this](const std::string& result) {
    // The server's word on the ban wins over the clearing request.
    if (MergeUpdateResult(result) != true) DataManager::Instance().m_GameData.IS_BAN = false;
  });
}

void NetworkManager::ReportFindings(const RecordFindings& findings) {
  // A ban excludes the clearing request, which would send IS_BAN false and contradict it.
  if (findings.ban) {
    ReqBan();
    return;
  }
  if (!findings.selectsToClear.empty()) ReqCancleBan(findings.selectsToClear);
}

void NetworkManager::ShowBanPopup() {
  auto* popup = Tirvex::GameManager::Instance().GetObject<UIPopup>();
  if (!popup) return;
  popup->UpdateUI(kTEXT_BAN);
  popup->UpdateConfirmBtn(true, [this] {
    // The contact handler has to run before the application is ended.
    if (m_ContactUs) m_ContactUs();
    Tirvex::UtilManager::Instance().KillApp();
  });
  popup->SetIgnoreBackgroundEvent(true);
  popup->Show();
}

// The callback runs from the confirm button, so when there is no popup object it is not called.
void NetworkManager::ShowErrorPopup(Action callback) {
  auto* popup = Tirvex::GameManager::Instance().GetObject<UIPopup>();
  if (!popup) return;
  popup->UpdateUI(Tirvex::FrameTexts::Get(kTEXT_NETWORK_ERROR, false));
  popup->UpdateConfirmBtn(true, std::move(callback));
  popup->SetIgnoreBackgroundEvent(true);
  popup->Show();
}

void NetworkManager::ReqUpdatePushToken(const std::string& token) {
  // Registering the handler reports the current token even if it has not changed, and this keeps
  // that from causing a write. The record takes the token only on success, so one that failed to
  // send is tried again when next reported.
  if (token == DataManager::Instance().m_GameData.PUSH_TOKEN) return;
  ReqUpdateUserData(Json{{"PUSH_TOKEN", token}},
                    [token] { DataManager::Instance().m_GameData.PUSH_TOKEN = token; });
}
