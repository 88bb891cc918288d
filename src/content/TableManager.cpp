/*
 * Fills the game tables from the script bundle, adjusts the shop rows to the events and answers
 * simple lookups by scanning the lists. One list of path and table pairs drives loading, so a
 * bundle read and a read from text fill the same members. Every read of the shop table stores the
 * ACTIVE flags as they came, before the sale check can overwrite the live ones, because the check
 * takes flags back from that stored copy. Regaining focus repeats the shop read and the check.
 */
#include "content/TableManager.h"

#include <type_traits>

#include "content/UtilManager.h"
#include "frame/GameManager.h"

// The lists hold different record types, so visit has to be a generic callable, instantiated once
// per record type. A new table needs its pair here to be loaded at all.
template <typename Visit>
void TableManager::ForEachTable(Visit&& visit) {
  visit("Scripts/EVENT", m_ListOfEventData);
  visit("Scripts/QUEST", m_ListOfQuestData);
  visit(kSHOP_TABLE_PATH, m_ListOfShopData);
  visit("Scripts/VALUE", m_ListOfValueData);
  visit("Scripts/GACHA_REWARD", m_ListOfGachaRewardData);
  visit("Scripts/ITEM", m_ListOfItemData);
  visit("Scripts/COSTUME", m_ListOfCostumeData);
  visit("Scripts/DLC", m_ListOfDLCData);
  visit("Scripts/LOBBY_BANNER", m_ListOfLobbyBannerData);
  visit("Scripts/DM/DM_CHARACTER", m_ListOfDMCharacterData);
  visit("Scripts/DM/DM_STORY_SEQ", m_ListOfDMStorySeqData);
  visit("Scripts/DM/DM_SELECT", m_ListOfDMSelectData);
  visit("Scripts/DM/DM_AFFECTION", m_ListOfDMAffectionData);
  visit("Scripts/Card/CARD_CHARACTER", m_ListOfCardCharacterData);
  visit("Scripts/Card/CARD_INFO", m_ListOfCardInfoData);
  visit("Scripts/Card/CARD_MATERIAL", m_ListOfCardMaterialData);
  visit("Scripts/Card/CARD_STORY_SEQ", m_ListOfCardStorySeqData);
}

void TableManager::LoadBundleResource() {
  ForEachTable([this](const char* path, auto& list) {
    using Row = typename std::decay_t<decltype(list)>::value_type;
    list = Tirvex::UtilManager::Instance().ParseToBundleJson<Row>(kBUNDLE_NAME::Scripts, path);
    if constexpr (std::is_same_v<Row, SHOP_DATA>) RememberShopActive();
  });
  // Needs the events as well as the shop rows, so it waits until the whole pass is done.
  CheckEventShopData();

  // One listener per frame manager, however often the tables are read (every restart reads
  // them again).
  auto& game = Tirvex::GameManager::Instance();
  // A listener number belongs to the manager that gave it out, so it is handed back only if that
  // same manager is still current. The stored owner is only compared, never dereferenced.
  if (m_FocusOwner == &game) game.RemoveApplicationFocusEvent(m_FocusListener);
  m_FocusOwner = &game;
  m_FocusListener = game.AddApplicationFocusEvent([](bool focused) {
    if (focused) TableManager::Instance().RefreshShopData();
  });
}

// The shop list is replaced here, so pointers obtained from GetIndexShopData must not be kept
// across a refresh.
void TableManager::RefreshShopData() {
  ReadShopTable();
  CheckEventShopData();
}

bool TableManager::LoadTableText(std::string_view path, std::string_view json) {
  bool found = false;
  ForEachTable([&](const char* tablePath, auto& list) {
    // ForEachTable has no early exit, so after a match the remaining visits simply return here.
    if (found || path != tablePath) return;
    using Row = typename std::decay_t<decltype(list)>::value_type;
    list = Tirvex::UtilManager::Instance().ParseToJsonData<Row>(json, std::string(path) + ".json");
    if constexpr (std::is_same_v<Row, SHOP_DATA>) RememberShopActive();
    found = true;
  });
  return found;
}

void TableManager::ReadShopTable() {
  m_ListOfShopData = Tirvex::UtilManager::Instance().ParseToBundleJson<SHOP_DATA>(
      kBUNDLE_NAME::Scripts, kSHOP_TABLE_PATH);
  RememberShopActive();
}

