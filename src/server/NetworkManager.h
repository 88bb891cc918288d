#pragma once
// The client's only gateway to the backend's remote functions, and the tools every server
// operation is built from.
//
// Calls. A call names a function and passes its data in one of two forms: a dictionary of
// texts (sent as a JSON object of strings), or a JSON tree (sent as its compact text, one
// string). The backend platform answers on a worker thread; the answer is stored there and
// the call's callback runs on the main thread, in the first frame after the answer. Every
// call keeps the busy indicator up (the "FirebaseManager" connection list) from its start
// until its callback; with several calls in flight it stays up until the last one ends. A call
// is never queued, retried or cancelled. A call that succeeds with an empty result text
// counts as failed: the backend always answers something.
//
// Updates. Every change of the player record goes to "onUpdateUserData" in the envelope
// {"UUID": account, "PACKET": compact change object, "DT": the record's stamp}. A change
// object holds absolute new values (item maps hold the new quantities) and usually one "LOG"
// entry. On failure nothing happens; on success the answer's "DM", "CARD" and "IS_BAN" parts
// are merged into the record, then the operation's continuation mirrors the change locally.
//
// The clock (GetCurrentUTCTime, ServerTime) is the server clock's (server/ServerClock.h).
//
// A scene-object singleton. Main thread only, except the platform's answers.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/Enums.h"
#include "content/records/CommonData.h"
#include "content/records/DMData.h"
#include "frame/DateTime.h"
#include "frame/SingletonSceneObject.h"
#include "platform/BackendPlatform.h"
#include "platform/Json.h"

struct CostumeTableData;
struct ItemTableData;
struct MAIL_DATA;
struct RecordFindings;
struct SHOP_DATA;
namespace platform {
struct StoreReceipt;
}

class NetworkManager : public Tirvex::SingletonSceneObject<NetworkManager> {
 public:
  using Action = std::function<void()>;
  // Texts by key, in the order they are sent.
  using Dictionary = std::vector<std::pair<std::string, std::string>>;
  // Item code -> quantity (a change or an amount), in order; each code once.
  using ItemDictionary = std::vector<std::pair<int32_t, int32_t>>;
  using ResultCallback = std::function<void(const std::string& result, bool isError)>;
  // The parsed result; null on error.
  using JsonResultCallback = std::function<void(const platform::Json& result, bool isError)>;
  using ReadBackCallback = std::function<void(const std::string& result, Action endCallback)>;

  // Text codes of the two popups.
  static constexpr int kTEXT_BAN = 600309;            // bundle text
  static constexpr int kTEXT_NETWORK_ERROR = 600223;  // local text
  static constexpr int kTEXT_PURCHASE_DONE = 600114;  // bundle text

  // --- state
  int m_LoginType = 0;
  // The platform's remote-function client, taken on first use.
  platform::BackendPlatform* m_FirebaseFunctions = nullptr;

  // --- life cycle
  // When the game starts after sign-in: new push tokens are reported from now on.
  void Initialization() override;
  // Drops the client, the push-token handler and the calls in flight.
  void DisposeObject() override;
  void Update(const platform::FrameTime& time) override;

  // --- calls
  platform::BackendPlatform& FunctionsInstance();
  // Dictionary form; no dictionary sends null data. On error the result text is empty.
  void RequestFunction(const std::string& function, std::optional<Dictionary> dic,
                       ResultCallback callback);
  // JSON form; a null node sends an empty text. A result that is not JSON is an error.
  void RequestFunctionV2(const std::string& function, const platform::Json& node,
                         JsonResultCallback callback);
  // True when the task has not completed (null) or failed.
  static bool IsError(const platform::CallResult* task) { return !task || !task->ok; }
  size_t PendingCallCount() const { return m_Calls.size(); }

