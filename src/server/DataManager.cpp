/*
 * Turns the server's JSON answers into the held configuration and player record, and answers
 * questions about items and local settings. SetServerData and SetUserData parse the text, take out
 * the keys that have a shape of their own, bind the rest by field name, and then run special
 * readers on the parts taken out. Those readers write straight into the held records, so they run
 * after the new record has been moved in. Item quantities pass through ApplyItemMap, whose
 * findings SetUserData hands back to its caller. Initialization has to run before SetAutoLogin or
 * SetLoginState, which change and save m_ConfigData without loading it.
 */
#include "server/DataManager.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

#include "content/Constants.h"
#include "content/TableManager.h"
#include "content/TableParsing.h"
#include "content/UtilManager.h"
#include "frame/Engine.h"
#include "frame/PreferenceManager.h"
#include "localization/LocalizationSettings.h"
#include "platform/Log.h"
#include "server/JsonValues.h"
#include "server/ServerClock.h"

namespace {

using platform::Json;
using server_json::Children;
using server_json::IntegerKey;
using server_json::IntegerValue;


// The receipts kept here until the purchase manager takes them over.
class MemoryReceiptRecord : public PurchaseReceiptRecord {
 public:
  void Clear() override { m_Receipts.clear(); }
  // The transaction id is dropped here, since this record only has to answer PurchaseTimes.
  void Add(const std::string& productId, int64_t purchaseTime, const std::string&) override {
    m_Receipts[productId].push_back(purchaseTime);
  }
  std::vector<int64_t> PurchaseTimes(const std::string& productId) const override {
    auto it = m_Receipts.find(productId);
    return it == m_Receipts.end() ? std::vector<int64_t>{} : it->second;
  }

 private:
  std::map<std::string, std::vector<int64_t>> m_Receipts;
};

// Takes `key` out of `object`; null when it was not there.
Json TakeOut(Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) return Json();
  Json value = std::move(*it);
  object.erase(it);
  return value;
}

// The result points into `object` and holds only while that object is unchanged. A value that is
// no object gives null, so callers can search an unchecked node.
const Json* Find(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Clamps instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would give a
// negative number.
int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The pointer goes into the vector, so it must not be used after an append to the list, which may
// move the items.
Tirvex::ITEM_DATA* FindItem(std::vector<Tirvex::ITEM_DATA>& list, int32_t code) {
  for (auto& item : list)
    if (item.ITEM_CODE == code) return &item;
  return nullptr;
}

const Tirvex::ITEM_DATA* FindItem(const std::vector<Tirvex::ITEM_DATA>& list, int32_t code) {
  for (const auto& item : list)
    if (item.ITEM_CODE == code) return &item;
  return nullptr;
}

// Merges the values of `container` (an object or an array) into `list`, matching `key`: the
// match is overwritten field by field, anything else appended. `exclude` names a member that is
// not bound (it has its own merge), and `each` sees every merged value with its entry.
template <typename T, typename Each>
void MergeList(std::vector<T>& list, const Json* container, int32_t T::*key, const char* keyName,
               Tirvex::BindContext& context, const char* exclude, Each each) {
  if (!container || container->is_null()) return;
  if (!container->is_object() && !container->is_array()) {
    context.WrongValue(*container, "an object or an array");
    return;
  }
  for (const Json* value : Children(*container)) {
    if (!value->is_object()) continue;  // nulls and stray values
    const Json* k = Find(*value, keyName);
    auto code = k ? IntegerValue(*k) : std::nullopt;
    // The range is tested before the cast below; without it a code of 4294967301 would be stored
    // as 5 and pass for another entry.
    if (!code || *code < std::numeric_limits<int32_t>::min() ||
        *code > std::numeric_limits<int32_t>::max()) {
      context.Problem(std::string("<no ") + keyName + ">",
                      std::string("an entry without a whole-number \"") + keyName +
                          "\" cannot be matched; skipped");
      continue;
    }
    // Works on a copy so that the excluded member can be removed for the binding, while `each`
    // still receives the full value.
    Json fields = *value;
    if (exclude) fields.erase(exclude);
    // An index equal to the list's size means no match. The search runs again for each value, so a
    // code that comes twice in one container updates the entry its first occurrence appended.
    size_t at = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].*key == *code) {
        at = i;
        break;
      }
    }
    if (at == list.size()) list.emplace_back();
    Tirvex::Bind(fields, list[at], context);
    // The matched code is written last, so the entry keeps the key it was found by whatever the
    // binding made of that field.
    list[at].*key = static_cast<int32_t>(*code);
    each(*value, list[at]);
  }
}

