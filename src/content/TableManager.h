#pragma once
// The static game tables of the Scripts bundle, read in one go when the content is ready and
// kept as lists of records in file order: items, costumes, quests, shop rows, random-box
// contents, chapters, banners, events, the DM and card tables, and the value table of tunable
// numbers. Nothing is indexed or sorted: a lookup scans its list in file order and the first
// match wins; list queries return every match. A missing or empty table reads as empty, so its
// lookups answer none or 0.
//
// Only the shop table changes after loading: it is read again whenever the application regains
// focus, and the sale check (CheckEventShopData) rewrites the ACTIVE flags of shop rows from
// the Shop events, so a running sale lists its sale row instead of the normal one.
//
// What the tables cannot know themselves comes in through hooks, set by the managers that own
// it: the client clock, whether this build is the store's review version, whether a product can
// still be bought, and what the player already holds. Until they are set: the clock reads 0 (so
// only events without bounds run), this is not the review version, every product can still be
// bought, and the player holds nothing.
//
// A plain singleton; tables live until the process ends (a restart reads them again).
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/records/CardData.h"
#include "content/records/CostumeTableData.h"
#include "content/records/DLCTableData.h"
#include "content/records/DMData.h"
#include "content/records/EventData.h"
#include "content/records/ItemTableData.h"
#include "content/records/LobbyBannerData.h"
#include "content/records/ProductData.h"
#include "content/records/QuestData.h"
#include "content/records/ShopData.h"
#include "content/records/ValueTableData.h"
#include "frame/SingletonObject.h"

class TableManager : public Tirvex::SingletonObject<TableManager> {
 public:
  // --- the tables, in reading order (read only: the tables change only by loading)
  const std::vector<Ombrelune::EventData>& ListOfEventData() const { return m_ListOfEventData; }
  const std::vector<QuestData>& ListOfQuestData() const { return m_ListOfQuestData; }
  const std::vector<SHOP_DATA>& ListOfShopData() const { return m_ListOfShopData; }
  const std::vector<ValueTableData>& ListOfValueData() const { return m_ListOfValueData; }
  const std::vector<GachaRewardTableData>& ListOfGachaRewardData() const {
    return m_ListOfGachaRewardData;
  }
  const std::vector<ItemTableData>& ListOfItemData() const { return m_ListOfItemData; }
  const std::vector<CostumeTableData>& ListOfCostumeData() const { return m_ListOfCostumeData; }
  const std::vector<DLCTableData>& ListOfDLCData() const { return m_ListOfDLCData; }
  const std::vector<LobbyBannerData>& ListOfLobbyBannerData() const {
    return m_ListOfLobbyBannerData;
  }
  const std::vector<DMCharacterData>& ListOfDMCharacterData() const {
    return m_ListOfDMCharacterData;
  }
  const std::vector<DMStorySeqData>& ListOfDMStorySeqData() const { return m_ListOfDMStorySeqData; }
  const std::vector<DMSelectData>& ListOfDMSelectData() const { return m_ListOfDMSelectData; }
  const std::vector<DMAffectionData>& ListOfDMAffectionData() const {
    return m_ListOfDMAffectionData;
  }
  const std::vector<CardCharacterData>& ListOfCardCharacterData() const {
    return m_ListOfCardCharacterData;
  }
  const std::vector<CardInfoData>& ListOfCardInfoData() const { return m_ListOfCardInfoData; }
  const std::vector<CardMaterialData>& ListOfCardMaterialData() const {
    return m_ListOfCardMaterialData;
  }
  const std::vector<CardStorySeqData>& ListOfCardStorySeqData() const {
    return m_ListOfCardStorySeqData;
  }

  static constexpr const char* kSHOP_TABLE_PATH = "Scripts/SHOP";