  // --- server configuration and clock
  // Fetches the server configuration; on success DataManager holds it, ServerTime is its DT
  // and the frame tick starts again from 0.
  void ReqGetServerData(Action errorCallback, Action successCallback);
  int64_t GetCurrentUTCTime() const;
  // The same reading as a local date and time.
  Tirvex::DateTime GetCurrentLocalTime() const;
  // The server's time stamp (UTC milliseconds) of the last server configuration; 0 before.
  int64_t ServerTime() const;
  void SetServerTime(int64_t serverTime);

  // --- writing the player record
  void ReqUpdateUserData(const platform::Json& json, Action callback);
  // The same; onFailure runs instead when the change is refused or the call fails.
  void ReqUpdateUserData(const platform::Json& json, Action callback, Action onFailure);
  // Merges an update's answer ("DM", "CARD", "IS_BAN"; nothing else) and runs callback.
  void UpdateUserData(const std::string& result, Action callback);
  // The same envelope; on success callback(result, endCallback), then the asset bar refreshes
  // its hints, rubies and tickets.
  void OnUpdateUserData(const platform::Json& json, ReadBackCallback callback, Action endCallback);
  // Reads a whole answer over the record: item maps by the item-map rule, the DM and card
  // parts by their merges, every other field present by its name; then endCallback.
  void JsonOverwrite(const std::string& json, Action endCallback);

  // --- JSON builders (a null Json is "none")
  // Adds code -> held + change for every entry; json unchanged (even null) when dic is empty.
  // A code the object already holds gets the change on top of the value it holds, so two
  // changes of one code in one request both count.
  platform::Json AddJsonNode(platform::Json json, const ItemDictionary& dic) const;
  platform::Json AddJsonNode(platform::Json json,
                             const std::optional<Tirvex::ITEM_DATA>& reward) const;
  // None for 0; else {key: value}.
  static platform::Json CreateJsonObject(const std::string& key, int32_t value);
  static platform::Json CreateJsonObject(const std::string& key, int64_t value);
  // root[addTag] = addObject, unless addObject is none.
  static void AddJsonObject(platform::Json& root, const std::string& addTag,
                            const platform::Json& addObject);
  // node[text of key] = value.
  static platform::Json& AddChildNode(platform::Json& node, const platform::Json& key,
                                      platform::Json value);
  // The request's one "LOG" entry (a later call replaces it). A payment the cheat rule rejects
  // (the holding would not cover it) marks the entry and the request "IS_BAN": true instead.
  void AddLogJson(platform::Json& rootJson, kLOG name, int64_t getItemCode, int32_t getItemQty,
                  int32_t payItemCode, int32_t payItemQty) const;

  // --- local item bookkeeping (in success continuations)
  // No asset-bar refresh.
  void AddItem(const ItemDictionary& dic, bool minus);
  void AddItem(const std::vector<Tirvex::ITEM_DATA>& list, bool isMinus);
  // Ignored when either is 0; the asset bar shows rubies, tickets and hints anew.
  void AddItem(int32_t itemCode, int32_t qty);
  void AddItem(const std::optional<Tirvex::ITEM_DATA>& data);
  void SetItem(int32_t itemCode, int32_t qty);

  // --- bans, messages and the push token
  // Reports the player's own ban; on success the ban popup.
  void ReqBan();
  // Clears the ban report and sends the select items set back to 1. A server that answers
  // that the account is banned keeps the local flag set.
  void ReqCancleBan(const std::vector<int32_t>& selectList);
  // Tells the server what a read of its answer found: the ban (and then nothing else, since
  // the clearing would lift it), or the select items to clear; nothing when nothing was found.
  void ReportFindings(const RecordFindings& findings);
  // The ban message; its only button contacts support and ends the application.
  void ShowBanPopup();
  // The network error message; its only button runs callback.
  void ShowErrorPopup(Action callback);
  // Reports a new push token (nothing when it is the one held).
  void ReqUpdatePushToken(const std::string& token);
  // What the ban popup's button does before the application ends: the support contact of the
  // settings screen.
  void SetContactUsAction(Action action) { m_ContactUs = std::move(action); }

