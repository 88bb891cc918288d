#include "content/TableManager.h"

#include "content/UtilManager.h"
#include "frame/GameManager.h"

namespace {

template <typename T>
void Read(std::vector<T>& list, const char* path) {
  list = Tirvex::UtilManager::Instance().ParseToBundleJson<T>(kBUNDLE_NAME::Scripts, path);
}

}  // namespace

void TableManager::LoadBundleResource() {
  Read(m_ListOfEventData, "Scripts/EVENT");
  Read(m_ListOfQuestData, "Scripts/QUEST");
  ReadShopTable();
  Read(m_ListOfValueData, "Scripts/VALUE");
  Read(m_ListOfGachaRewardData, "Scripts/GACHA_REWARD");
  Read(m_ListOfItemData, "Scripts/ITEM");
  Read(m_ListOfCostumeData, "Scripts/COSTUME");
  Read(m_ListOfDLCData, "Scripts/DLC");
  Read(m_ListOfLobbyBannerData, "Scripts/LOBBY_BANNER");
  Read(m_ListOfDMCharacterData, "Scripts/DM/DM_CHARACTER");
  Read(m_ListOfDMStorySeqData, "Scripts/DM/DM_STORY_SEQ");
  Read(m_ListOfDMSelectData, "Scripts/DM/DM_SELECT");
  Read(m_ListOfDMAffectionData, "Scripts/DM/DM_AFFECTION");
  Read(m_ListOfCardCharacterData, "Scripts/Card/CARD_CHARACTER");
  Read(m_ListOfCardInfoData, "Scripts/Card/CARD_INFO");
  Read(m_ListOfCardMaterialData, "Scripts/Card/CARD_MATERIAL");
  Read(m_ListOfCardStorySeqData, "Scripts/Card/CARD_STORY_SEQ");
  CheckEventShopData();

  // One listener per frame manager, however often the tables are read (every restart reads
  // them again).
  auto& game = Tirvex::GameManager::Instance();
  if (m_FocusOwner == &game) game.RemoveApplicationFocusEvent(m_FocusListener);
  m_FocusOwner = &game;
  m_FocusListener = game.AddApplicationFocusEvent([](bool focused) {
    if (focused) TableManager::Instance().RefreshShopData();
  });
}

void TableManager::RefreshShopData() {
  ReadShopTable();
  CheckEventShopData();
}

void TableManager::ReadShopTable() {
  Read(m_ListOfShopData, kSHOP_TABLE_PATH);
  m_ShopActiveAsRead.clear();
  for (const SHOP_DATA& row : m_ListOfShopData) m_ShopActiveAsRead.emplace(row.CODE, row.ACTIVE);
}

int32_t TableManager::ActiveAsRead(int32_t code) const {
  auto it = m_ShopActiveAsRead.find(code);
  return it != m_ShopActiveAsRead.end() ? it->second : 1;
}

void TableManager::CheckEventShopData() {
  if (m_IsReviewVersion && m_IsReviewVersion()) return;
  const int64_t now = Now();
  for (const Ombrelune::EventData& event : m_ListOfEventData) {
    if (event.ACTION.TYPE != Ombrelune::EventActionData::kTYPE::Shop) continue;
    if (event.IsValidTime(now)) {
      for (const Ombrelune::EventShopData& shop : event.SHOP) {
        SHOP_DATA* sale = GetIndexShopData(shop.SALE_INDEX);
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
  return 0;
}

const ItemTableData* TableManager::GetItemData(int32_t itemCode) const {
  for (const ItemTableData& row : m_ListOfItemData)
    if (row.ITEM_CODE == itemCode) return &row;
  return nullptr;
}

std::vector<const ItemTableData*> TableManager::GetItemDatas(ItemTableData::kTYPE type) const {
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