template <typename T>
void MergeList(std::vector<T>& list, const Json* container, int32_t T::*key, const char* keyName,
               Tirvex::BindContext& context) {
  MergeList(list, container, key, keyName, context, nullptr, [](const Json&, T&) {});
}

// ENDING_LIST and its kind are arrays; an object (a server that wrote the client's positional
// keys literally) is read as its values in order rather than lost.
void ListFromObject(Json& rest, const char* key) {
  auto it = rest.find(key);
  if (it == rest.end() || !it->is_object()) return;
  Json array = Json::array();
  // {"0": 4, "1": 7} becomes [4, 7].
  for (auto& [k, v] : it->items()) array.push_back(v);
  *it = std::move(array);
}


// --- the keys of the player record read by their own rules

// GIFTS: {"<character>": [item codes]}; keys that are no codes and values that are no lists are
// left out.
void ReadGifts(DataManager& data, const Json& gifts) {
  if (!gifts.is_object()) return;
  for (const auto& [key, value] : gifts.items()) {
    auto character = IntegerKey(key);
    if (!character || !value.is_array()) continue;
    // The character gets an entry even when its list is empty or holds no readable code.
    auto& given = data.m_GameData.GIFTS[*character];
    for (const Json& code : value)
      if (auto c = IntegerValue(code)) given.push_back(Saturate(*c));
  }
}

// PURCHASE: {"<product>": {"<time>": "<transaction>"}}, into the purchase receipts.
void ReadPurchases(DataManager& data, const Json& purchase) {
  if (!purchase.is_object()) return;
  for (const auto& [pid, times] : purchase.items()) {
    if (!times.is_object()) continue;
    for (const auto& [time, transaction] : times.items()) {
      auto t = server_json::Int64Key(time);
      if (!t) continue;
      // A transaction that is no string is passed on as empty text, so the purchase time still
      // counts.
      data.Receipts().Add(pid, *t, transaction.is_string() ? transaction.get<std::string>() : "");
    }
  }
}

// The shares: {"<code>": time}.
void ReadShares(const Json& node, std::map<int32_t, int64_t>& out) {
  if (!node.is_object()) return;
  for (const auto& [key, value] : node.items()) {
    auto code = IntegerKey(key);
    if (!code) continue;
    // A time that cannot be read becomes 0, and the code stays listed as shared.
    out[*code] = IntegerValue(value).value_or(0);
  }
}

// MAIL: an object or an array of mails; a mail that is no object is left out rather than read
// as an empty mail.
void ReadMail(DataManager& data, const Json& mail) {
  if (!mail.is_object() && !mail.is_array()) return;
  Tirvex::BindContext context("player record MAIL");
  size_t index = 0;
  for (const Json* value : Children(mail)) {
    // The index also advances for the mails left out, so a report names the position in the
    // server's container.
    context.SetElement(index++);
    if (!value->is_object()) {
      if (!value->is_null()) context.WrongValue(*value, "a mail object");
      continue;
    }
    MAIL_DATA record;
    Tirvex::Bind(*value, record, context);
    data.m_GameData.MAIL.push_back(std::move(record));
  }
}

// RND_BOX_LIST: {"<code>": time}; the codes.
void ReadRndBoxes(DataManager& data, const Json& boxes) {
  if (!boxes.is_object()) return;
  for (const auto& [key, value] : boxes.items())
    if (auto code = IntegerKey(key)) data.m_GameData.RND_BOX_LIST.push_back(*code);
}

// DLC: {"<index>": time}; each index once.
void ReadDLC(DataManager& data, const Json& dlc) {
  if (!dlc.is_object()) return;
  for (const auto& [key, value] : dlc.items()) {
    auto index = IntegerKey(key);
    if (!index || data.HasClearDLC(*index)) continue;
    data.m_GameData.DLC.push_back(*index);
  }
}

