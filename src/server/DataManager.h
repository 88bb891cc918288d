#pragma once
// What the client keeps about the player and the server, and every question the features ask
// about it:
// - the server configuration (SERVER_DATA), replaced at every fetch;
// - the local configuration (CONFIG_DATA), loaded at start-up and saved on every change;
// - the player record (GAME_DATA), replaced at every sign-in and afterwards changed only by
//   the success continuations of the server operations (and the partial results they merge);
// - the memory table of the content, and the coupons checked during a visit to the coupon
//   screen.
//
// Item maps. The server writes quantities as an object of decimal item codes: {"5001": 120}
// (values numbers or decimal text). Reading one into a list replaces the held quantities;
// keys that are not integers are skipped; a select item (a bought story choice) held more than
// once is set back to 1 and listed for clearing; a quantity the cheat rule rejects is found as
// a ban and ends the read of that map. The cheat rule: an owned or used quantity must lie in
// [0, kMAX_ITEM_QTY]; preference degrees (the character codes 101..105) and select items are
// not checked.
//
// Reading sends nothing: the reads return what the server must be told (RecordFindings), and
// whoever read the answer tells it (NetworkManager::ReportFindings).
//
// What the records cannot know themselves comes in through hooks, set by the managers that own
// it; until they are: no item is a select item, no character has an ending episode, the
// purchase receipts are kept here, the advertisement and analytics managers and the lobby are
// not told, the DM opening hours follow the DM table's HOUR and MINUTE with the value-table
// duration.
//
// A plain singleton, created on first use and never destroyed. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Enums.h"
#include "content/records/DMData.h"
#include "content/records/MEMORY_DATA.h"
#include "frame/JsonBinding.h"
#include "frame/SingletonObject.h"
#include "platform/Json.h"
#include "server/CONFIG_DATA.h"
#include "server/COUPON_DATA.h"
#include "server/GAME_DATA.h"
#include "server/SERVER_DATA.h"

// The purchase manager's record of store receipts (product id, purchase time, transaction),
// rebuilt from the player record at every sign-in.
class PurchaseReceiptRecord {
 public:
  virtual ~PurchaseReceiptRecord() = default;
  virtual void Clear() = 0;
  virtual void Add(const std::string& productId, int64_t purchaseTime,
                   const std::string& transactionId) = 0;
  // Purchase times of the product, in the order added.
  virtual std::vector<int64_t> PurchaseTimes(const std::string& productId) const = 0;
};

// What reading the server's item maps found that the server must be told: a quantity the cheat
// rule rejects, and the select items set back to 1.
struct RecordFindings {
  bool ban = false;
  std::vector<int32_t> selectsToClear;

  bool Empty() const { return !ban && selectsToClear.empty(); }
  void Add(const RecordFindings& other) {
    ban = ban || other.ban;
    selectsToClear.insert(selectsToClear.end(), other.selectsToClear.begin(),
                          other.selectsToClear.end());
  }
};

class DataManager : public Tirvex::SingletonObject<DataManager> {
 public:
  // --- the records
  SERVER_DATA m_ServerData;
  CONFIG_DATA m_ConfigData;
  GAME_DATA m_GameData;
  std::vector<Tirvex::MEMORY_DATA> m_ListOfMemory;
  std::map<std::string, COUPON_DATA> m_DicOfTempCouponData;
  // The store test group: 1 = A, 2 = B, anything else = none.
  int m_TestGroup = 0;

  static constexpr int64_t kMAX_ITEM_QTY = 99'999'999;
  static constexpr int kTRUE_ENDING_CONDITION = 3;

  // --- life cycle
  // At start-up: loads the configuration; a configuration that signs in automatically but
  // names no login type (from before the type was kept) becomes Guest, Facebook or Google by
  // its old flags, and is saved.
  void Initialization();
  // Once the content is loaded: the memory table from "Scripts/MEMORY.json".
  void InitializationBundle();