  // --- story and progression operations (NetworkManagerStory.cpp)
  // Each sends one change of absolute values; on success the local record mirrors it and the
  // callback (when given) runs. On failure nothing changes and no callback runs.
  // preferenceDegree: character code -> change collected in the story, in character order.
  using PreferenceChanges = ItemDictionary;
  using OptionalItem = std::optional<Tirvex::ITEM_DATA>;
  void ReqFinishedEpisode(int32_t type, int32_t episodeIndex,
                          const PreferenceChanges& preferenceDegree, int32_t rndBoxCode,
                          const OptionalItem& rewardItem, Action callback);
  void ReqFinishedCritical(int32_t episodeIndex, const PreferenceChanges& preferenceDegree,
                           int32_t rndBoxCode, const OptionalItem& reward, Action callback);
  void ReqFinishedEnding(int32_t episodeIndex, int32_t rndBoxCode, const OptionalItem& reward,
                         Action callback);
  void ReqEnableTrueEnding(const OptionalItem& reward, Action callback);
  void ReqFinishedDLC(int32_t dlcIndex, Action callback);
  // A bought story choice: its item code (SELECT_CODE) for its PRICE in rubies.
  template <typename SelectRow>
  void ReqBuyDistractor(const SelectRow& data, Action callback) {
    ReqBuyDistractor(data.SELECT_CODE, data.PRICE, std::move(callback));
  }
  void ReqBuyDistractor(int32_t selectCode, int32_t price, Action callback);
  void ReqChangeNick(const std::string& nick, Action callback);
  void ReqRegistReview(Action callback);
  // Wears a costume the player owns (the critical situation's outfit check reads it).
  void ReqEquipClothes(int32_t code, Action callback = {});
  void ReqFinishedCard(int32_t storyIndex, Action callback);
  void ReqUseItem(int32_t itemCode, int32_t itemCount, Action callback);
  void ReqObtainItem(int32_t rndBoxCode, const Tirvex::ITEM_DATA& data, Action callback);
  void ReqAdReward(int32_t adType, int32_t itemCode, int32_t itemCount, Action callback,
                   bool limitedAdView);
  // The advertisement counters: raised locally at once, then sent.
  void ReqAdViewIsCount();
  void ReqAdCompleteIsCount();
  void ReqAdViewRvCount();
  void ReqAdCompleteRvCount();
  void ReqEpisodeAdReward(int32_t qty, Action callback);
  // A spin-off or memory story bought with one ticket; the caller records it as owned.
  void ReqBuySpinOff(int32_t index, Action callback);

  // --- economy operations (NetworkManagerEconomy.cpp)
  // Gives one gift to a character: the gift goes, the character's preference degree rises by
  // the gift's QTY; the caller records the gift as given.
  void ReqSendGift(int32_t charCode, const ItemTableData& data, Action callback);