// The old quest form (HALLWAY_DATA): a quest still running then counts as finished now.
void ReadOldQuest(GAME_DATA& g, const Json& hallway) {
  if (!hallway.is_object()) return;
  const Json* stdt = Find(hallway, "STDT");
  // STDT may come as text or as a number. Both are turned into text, so "0" and 0 meet the same
  // test below; an absent STDT gives empty text and does not stop the read.
  std::string text = !stdt               ? std::string()
                     : stdt->is_string() ? stdt->get<std::string>()
                                         : stdt->dump();
  if (text == "0") return;
  const Json* index = Find(hallway, "INDEX");
  g.QUEST.INDEX = Saturate(index ? IntegerValue(*index).value_or(0) : 0);
  g.QUEST.EDDT = ServerClock::Instance().Now();
}

// The keys taken out before the record is bound by name, each with its rule, in the order the
// rules run once the record and its item maps are read.
struct RecordKey {
  const char* name;
  // `value` is null when the record lacks the key, so each reader has to accept null and leave the
  // data alone.
  void (*read)(DataManager& data, const Json& value);
};
// SetUserData walks this table twice, once to take the values out and once to read them, and pairs
// them by position. A new entry here is enough to have its key taken out and read.
constexpr RecordKey kRECORD_KEYS[] = {
    {"GIFTS", ReadGifts},
    {"PURCHASE", ReadPurchases},
    {"SHARED_CLOTHES",
     [](DataManager& d, const Json& v) { ReadShares(v, d.m_GameData.SHARED_CLOTHES); }},
    {"SHARED_INSTAGRAM_CLOTHES",
     [](DataManager& d, const Json& v) { ReadShares(v, d.m_GameData.SHARED_INSTAGRAM_CLOTHES); }},
    {"SHARED_ILLU", [](DataManager& d, const Json& v) { ReadShares(v, d.m_GameData.SHARED_ILLU); }},
    {"SHARED_INSTAGRAM_ILLU",
     [](DataManager& d, const Json& v) { ReadShares(v, d.m_GameData.SHARED_INSTAGRAM_ILLU); }},
    {"MAIL", ReadMail},
    {"RND_BOX_LIST", ReadRndBoxes},
    {"DLC", ReadDLC},
    {"DM",
     [](DataManager& d, const Json& v) {
       if (v.is_object()) d.MergeDMData(v);
     }},
    {"CARD",
     [](DataManager& d, const Json& v) {
       if (v.is_object()) d.MergeCardData(v);
     }},
};

}  // namespace

// ==== life cycle

void DataManager::Initialization() {
  // What the game tables ask of the player record and the clock.
  TableManager& tables = TableManager::Instance();
  tables.SetClock([] { return ServerClock::Instance().Now(); });
  tables.SetReviewVersionQuery([] { return DataManager::Instance().IsReviewVersion(); });
  // A code counts as owned when it is in RND_BOX_LIST or held with a quantity of 1 or more; an
  // item entry whose quantity is 0 does not count.
  tables.SetOwnedItemQuery([](int32_t itemCode) {
    const DataManager& data = DataManager::Instance();
    return data.HasRndbox(itemCode) || data.HasItem(itemCode, 1);
  });
  m_ConfigData = Tirvex::PreferenceManager::Instance().Load<CONFIG_DATA>();
  m_bConfigLoaded = true;
  // Runs only while no type is stored, so the saved result keeps it from running again. The guest
  // flag wins over the Facebook flag, and with neither set the type becomes Google.
  if (m_ConfigData.LOGIN_TYPE == static_cast<int>(kLOGIN_TYPE::None) && m_ConfigData.AUTO_LOGIN) {
    kLOGIN_TYPE type = m_ConfigData.IS_GUEST       ? kLOGIN_TYPE::Guest
                       : m_ConfigData.USE_FACEBOOK ? kLOGIN_TYPE::Facebook
                                                   : kLOGIN_TYPE::Google;
    m_ConfigData.LOGIN_TYPE = static_cast<int>(type);
    SaveConfigData();
  }
}

void DataManager::InitializationBundle() {
  m_ListOfMemory.clear();
  ParseToData(m_ListOfMemory, "Scripts/MEMORY.json");
}

// A record set through SetReceiptRecord takes precedence. Otherwise the fallback is created on
// first use, which is why its pointer is mutable in this const method. Switching between the two
// copies no receipts.
PurchaseReceiptRecord& DataManager::Receipts() const {
  if (m_Receipts) return *m_Receipts;
  if (!m_OwnReceipts) m_OwnReceipts = std::make_unique<MemoryReceiptRecord>();
  return *m_OwnReceipts;
}