  // --- hooks
  using Clock = std::function<int64_t()>;
  using ReviewVersionQuery = std::function<bool()>;
  // IAPManager::IsValidProduct(aosId, maxPurchase, dailyMaxPurchase, now).
  using ProductQuery = std::function<bool(int32_t aosId, int32_t maxPurchase,
                                          int32_t dailyMaxPurchase, int64_t now)>;
  // Whether the player already has the item: it is in the random-box list, or they own at
  // least one.
  using OwnedItemQuery = std::function<bool(int32_t itemCode)>;
  void SetClock(Clock clock) { m_Clock = std::move(clock); }
  void SetReviewVersionQuery(ReviewVersionQuery query) { m_IsReviewVersion = std::move(query); }
  void SetProductQuery(ProductQuery query) { m_IsValidProduct = std::move(query); }
  void SetOwnedItemQuery(OwnedItemQuery query) { m_IsOwnedItem = std::move(query); }

  // --- loading
  // Reads the seventeen tables in order, runs the sale check, and (once) registers the focus
  // listener that calls RefreshShopData whenever the application regains focus.
  void LoadBundleResource();
  // Reads the shop table again, then runs the sale check.
  void RefreshShopData();
  // For every Shop event in table order (nothing in the review version): while it runs, each
  // of its sales whose sale row can still be bought hides the normal row, else the sale row
  // hides itself; while it does not run, the sale rows it names are hidden and every other row
  // gets back the ACTIVE flag the table gave it (a row the table does not list stays hidden).
  // Later events override earlier ones where they touch the same rows.
  void CheckEventShopData();
  // Reads one table from JSON text in place of its bundle file, through the same parse, by its
  // path ("Scripts/VALUE", kSHOP_TABLE_PATH, ...); "[]" empties it. Runs no sale check. False,
  // with nothing changed, for a path that names no table. For tests and tools that prepare
  // tables without a bundle.
  bool LoadTableText(std::string_view path, std::string_view json);

  // --- queries
  // VALUE of the first value row with that INDEX; 0 when there is none.
  int32_t GetValue(int32_t index) const;
  const ItemTableData* GetItemData(int32_t itemCode) const;
  std::vector<const ItemTableData*> GetItemDatas(ItemTableData::kTYPE type) const;
  // The first item whose GIFT_ITEM.TARGET is that character.
  const ItemTableData* GetGiftItemData(int32_t characterIndex) const;
  // The item row if the player may still obtain it: always for a duplicable item, otherwise
  // only while the player does not have it yet. Null when there is no row.
  const ItemTableData* GetCanBeObtainItemData(int32_t itemCode) const;
  // The first costume row with that ITEM_CODE; null when the item is no costume.
  const CostumeTableData* GetCostumeData(int32_t itemCode) const;
  // --- random boxes (TableManagerGacha.cpp)
  // Every draw row of the box, in table order.
  std::vector<GachaRewardTableData> GetGachaRewardData(int32_t code) const;
  // One row drawn by weight: r uniform in 1..(sum of PROB), the first row where the running
  // sum reaches r. None when the box has no row of positive weight.
  std::optional<GachaRewardTableData> PickGachaRewardData(int32_t code, std::mt19937& random) const;
  // The same pick with `draw(n)` giving r in [1, n].
  std::optional<GachaRewardTableData> PickGachaRewardData(
      int32_t code, const std::function<int32_t(int32_t n)>& draw) const;
  // The first shop row with that CODE.
  SHOP_DATA* GetIndexShopData(int32_t code);
  const SHOP_DATA* GetIndexShopData(int32_t code) const;