  // --- cards and the puzzle (NetworkManagerCard.cpp). The answer's "CARD" part carries the
  // whole card state the server now holds, merged before the continuations run; they mirror
  // the rest (materials, rubies, pieces, the puzzle mail).
  // One level-up step: the materials spent (one unit each, by ITEM_CODE and QTY) and the level
  // and experience the card reaches.
  void ReqCardExpUp(int32_t itemCode, const std::vector<Tirvex::ITEM_DATA>& itemList,
                    int32_t afterLevel, int32_t afterExp, Action callback);
  // The card tutorial is done; its reward cards (QtyData.INDEX) are granted.
  void ReqCompleteCardTutorial(const std::vector<QtyData>& rewardData, Action callback);
  // The player has looked at a card.
  void ReqCardCheck(int32_t itemCode, Action callback);
  // Adds "CARD" = {"CARD_INFO": {code: a new card}} for every reward item (mail and restored
  // purchases); a card the player holds already keeps its level (the server's rule).
  static void AddCardJson(platform::Json& rootJson,
                          const std::vector<Tirvex::ITEM_DATA>& rewardList);
  // The completed puzzle's reward, sent as a mail ("onObtainPuzzleReward"). The call's
  // completion is its success whatever text it answers (the server answers nothing of use).
  void ReqObtainPuzzleReward(const std::vector<Tirvex::ITEM_DATA>& rewardList, Action callback);
  // Duplicate puzzle pieces (code -> number given up) for value-43 rubies.
  void ReqExchangePuzzlePiece(const ItemDictionary& exchangeDic, Action callback);
  // --- mail and attendance (NetworkManagerMail.cpp)
  // Marks the mail opened (at once when it already is).
  void ReqOpenMail(const MAIL_DATA& data, Action callback);
  // Claims the mail with the rewards its boxes gave: the items it grants are summed per code
  // (two draws of one item count twice); cards the player does not own yet go to "CARD" and
  // every other item to "ITEM_LIST", so a mixed mail loses nothing and an owned card keeps its
  // level. On success the items are added and the mail is marked claimed.
  void ReqObtainMail(const MAIL_DATA& mailData, const std::vector<Tirvex::ITEM_DATA>& rewardList,
                     Action callback);
  // Removes the mail from the mailbox; then callback (the mail popup closes in it).
  void ReqRemoveMail(const MAIL_DATA& data, Action callback = {});
  // Removes the mails whose window has ended (at once when there are none); the mailbox then
  // drops them locally (DataManager::CleanMail).
  void ReqCleanMail(Action callback);
  // The day's attendance: qty rubies; ATTENDANCE_DT and LIMITED_AD_VIEW are the caller's to
  // record. onFailure runs when the claim does not go through.
  void ReqGetAttendanceReward(int32_t qty, Action callback, Action onFailure = {});
  // --- store operations (NetworkManagerStore.cpp)
  // Delivers a shop row into the mailbox: bought in the store (its transaction and signed
  // receipt, which the server checks) or, with an empty transaction id, paid with the row's
  // PRICE in rubies. A subscription row also starts its daily rewards. callback(the mail).
  void ReqPurchase(std::function<void(const MAIL_DATA&)> callback, const std::string& pid,
                   const SHOP_DATA& data, const std::string& transactionId,
                   const platform::StoreReceipt* receipt);
  // A chapter bought in the store: its item (the product number) is owned.
  void ReqPurchaseDLC(const std::string& pid, const std::string& transactionId,
                      const platform::StoreReceipt* receipt, Action callback);
  // A costume bought in the currency its row names and worn at once (an accessory in the
  // accessory slot).
  void ReqBuyCostume(const CostumeTableData& data, Action callback);
  // Wears an owned accessory (0 takes it off); the caller records it.
  void ReqEquipAcc(int32_t code, Action callback);
  // Today's items of the subscription row.
  void ReqObtainDailyReward(const SHOP_DATA& data, Action callback);
  // The follow (payWay Twitter) or like (Facebook) reward: the row's items, once; the time is
  // recorded locally too.
  void ReqSNSReward(const SHOP_DATA& data, int32_t payWay, Action callback);
  // --- first-share rewards (NetworkManagerShare.cpp). type is a kSHARE_TYPE: each network
  // keeps its own record. The rubies come from the value table; the caller records the share.
  void ReqSharedIllu(int32_t type, int32_t endingIndex, Action callback);
  void ReqSharedPuzzleIllu(int32_t type, Action callback);
  void ReqSharedClothes(int32_t type, int32_t clothesCode, Action callback);
  // --- offerwalls (NetworkManagerOfferwall.cpp)
  // Opens the offerwall; every reward it reports is claimed with ObtainOfferwalTapjoy.
  void ShowTapjoy();
  // Claims rubies the offerwall credited at the server (the server pays only credits it
  // holds for this player); the completion counter rises at once.
  void ReqRewardOfferwall(int32_t ruby, kLOG log);