// ==== the server configuration

bool DataManager::SetServerData(const std::string& json) {
  Tirvex::BindContext context("server data");
  Json root = Tirvex::ParseJsonText(json, context, "the server data is not read");
  if (root.is_discarded()) return false;
  if (!root.is_object()) {
    context.WrongValue(root, "an object");
    return false;
  }
  Json platformNode = TakeOut(root, "PLATFORM");
  TakeOut(root, "MAIL");  // mail comes with the player record
  Json notice = TakeOut(root, "NOTICE");
  Json banner = TakeOut(root, "CUSTOM_BANNER");
  SERVER_DATA data;
  Tirvex::Bind(root, data, context);
  // The move has to come before the three reads below: they fill PLATFORM, NOTICE and
  // CUSTOM_BANNER of the held data directly, and a later move would wipe out their results.
  m_ServerData = std::move(data);
  ReadPlatform(platformNode);
  std::string language = LocalizationSettings::Instance().GetCurrentLanguageToString();
  ReadNotices(notice.is_null() ? nullptr : &notice, language);
  ReadBanners(banner.is_null() ? nullptr : &banner, language);
  return true;
}

void DataManager::ReadPlatform(const Json& platformNode) {
  const Json* aos = Find(platformNode, "AOS");
  if (!aos || !aos->is_object()) return;
  Tirvex::BindContext context("server data PLATFORM.AOS");
  Json block = *aos;
  Json versions = TakeOut(block, "VERSION");
  // The general block is bound first so that a matching version entry can overwrite it; in the
  // other order the block would win.
  Tirvex::Bind(block, m_ServerData.PLATFORM, context);
  if (!versions.is_array()) return;
  for (const Json& version : versions) {
    // Find gives null for an element that is no object, so such an element is skipped like one
    // without a VERSION_CODE.
    const Json* code = Find(version, "VERSION_CODE");
    if (!code || IntegerValue(*code) != Constants::kVERSION_CODE) continue;
    // Every field the override carries replaces the block's; only the first match counts.
    Tirvex::Bind(version, m_ServerData.PLATFORM, context);
    break;
  }
}

void DataManager::ReadNotices(const Json* notice, const std::string& language) {
  // Notices have no fallback language: without a section for the current one the list stays as it
  // is.
  const Json* mine = notice ? Find(*notice, language.c_str()) : nullptr;
  if (!mine || !mine->is_object()) return;
  Tirvex::BindContext context("server data NOTICE." + language);
  for (const auto& [key, value] : mine->items()) {
    if (!value.is_object()) continue;
    NoticeData record;
    Tirvex::Bind(value, record, context);
    // Set after the binding, so it replaces any APP_EVENT the notice carried. Key "3" in the
    // Korean section becomes "Korean_3".
    record.APP_EVENT = language + "_" + key;
    m_ServerData.NOTICE.push_back(std::move(record));
  }
}

void DataManager::ReadBanners(const Json* banner, const std::string& language) {
  std::string used = language;
  const Json* mine = banner ? Find(*banner, language.c_str()) : nullptr;
  // English steps in only when the section is missing or is no object. An empty section for the
  // current language counts as present and gives no banners.
  if (!mine || !mine->is_object()) {
    used = "English";
    mine = banner ? Find(*banner, "English") : nullptr;
  }
  if (!mine || !mine->is_object()) return;
  Tirvex::BindContext context("server data CUSTOM_BANNER." + used);
  for (const auto& [key, value] : mine->items()) {
    if (!value.is_object()) continue;
    CustomBannerData record;
    Tirvex::Bind(value, record, context);
    size_t cut = key.rfind('_');
    // Cuts at the last underscore only: "My_Game_2" gives "My_Game", and a key without an
    // underscore is kept whole.
    record.PROJECT_NAME = cut == std::string::npos ? key : key.substr(0, cut);
    // This follows the section actually read, so a Korean client that fell back to English gets
    // "US".
    record.LANGUAGE_CODE = used == "Korean" ? "KR" : "US";
    m_ServerData.CUSTOM_BANNER.push_back(std::move(record));
  }
}

// ==== the player record