  // --- reading the server's JSON
  // The server configuration; false (nothing replaced) when the text is not a JSON object.
  bool SetServerData(const std::string& json);
  // The player record: replaces the held one (see the class comment for item maps) and returns
  // what its item maps found; nothing (nothing replaced) when the text is not a JSON object.
  std::optional<RecordFindings> SetUserData(const std::string& json);
  COUPON_DATA ParseToCoupon(const platform::Json& json);
  GAME_DATA& UserData() { return m_GameData; }
  SERVER_DATA& ServerData() { return m_ServerData; }
  ::UserQuestData& UserQuestData() { return m_GameData.QUEST; }

  // Item-map rule over `target`; `object` may be null (absent: nothing happens, nothing found).
  RecordFindings ApplyItemMap(std::vector<Tirvex::ITEM_DATA>& target, const platform::Json* object);
  // Partial DM and card sections merge into the held ones: entries are matched by code and
  // overwritten field by field, or appended. The containers may be objects or arrays.
  void MergeDMData(const platform::Json& dm);
  void MergeCardData(const platform::Json& card);
  // The cheat rule on one quantity.
  static bool IsValidItemQuantity(int64_t qty) { return qty >= 0 && qty <= kMAX_ITEM_QTY; }

  // --- local configuration
  // The held configuration, loaded first when none is held yet.
  CONFIG_DATA& GetConfigData();
  void SaveConfigData();
  void SetAutoLogin(bool autoLogin, int type);
  void SetLoginState(bool isLogin, bool isGuest, bool isFacebook);
  bool IsReviewVersion() const;
  bool IsNeedDownloadApp() const;

  // --- items
  int32_t GetItemCount(int32_t itemCode) const;
  // False when there is no entry, whatever qty is.
  bool HasItem(int32_t itemCode, int32_t qty) const;
  int32_t GetUsedItemCount(int32_t itemCode) const;
  // Adds (qty may be negative); ignored for code 0 or qty 0. False when the new quantity fails
  // the cheat rule: the caller reports the ban.
  bool AddItem(int32_t itemCode, int32_t qty);
  void AddUsedItemCount(int32_t itemCode, int32_t qty);
  int32_t Ruby() const { return GetItemCount(5001); }
  int32_t Ticket() const { return GetItemCount(4000); }
  int32_t Hint() const { return GetItemCount(3000); }
  bool IsRemoveAd() const { return HasItem(6000, 1); }
  // Enough rubies? (The prompt for a shortage is RubyShortagePrompt's.)
  bool HasRuby(int32_t ruby) const { return Ruby() >= ruby; }
  static bool GetIsPreference(int32_t itemCode) { return itemCode >= 101 && itemCode <= 105; }
  bool IsSelectItem(int32_t itemCode) const;
  bool HasRndbox(int32_t code) const;

  // --- tables of the Scripts bundle
  // The root array of the entry `fileName` (it carries its extension) of bundle Scripts,
  // through ResourceManager::LoadBundleResource; an empty array (reported) when the entry is
  // missing, is not JSON or its root is not an array.
  platform::Json ReadJsonArray(const std::string& fileName);
  // Empties `list`, then appends one record per element of ReadJsonArray(fileName).
  template <Tirvex::BoundRecord T>
  void ParseToData(std::vector<T>& list, const std::string& fileName) {
    list.clear();
    Tirvex::BindContext context(fileName);
    Tirvex::BindTable(ReadJsonArray(fileName, context), list, context);
  }
  // Appends one record per child of `node` (the members of an object or the items of an
  // array, in order), skipping nulls; nothing when `node` is absent (null). `source` names
  // the node in reports.
  template <Tirvex::BoundRecord T>
  void ParseToJsonData(std::vector<T>& list, const platform::Json* node,
                       const std::string& source = "JSON node") {
    if (!node || node->is_null()) return;
    Tirvex::BindContext context(source);
    if (!node->is_object() && !node->is_array()) {
      context.WrongValue(*node, "an object or an array");
      return;
    }
    size_t index = 0;
    for (const auto& child : *node) {
      context.SetElement(index++);
      if (child.is_null()) continue;
      T record{};
      if (Tirvex::Bind(child, record, context)) list.push_back(std::move(record));
    }
  }

  // ==== queries of the player record