  // --- the shop (TableManagerShop.cpp); now is the client clock
  // Active rows (not the ad removal 7050 once item 6000 is owned; no iOS-only rows), by
  // SORT_ORDER. Copies: a screen keeps them while the table is read again.
  std::vector<SHOP_DATA> GetShopSaleData() const;
  // The store catalogue: one entry per row with a store product number, in table order.
  std::vector<ProductData> GetShopProduct() const;
  // The first row whose AOS_ID in decimal is `pid`.
  const SHOP_DATA* GetPidShopData(const std::string& pid) const;
  std::vector<SHOP_DATA> GetTabShopData(kSHOP_TAB tab) const;
  std::vector<Ombrelune::EventData> GetValidEventDatas(
      Ombrelune::EventActionData::kTYPE type) const;
  // The first event whose ACTION.VALUE is the integer `pid`.
  const Ombrelune::EventData* GetEventData(int32_t pid) const;
  // The sale entry that names the row (by SaleIndex) among the Shop events running now (every
  // Shop event in the review version).
  const Ombrelune::EventShopData* TryGetShopSaleData(const SHOP_DATA& row) const;
  bool IsSaleShopData(const SHOP_DATA& row) const;

  // --- direct messages
  int32_t GetDMCharacterCount() const { return int32_t(m_ListOfDMCharacterData.size()); }
  // The i-th chat character; null outside the table.
  const DMCharacterData* GetIndexDMCharacter(int32_t i) const;
  const DMCharacterData* GetCharCodeDMCharacter(int32_t code) const;
  const DMStorySeqData* GetIndexDMStorySeq(int32_t index) const;
  // A new list of the character's chats (GROUP.MAIN), in file order.
  std::vector<DMStorySeqData> GetCharCodeDMStorySeqList(int32_t code) const;
  std::vector<DMStorySeqData> GetTypeDMStorySeqList(DMStorySeqData::kTYPE type) const;
  // GROUP.SUB of the character's first chat at that place of the chain; 1 when there is none.
  int32_t GetOrderDMGroupCode(int32_t code, int32_t order) const;
  // Open from today's HOUR:MINUTE for value-80 minutes, by the client clock. The window is
  // always today's: one that would run past midnight ends there.
  bool GetIsOpenTimeDM(const DMStorySeqData& seq) const { return GetIsOpenTimeDM(seq, Now()); }
  // The same at a given time of the client clock.
  bool GetIsOpenTimeDM(const DMStorySeqData& seq, int64_t now) const;
  std::vector<DMSelectData> GetGroupCodeDMSelectList(int32_t group) const;
  // MAX of the character's affection row; 0 when there is none.
  int32_t GetCharCodeDMAffectionMax(int32_t code) const;

  // --- cards (TableManagerCard.cpp). A card that is not in the table answers the fall-backs
  // given; a level outside a card's lists answers none (-1 or an empty list).
  // RAREITY; N when the card is not in the table.
  CardInfoData::kRAREITY GetCardRareity(int32_t code) const;
  // CHARACTER, MAX; -1 when the card is not in the table.
  int32_t GetCardCharacter(int32_t code) const;
  int32_t GetCardLevelMax(int32_t code) const;
  // The experience needed to leave a level (EXP[level - 1].QTY); -1 without that entry.
  int32_t GetCardExpMax(int32_t code, int32_t level) const;
  // The materials used at a level: the set named by MATERIAL[level - 1]; none at or past the
  // cap, without that entry or when the set does not exist.
  std::vector<ItemQtyData> GetCardMaterialList(int32_t code, int32_t level) const;
  // The card's stories (GROUP.MAIN), in file order.
  std::vector<CardStorySeqData> GetCardStorySeqList(int32_t code) const;
  const CardStorySeqData* GetIndexCardStorySeq(int32_t storyIndex) const;
  int32_t GetCardCharacterCount() const { return int32_t(m_ListOfCardCharacterData.size()); }
  // The i-th character of the card list; null outside the table.
  const CardCharacterData* GetIndexCardCharacter(int32_t i) const;
  const CardCharacterData* GetCharCodeCardCharacter(int32_t code) const;
  const CardInfoData* GetIndexCardInfo(int32_t code) const;
  // The largest MAX of all cards; 0 without cards.
  int32_t GetAllCardMaxLevel() const;
  // The card (GROUP.MAIN) a story belongs to; 0 when the story is not in the table.
  int32_t GetIndexCardGroupIndex(int32_t storyIndex) const;
  // True when order is the SUB of the card's last story (file order) and storyCleared (the
  // player has cleared storyIndex).
  bool GetLastCardStory(int32_t card, int32_t order, bool storyCleared) const;
  // --- events
  // Some event of that action type runs now (client clock).
  bool IsPossibleEvent(Ombrelune::EventActionData::kTYPE type) const;
  // An offerwall event of that offerwall (1 "TAPJOY", 2 "Pomble") runs now
  // (TableManagerOfferwall.cpp).
  bool IsPossibleOfferwallEvent(int32_t offerwallType) const;