std::optional<RecordFindings> DataManager::SetUserData(const std::string& json) {
  Tirvex::BindContext context("player record");
  Json rest = Tirvex::ParseJsonText(json, context, "the player record is not read");
  if (rest.is_discarded()) return std::nullopt;
  if (!rest.is_object()) {
    context.WrongValue(rest, "an object");
    return std::nullopt;
  }
  // Cleared only once the text has proved to be an object; any earlier, an unreadable answer would
  // empty the receipts while the old record stayed.
  Receipts().Clear();
  Json itemList = TakeOut(rest, "ITEM_LIST");
  Json usedItem = TakeOut(rest, "USED_ITEM");
  std::vector<Json> special;
  for (const RecordKey& key : kRECORD_KEYS) special.push_back(TakeOut(rest, key.name));
  Json hallway = TakeOut(rest, "HALLWAY_DATA");
  for (const char* ignored : {"CROSS_PROMOTION", "CROSSPROMOTION"}) TakeOut(rest, ignored);
  // These three stay in `rest` and are bound by name, so they have to be arrays before the Bind
  // below.
  for (const char* key : {"ENDING_LIST", "CRITICAL_LIST", "SPINOFF"}) ListFromObject(rest, key);

  GAME_DATA data;
  Tirvex::Bind(rest, data, context);
  // Both lists start empty, whatever the binding put into them.
  data.USED_COUPON_DATA.clear();
  data.CROSS_PROMOTION.clear();
  m_GameData = std::move(data);
  GAME_DATA& g = m_GameData;

  // Both maps are read into the held record after the move, and before the special keys. The
  // findings of the two are joined, so a ban found in either one reaches the caller.
  RecordFindings findings = ApplyItemMap(g.USED_ITEMS, usedItem.is_null() ? nullptr : &usedItem);
  findings.Add(ApplyItemMap(g.ITEMS, itemList.is_null() ? nullptr : &itemList));
  for (size_t i = 0; i < std::size(kRECORD_KEYS); ++i) kRECORD_KEYS[i].read(*this, special[i]);

  // A PAYLOAD sent by the server is kept; only an empty one gets a new id.
  if (g.PAYLOAD.empty()) g.PAYLOAD = Tirvex::UtilManager::Instance().GetNewGuid();
  // Has to follow the ITEM_LIST read, because the answer depends on item 6000 being in ITEMS.
  SetAdsRemoved();
  if (g.ATTENDANCE_DT == 0 && m_ReportNewUser) m_ReportNewUser();
  // Comes after the binding, so an old quest that is still running overwrites the INDEX and EDDT
  // bound into QUEST.
  ReadOldQuest(g, hallway);
  return findings;
}

COUPON_DATA DataManager::ParseToCoupon(const Json& json) {
  COUPON_DATA coupon;
  if (!json.is_object()) return coupon;
  Json rest = json;
  Json reward = TakeOut(rest, "REWARD");
  Tirvex::BindContext context("coupon");
  Tirvex::Bind(rest, coupon, context);
  // The reward is an item map like the player's own, but it goes into the coupon's list and leaves
  // the held items untouched.
  ApplyItemMap(coupon.REWARD, reward.is_null() ? nullptr : &reward);
  return coupon;
}

// Sets quantities rather than adding them: with 5001 held at 50, {"5001": 120} leaves 120. Items
// the map does not name keep their quantity. The first rejected quantity ends the loop, so entries
// after it are not read.
RecordFindings DataManager::ApplyItemMap(std::vector<Tirvex::ITEM_DATA>& target,
                                         const Json* object) {
  RecordFindings findings;
  if (!object || object->is_null()) return findings;
  Tirvex::BindContext context("item map");
  if (!object->is_object()) {
    context.WrongValue(*object, "an object of item codes");
    return findings;
  }
  for (const auto& [key, value] : object->items()) {
    auto code = IntegerKey(key);
    if (!code) continue;
    auto qty = IntegerValue(value);
    if (!qty) {
      // The key is pushed so that the report names the item, and popped again so that later
      // reports do not carry it.
      context.PushKey(key);
      context.WrongValue(value, "a whole number or its decimal text");
      context.Pop();
      continue;
    }
    bool select = IsSelectItem(*code);
    int64_t quantity = *qty;
    // A select item sent as 3 is stored as 1 and its code noted for clearing; 0 and 1 pass
    // unchanged.
    if (select && quantity >= 2) {
      quantity = 1;
      findings.selectsToClear.push_back(*code);
    }
    Tirvex::ITEM_DATA* item = FindItem(target, *code);
    if (!item) item = &target.emplace_back(Tirvex::ITEM_DATA{*code, 0});
    // Stored before the check, so a rejected quantity is already in the list when the read ends.
    // The check looks at the 64-bit value, not the clamped one.
    item->QTY = Saturate(quantity);
    if (!select && !GetIsPreference(*code) && !IsValidItemQuantity(quantity)) {
      findings.ban = true;
      return findings;
    }
  }
  return findings;
}