  // --- story progress, costumes and sharing
  int32_t ROUND_OF_EPISODE() const { return m_GameData.ROUND_OF_EPISODE; }
  void ROUND_OF_EPISODE(int32_t value) { m_GameData.ROUND_OF_EPISODE = value; }
  int32_t EquipClothesCode() const { return m_GameData.EQUIP_CLOTHES_CODE; }
  void EquipClothesCode(int32_t value) { m_GameData.EQUIP_CLOTHES_CODE = value; }
  int32_t EquipAccCode() const { return m_GameData.EQUIP_ACC_CODE; }
  void EquipAccCode(int32_t value) { m_GameData.EQUIP_ACC_CODE = value; }
  int64_t TwitterFollow() const { return m_GameData.TWITTER_FOLLOW; }
  void TwitterFollow(int64_t value) { m_GameData.TWITTER_FOLLOW = value; }
  int64_t FacebookLike() const { return m_GameData.FACEBOOK_LIKE; }
  void FacebookLike(int64_t value) { m_GameData.FACEBOOK_LIKE = value; }
  bool HasAnEnding(int32_t index) const;
  bool HasAnCritical(int32_t index) const;
  bool HasAnSpinOff(int32_t index) const;
  bool HasClearDLC(int32_t index) const;
  void SetLastEpisodeIndex(int32_t index) { m_GameData.LAST_EPISODE_INDEX = index; }
  int32_t GetNextEpisodeIndex() const { return m_GameData.LAST_EPISODE_INDEX + 1; }
  int32_t GetFinishedEpisodeCount() const;
  int32_t GetFinishedCriticalCount() const;
  // Appends unless endingIndex is 0 or already listed.
  void AddFinishedEpisode(int32_t endingIndex);
  // Append, repeats included.
  void AddCriticalEpisode(int32_t index);
  void AddSpinOff(int32_t index);
  const std::vector<int32_t>& GetSpinOffData() const { return m_GameData.SPINOFF; }
  // At least kTRUE_ENDING_CONDITION of the characters 101..105 have their ending finished.
  bool CheckTrueEnding() const;
  bool IsEnableMemory(int32_t charCode) const;
  bool IsEnableMemory(int32_t charCode, int32_t index) const;
  bool HasSharedTwitterClothes(int32_t code) const;
  bool HasSharedInstagramClothes(int32_t code) const;
  bool HasSharedTwitterIllu(int32_t code) const;
  bool HasSharedInstagramIllu(int32_t code) const;
  std::string GetShareIllustLanguagePath() const;
  bool HasSendGift(int32_t characterIndex, int32_t itemCode) const;

  // --- mail
  // Appends unless a mail with that MAIL_ID is held (then tells the lobby CheckMail).
  void AddMail(const MAIL_DATA& mail);
  void RemoveMail(const MAIL_DATA& mail);
  // Removes, from the last to the first, every bounded mail whose window no longer holds now.
  void CleanMail();
  // Whether a mail's window has ended at `now` (EDDT set and passed); such mails go. A mail
  // whose window has not begun stays, out of sight, until it begins.
  static bool IsMailEnded(const MAIL_DATA& mail, int64_t now);
  // Whether a mail shows in the mailbox at `now`: within its window.
  static bool IsMailShown(const MAIL_DATA& mail, int64_t now);
  // Some unopened mail that is not out of its window (only a mail bounded on both sides can
  // be out of it).
  bool IsNewMail() const;
  const MAIL_DATA* GetIAPMailData(const std::string& transactionId) const;
  // The texts of the current language, with their fallbacks.
  std::string GetMailTitle(const MAIL_DATA& mail) const;
  std::string GetMailMessage(const MAIL_DATA& mail) const;
  std::string GetMailOpenURL(const MAIL_DATA& mail) const;

  // --- attendance, quest and daily reward
  bool IsNewAttendance() const;
  // Whole seconds to the quest's end (negative once overdue); false (and 0) without a quest.
  bool TryGetQuestRemainTime(float& remaining) const;
  bool IsAvailableTodayDailyReward() const;
  int32_t GetRemainDailyRewardDays(int32_t pid) const;
  // Whether today is a paid day of the subscription `pid`: it was bought before today and its
  // end (DAILY_REWARD.EDDT) falls today or later, by calendar date of the client clock (a
  // subscription bought on 5 January for 30 days still pays on 5 February).
  bool IsDailyRewardDay(int32_t pid) const;