  // --- direct messages (NetworkManagerDM.cpp). The answer's "DM" part carries the chat state
  // the server now holds; the continuations add only what it does not (items, the reset of
  // the character's replies, the tutorial time).
  // Starts a character's chain over; with isClear the ending chat is also recorded and its
  // rewards granted.
  void ReqDMStory(const DMStorySeqData& data, bool isClear, Action callback);
  // The character's next chat is the one after `order`.
  void ReqDMFinish(int32_t charCode, int32_t order, Action callback);
  // A reply that raises its target's affection (never above the character's maximum).
  void ReqDMSelect(const DMSelectData& data, Action callback);
  // Opens a chat outside its window for `pay` rubies.
  void ReqDMPurchase(int32_t index, int32_t pay, Action callback);
  void ReqFinishedDMTutorial();

  // --- hallway quests (NetworkManagerQuest.cpp). Each reads its whole answer over the record
  // (the quest, the items it named, the advertisement counters), refreshes the asset bar, then
  // tells the lobby to refresh its quest widget and runs the callback.
  // Starts the quest at the place held; it ends after the quest duration.
  void ReqStartQuest(Action callback);
  // Moves to another place at random: for `price` rubies, or (price 0) for a watched
  // advertisement, which locks the next one. False, with nothing sent, when the table has no
  // other place.
  bool ReqChangeQuestPlace(int32_t price, Action callback);
  // Brings the end nearer for `price` rubies, or for a watched advertisement (which locks the
  // next one).
  void ReqReductionQuestByRuby(int32_t price, Action callback);
  void ReqReductionQuestByAd(Action callback);
  // Collects the reward and sets the next place.
  void ReqEndQuest(int32_t newQuestIndex, const ItemQtyData& rewardData, Action callback);

  // --- sign-in and account operations (NetworkManagerAccount.cpp)
  // Signs in with a kLOGIN_TYPE (the busy indicator shows meanwhile), then fetches the record.
  void ReqSignIn(int type);
  // The sign-in's continuation: on success "onGetAllV2"; a fetched record turns automatic
  // sign-in on with the type, is read, tells the server what its item maps found
  // (ReportFindings) and notifies the title LoginSuccess; a refused sign-in notifies
  // it LoginFailur, and a failed fetch also turns automatic sign-in off.
  void ReqGetAll(bool success);
  // Restores another account's record into this one (the backend asks for an operator's
  // grant); callback on success, a toast for each refusal.
  void ReqRestoreAccountData(const std::string& targetUuid, Action callback);
  // Empties the player's record on the server; call on success.
  void DropAccount(Action call);
  // The drop's change object: the record's keys, each null.
  static platform::Json DropAccountPacket();

 private:
  struct CallState {
    std::atomic<bool> done{false};
    bool error = false;
    std::string text;
    platform::Json tree;
    std::string reason;
    // The call completed with an empty text (counted as an error unless the caller says not).
    bool empty = false;
  };
  struct Call {
    std::shared_ptr<CallState> state;
    std::function<void(const CallState&)> finish;
  };

  void Start(const std::string& function, const std::string& data, bool parseTree,
             std::function<void(const CallState&)> finish);
  // Sends a quest change with the full read-back of its answer.
  void SendQuestUpdate(const platform::Json& json, Action callback);
  // Sends the update envelope; onSuccess gets the answer text, onFailure runs otherwise.
  void SendUpdate(const platform::Json& json, std::function<void(const std::string&)> onSuccess,
                  Action onFailure = {});
  // Merges an update's answer; the answer's ban flag when it carried one.
  std::optional<bool> MergeUpdateResult(const std::string& result);
  void BeginBusy();
  void EndBusy();
  void NotifyAsset(int notify);

  std::vector<Call> m_Calls;
  int m_BusyCalls = 0;
  Action m_ContactUs;
};