void DataManager::MergeDMData(const Json& dm) {
  if (!dm.is_object()) return;
  Tirvex::BindContext context("player record DM");
  Json rest = dm;
  // AFFECTION is taken out and dropped, so it never reaches the held section.
  TakeOut(rest, "AFFECTION");
  Json character = TakeOut(rest, "CHARACTER");
  Json purchase = TakeOut(rest, "PURCHASE");
  Json story = TakeOut(rest, "STORY");
  UserDMData& held = m_GameData.DM;
  // With the lists taken out, this touches only the remaining fields of the held section. The
  // lists follow one by one, so that held entries the server did not send survive.
  Tirvex::Bind(rest, held, context);
  // SELECT is kept out of the field binding and merged by SELECT_INDEX. A character held with
  // choice 1 who receives choice 2 ends up with both, where a plain binding could replace the
  // list.
  MergeList(held.CHARACTER, &character, &UserDMCharacterData::CHAR_CODE, "CHAR_CODE", context,
            "SELECT", [&](const Json& value, UserDMCharacterData& entry) {
              MergeList(entry.SELECT, Find(value, "SELECT"), &UserDMSelectData::SELECT_INDEX,
                        "SELECT_INDEX", context);
            });
  MergeList(held.PURCHASE, &purchase, &UserDMPurchaseData::INDEX, "INDEX", context);
  MergeList(held.STORY, &story, &UserStoryData::INDEX, "INDEX", context);
}

void DataManager::MergeCardData(const Json& card) {
  if (!card.is_object()) return;
  Tirvex::BindContext context("player record CARD");
  Json rest = card;
  // An absent CARD_INFO or STORY comes back as null, which MergeList takes as nothing to merge, so
  // a partial answer leaves that list as it was.
  Json info = TakeOut(rest, "CARD_INFO");
  Json story = TakeOut(rest, "STORY");
  UserCardData& held = m_GameData.CARD;
  Tirvex::Bind(rest, held, context);
  MergeList(held.CARD_INFO, &info, &UserCardInfoData::INDEX, "INDEX", context);
  MergeList(held.STORY, &story, &UserStoryData::INDEX, "INDEX", context);
}

// ==== local configuration

CONFIG_DATA& DataManager::GetConfigData() {
  // The flag limits this to one load; loading again would overwrite changes not yet saved.
  if (!m_bConfigLoaded) {
    m_ConfigData = Tirvex::PreferenceManager::Instance().Load<CONFIG_DATA>();
    m_bConfigLoaded = true;
  }
  return m_ConfigData;
}

void DataManager::SaveConfigData() {
  Tirvex::PreferenceManager::Instance().Save(m_ConfigData, Tirvex::EncryptManager::kTYPE::None);
}

void DataManager::SetAutoLogin(bool autoLogin, int type) {
  m_ConfigData.AUTO_LOGIN = autoLogin;
  m_ConfigData.LOGIN_TYPE = type;
  SaveConfigData();
}

void DataManager::SetLoginState(bool isLogin, bool isGuest, bool isFacebook) {
  m_ConfigData.AUTO_LOGIN = isLogin;
  m_ConfigData.IS_GUEST = isGuest;
  // Signing out clears USE_FACEBOOK even when isFacebook is true, while IS_GUEST is stored as
  // passed. LOGIN_TYPE is not touched here; SetAutoLogin writes it.
  m_ConfigData.USE_FACEBOOK = isLogin && isFacebook;
  SaveConfigData();
}

bool DataManager::IsReviewVersion() const {
  return m_ServerData.PLATFORM.REVIEW_VERSION == Constants::kVERSION_CODE;
}

bool DataManager::IsNeedDownloadApp() const {
  // With an ESSENTIAL_VERSION of 50, client 49 must download and client 50 need not. The version
  // named as REVIEW_VERSION is exempt even when it is lower.
  return !IsReviewVersion() && Constants::kVERSION_CODE < m_ServerData.PLATFORM.ESSENTIAL_VERSION;
}