  // --- hallway quests (TableManagerQuest.cpp). The draws take the tables' random source.
  // The rows of the place, in table order.
  std::vector<QuestData> GetQuestRewards(int32_t placeIndex) const;
  // One of the table's places other than ignoreIndex (-1 ignores none), each place equally
  // likely; 0 when there is no such place (an empty table, or a single place to exchange).
  int32_t GetRandomQuestIndex(int32_t ignoreIndex);
  // One reward of the place drawn by weight, doubled while a quest event runs; none when the
  // place has no row of positive weight.
  std::optional<ItemQtyData> PickQuestRewardData(int32_t placeIndex);
  // The row a roll r in [1, sum of weights] falls on: the weights are taken off r in table
  // order and the row at which r reaches 0 or below wins; null past the end.
  static const QuestData* RowOfRoll(const std::vector<QuestData>& rows, int64_t r);

  // --- the random source of the draws (seeded from the device until a test fixes it)
  void SeedRandom(uint32_t seed) { m_Random.seed(seed); }
  // A whole number in [lo, hi], both included (lo when hi < lo).
  int32_t RandomRange(int32_t lo, int32_t hi);

 private:
  // Calls visit(path, list) for each table in reading order.
  template <typename Visit>
  void ForEachTable(Visit&& visit);
  int64_t Now() const { return m_Clock ? m_Clock() : 0; }
  void ReadShopTable();
  // Keeps the ACTIVE flags of the shop rows as just read.
  void RememberShopActive();
  // The ACTIVE flag of the first shop row with that code as the table gave it; 1 for a row
  // that was not read from the table.
  int32_t ActiveAsRead(int32_t code) const;

  Clock m_Clock;
  std::mt19937 m_Random{std::random_device{}()};
  ReviewVersionQuery m_IsReviewVersion;
  ProductQuery m_IsValidProduct;
  OwnedItemQuery m_IsOwnedItem;
  // The focus listener, and the frame manager it was registered with.
  uint64_t m_FocusListener = 0;
  const void* m_FocusOwner = nullptr;
  std::unordered_map<int32_t, int32_t> m_ShopActiveAsRead;

  // The tables, in reading order.
  std::vector<Ombrelune::EventData> m_ListOfEventData;
  std::vector<QuestData> m_ListOfQuestData;
  std::vector<SHOP_DATA> m_ListOfShopData;
  std::vector<ValueTableData> m_ListOfValueData;
  std::vector<GachaRewardTableData> m_ListOfGachaRewardData;
  std::vector<ItemTableData> m_ListOfItemData;
  std::vector<CostumeTableData> m_ListOfCostumeData;
  std::vector<DLCTableData> m_ListOfDLCData;
  std::vector<LobbyBannerData> m_ListOfLobbyBannerData;
  std::vector<DMCharacterData> m_ListOfDMCharacterData;
  std::vector<DMStorySeqData> m_ListOfDMStorySeqData;
  std::vector<DMSelectData> m_ListOfDMSelectData;
  std::vector<DMAffectionData> m_ListOfDMAffectionData;
  std::vector<CardCharacterData> m_ListOfCardCharacterData;
  std::vector<CardInfoData> m_ListOfCardInfoData;
  std::vector<CardMaterialData> m_ListOfCardMaterialData;
  std::vector<CardStorySeqData> m_ListOfCardStorySeqData;
};