  // --- direct messages
  int32_t GetUserDMAffection(int32_t charCode) const;
  int32_t GetUserDMGroup(int32_t charCode) const;
  int32_t GetUserDMOrder(int32_t charCode) const;
  bool GetIsUserDMFinishedTutorial() const { return m_GameData.DM.TUTORIAL > 0; }
  bool GetIsUserDMSelected(int32_t charCode, int32_t selectIndex) const;
  bool GetIsUserDMStory(int32_t index) const;
  bool GetIsUserDMPurchase(int32_t index) const;
  bool GetIsUserLockDM(const DMStorySeqData& seq) const;
  bool GetIsUserNewDM(int32_t charCode) const;
  UserDMCharacterData* GetUserDMCharacter(int32_t charCode);

  // --- cards
  std::vector<UserCardInfoData> GetCharCodeUserCardList(int32_t charCode) const;
  UserCardInfoData* GetUserCardData(int32_t index);
  bool GetIsUserFinishedCardTutorial() const { return m_GameData.CARD.TUTORIAL > 0; }
  bool GetIsUserFinishedCardStory(int32_t storyIndex) const;
  bool GetIsUserFinishedCard(int32_t cardIndex) const;

  // --- coupons
  bool HasUsedCoupon(const std::string& code, const COUPON_DATA* data) const;
  // Adding a code twice is a programming error: the first entry stays (reported).
  void AddCouponData(const std::string& code, const COUPON_DATA& data);
  const COUPON_DATA* GetCouponData(const std::string& code) const;
  void ClearCouponData() { m_DicOfTempCouponData.clear(); }

  // ==== hooks
  using ItemQuery = std::function<bool(int32_t itemCode)>;
  using EndingIndexQuery = std::function<int32_t(int32_t charCode)>;
  using DMOpenTimeQuery = std::function<bool(const DMStorySeqData& seq)>;
  // Whether a code is a select item (the story catalogue's choice table).
  void SetSelectItemQuery(ItemQuery query) { m_IsSelectItem = std::move(query); }
  // The ending episode of a character (0 when none).
  void SetEndingIndexQuery(EndingIndexQuery query) { m_EndingIndex = std::move(query); }
  void SetDMOpenTimeQuery(DMOpenTimeQuery query) { m_IsOpenTimeDM = std::move(query); }
  // The purchase manager's receipts; null returns to the record kept here.
  void SetReceiptRecord(PurchaseReceiptRecord* record) { m_Receipts = record; }
  PurchaseReceiptRecord& Receipts() const;
  // Told whether the player owns the advertisement removal.
  void SetAdsRemovedHandler(std::function<void(bool)> handler) {
    m_SetAdsRemoved = std::move(handler);
  }
  // Told when the record is a new player's.
  void SetNewUserHandler(std::function<void()> handler) { m_ReportNewUser = std::move(handler); }
  // Told when a mail is added (the lobby checks its mail, UILobbyNotify::CheckMail).
  void SetMailAddedHandler(std::function<void()> handler) { m_MailAdded = std::move(handler); }

 private:
  platform::Json ReadJsonArray(const std::string& fileName, Tirvex::BindContext& context);
  void ReadPlatform(const platform::Json& platformNode);
  void ReadNotices(const platform::Json* notice, const std::string& language);
  void ReadBanners(const platform::Json* banner, const std::string& language);
  bool IsOpenTimeDM(const DMStorySeqData& seq) const;
  void SetAdsRemoved();

  bool m_bConfigLoaded = false;
  ItemQuery m_IsSelectItem;
  EndingIndexQuery m_EndingIndex;
  DMOpenTimeQuery m_IsOpenTimeDM;
  PurchaseReceiptRecord* m_Receipts = nullptr;
  mutable std::unique_ptr<PurchaseReceiptRecord> m_OwnReceipts;
  std::function<void(bool)> m_SetAdsRemoved;
  std::function<void()> m_ReportNewUser;
  std::function<void()> m_MailAdded;
};