// ==== items

int32_t DataManager::GetItemCount(int32_t itemCode) const {
  // Code 0 stands for no item, so it counts as 0 without a search.
  if (itemCode == 0) return 0;
  const Tirvex::ITEM_DATA* item = FindItem(m_GameData.ITEMS, itemCode);
  return item ? item->QTY : 0;
}

bool DataManager::HasItem(int32_t itemCode, int32_t qty) const {
  const Tirvex::ITEM_DATA* item = FindItem(m_GameData.ITEMS, itemCode);
  return item && item->QTY >= qty;
}

int32_t DataManager::GetUsedItemCount(int32_t itemCode) const {
  if (itemCode == 0) return 0;
  const Tirvex::ITEM_DATA* item = FindItem(m_GameData.USED_ITEMS, itemCode);
  return item ? item->QTY : 0;
}

bool DataManager::AddItem(int32_t itemCode, int32_t qty) {
  if (itemCode == 0 || qty == 0) return true;
  Tirvex::ITEM_DATA* item = FindItem(m_GameData.ITEMS, itemCode);
  // The sum is kept in 64 bits so that it cannot overflow, and so that the check at the end sees
  // the real total. 99999990 held plus 20 stores 100000010 and returns false, because the total
  // exceeds kMAX_ITEM_QTY.
  int64_t quantity = qty;
  if (item) {
    quantity += item->QTY;
    item->QTY = Saturate(quantity);
  } else {
    // A first entry takes qty as it is, so a negative amount for an ordinary item not yet held is
    // stored as negative and returns false.
    m_GameData.ITEMS.push_back({itemCode, qty});
  }
  // 6000 is the code IsRemoveAd looks up, so the handler is told after each change to it, whether
  // up or down.
  if (itemCode == 6000) SetAdsRemoved();
  return IsSelectItem(itemCode) || GetIsPreference(itemCode) || IsValidItemQuantity(quantity);
}

void DataManager::AddUsedItemCount(int32_t itemCode, int32_t qty) {
  // Used counts only grow here: zero and negative amounts are ignored.
  if (itemCode == 0 || qty <= 0) return;
  Tirvex::ITEM_DATA* item = FindItem(m_GameData.USED_ITEMS, itemCode);
  if (!item) item = &m_GameData.USED_ITEMS.emplace_back(Tirvex::ITEM_DATA{itemCode, 0});
  item->QTY = Saturate(int64_t(item->QTY) + qty);
}

bool DataManager::IsSelectItem(int32_t itemCode) const {
  // Without the hook no code is a select item, so ApplyItemMap neither sets such codes back to 1
  // nor spares them the cheat rule. The hook therefore has to be set before the player record is
  // read.
  return m_IsSelectItem && m_IsSelectItem(itemCode);
}

bool DataManager::HasRndbox(int32_t code) const {
  const auto& list = m_GameData.RND_BOX_LIST;
  return std::find(list.begin(), list.end(), code) != list.end();
}

void DataManager::SetAdsRemoved() {
  // Passes on the current state. Setting the handler does not call it, so it first hears at the
  // next record read or change of item 6000.
  if (m_SetAdsRemoved) m_SetAdsRemoved(IsRemoveAd());
}

// ==== tables of the Scripts bundle

platform::Json DataManager::ReadJsonArray(const std::string& fileName) {
  Tirvex::BindContext context(fileName);
  return ReadJsonArray(fileName, context);
}

platform::Json DataManager::ReadJsonArray(const std::string& fileName,
                                          Tirvex::BindContext& context) {
  auto text = Tirvex::tables::ReadBundleResource(kBUNDLE_NAME::Scripts, fileName);
  if (!text) {
    Tirvex::tables::ReportMissing(kBUNDLE_NAME::Scripts, fileName);
    return platform::Json::array();
  }
  // An entry that exists but holds no text is a valid empty table, so it returns before the parser
  // could report it as broken JSON.
  if (text->empty()) return platform::Json::array();  // an empty table
  platform::Json root = Tirvex::ParseJsonText(*text, context);
  if (root.is_discarded()) return platform::Json::array();
  if (!root.is_array()) {
    context.Problem("<root>", "the root is " + std::string(root.type_name()) +
                                  ", not an array; read as an empty table");
    return platform::Json::array();
  }
  return root;
}