void TableManager::RememberShopActive() {
  m_ShopActiveAsRead.clear();
  // emplace keeps the first entry of a repeated CODE, in line with GetIndexShopData: rows (5,
  // ACTIVE 1) and (5, ACTIVE 0) are remembered as 1.
  for (const SHOP_DATA& row : m_ListOfShopData) m_ShopActiveAsRead.emplace(row.CODE, row.ACTIVE);
}

int32_t TableManager::ActiveAsRead(int32_t code) const {
  auto it = m_ShopActiveAsRead.find(code);
  return it != m_ShopActiveAsRead.end() ? it->second : 1;
}

void TableManager::CheckEventShopData() {
  if (m_IsReviewVersion && m_IsReviewVersion()) return;
  // Read once, so all events and purchase checks of this pass are judged at the same moment.
  const int64_t now = Now();
  for (const Ombrelune::EventData& event : m_ListOfEventData) {
    if (event.ACTION.TYPE != Ombrelune::EventActionData::kTYPE::Shop) continue;
    if (event.IsValidTime(now)) {
      for (const Ombrelune::EventShopData& shop : event.SHOP) {
        SHOP_DATA* sale = GetIndexShopData(shop.SALE_INDEX);
        // Without its sale row the pair is skipped, and the normal row keeps its flag.
        if (!sale) continue;
        bool canBuy =
            !m_IsValidProduct || m_IsValidProduct(sale->AOS_ID, sale->MAX_PURCHASE, 0, now);
        if (canBuy) {
          if (SHOP_DATA* normal = GetIndexShopData(shop.DefaultIndex())) normal->ACTIVE = 0;
        } else {
          sale->ACTIVE = 0;
        }
      }
    } else {
      // A row the table itself does not list stays unlisted.
      for (SHOP_DATA& row : m_ListOfShopData)
        row.ACTIVE = event.IsShopData(row.CODE) ? ActiveAsRead(row.CODE) : 0;
    }
  }
}

int32_t TableManager::GetValue(int32_t index) const {
  for (const ValueTableData& row : m_ListOfValueData)
    if (row.INDEX == index) return row.VALUE;
  // A missing row and a stored 0 look the same to the caller.
  return 0;
}

bool TableManager::IsPossibleEvent(Ombrelune::EventActionData::kTYPE type) const {
  const int64_t now = Now();
  for (const auto& event : m_ListOfEventData)
    if (event.ACTION.TYPE == type && event.IsValidTime(now)) return true;
  return false;
}

const ItemTableData* TableManager::GetItemData(int32_t itemCode) const {
  for (const ItemTableData& row : m_ListOfItemData)
    if (row.ITEM_CODE == itemCode) return &row;
  return nullptr;
}

std::vector<const ItemTableData*> TableManager::GetItemDatas(ItemTableData::kTYPE type) const {
  // The pointers lead into the item list and hold only until that table is loaded again.
  std::vector<const ItemTableData*> rows;
  for (const ItemTableData& row : m_ListOfItemData)
    if (row.TYPE == type) rows.push_back(&row);
  return rows;
}

const ItemTableData* TableManager::GetGiftItemData(int32_t characterIndex) const {
  for (const ItemTableData& row : m_ListOfItemData)
    if (row.GIFT_ITEM.TARGET == characterIndex) return &row;
  return nullptr;
}

const ItemTableData* TableManager::GetCanBeObtainItemData(int32_t itemCode) const {
  const ItemTableData* row = GetItemData(itemCode);
  if (!row) return nullptr;
  if (row->DUPLICATE) return row;
  if (m_IsOwnedItem && m_IsOwnedItem(itemCode)) return nullptr;
  return row;
}

SHOP_DATA* TableManager::GetIndexShopData(int32_t code) {
  for (SHOP_DATA& row : m_ListOfShopData)
    if (row.CODE == code) return &row;
  return nullptr;
}

const SHOP_DATA* TableManager::GetIndexShopData(int32_t code) const {
  for (const SHOP_DATA& row : m_ListOfShopData)
    if (row.CODE == code) return &row;
  return nullptr;
}
