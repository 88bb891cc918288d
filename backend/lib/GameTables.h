#pragma once
// The server's own copy of the game tables it validates changes against: the story catalogue
// (with, per story, the preference changes its choices can make and the reward codes its lines
// name), the choice table, items, costumes, cards, values, random-box rows, the event rewards,
// and the DM and hallway tables. Read once when the backend opens; every lookup takes the first
// row in file order, as the client does.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CardTables.h"
#include "DMTables.h"
#include "QuestTables.h"
#include "backend/Backend.h"

namespace backend {

enum EpisodeType : int {
  kPrologue = 0,
  kEpisode = 1,
  kCritical = 2,
  kPatrol = 3,
  kNightWatch = 4,
  kEnding = 5,
  kMemory01 = 6,
  kMemory02 = 7,
  kGift = 8,
  kTrueEnding = 9,
};

constexpr int kFirstCharacter = 101;
constexpr int kCharacterCount = 5;
constexpr bool IsCharacterCode(int64_t code) {
  return code >= kFirstCharacter && code < kFirstCharacter + kCharacterCount;
}

struct StoryRow {
  int index = 0;
  int main = 0;
  int charCode = 0;
  int type = -1;
  int endingValue = 0;
  std::string directionFile;
  // Summed over the story's choice lines: the lowest and highest change each character's
  // preference can take in one run (index 0 = character 101).
  std::array<int64_t, kCharacterCount> preferenceMin{};
  std::array<int64_t, kCharacterCount> preferenceMax{};
  std::set<int> rewardCodes;  // nonzero REWARD values of its lines
};

// What a gift gives: the preference degree it raises (of TARGET, or of anyone when TARGET is
// 0) and the gift story it opens (0 = none).
struct GiftItem {
  int storyIndex = 0;
  int target = 0;
  int qty = 0;
};

struct ItemRow {
  int code = 0;
  int type = 0;
  bool duplicate = false;
  GiftItem gift;
};

struct ItemQty {
  int code = 0;
  int qty = 0;
};

// A shop row as the server sells it (the shop table's fields it checks and grants).
struct ShopRow {
  int code = 0;
  int payWay = 0;  // 1 store, 2 rubies, 3 and 4 the social rewards
  int aosId = 0;   // the store's product number; 0 = not sold through the store
  int type = 0;    // 0 goods, 1 chapter, 2 cards
  int price = 0;   // in rubies, for payWay 2
  int maxPurchase = 0;
  int dailyMaxPurchase = 0;
  int untilDays = 0;
  std::vector<ItemQty> dailyReward;
  std::vector<ItemQty> items;
};

// A costume and what it costs (PAY: the currency item and the quantity).
struct CostumeRow {
  int code = 0;
  bool accessory = false;
  ItemQty pay;
};

class GameTables {
 public:
  enum ItemType : int { kGiftItem = 1, kPuzzlePiece = 9, kRandomPuzzleBox = 10, kCardItem = 14 };

  // Throws std::runtime_error naming the file and row of the first problem.
  static GameTables Load(const TableReader& read);
  // A reader of files below a folder; refuses paths that are not plain relative names.
  static TableReader FolderReader(const std::string& folder);

  const StoryRow* Row(int index) const;
  const StoryRow* FirstRow(int type) const;
  const StoryRow* FirstRow(int charCode, int type) const;
  const std::vector<StoryRow>& Rows() const { return m_Rows; }
  // The first Ending row of a character, or 0.
  int EndingIndex(int charCode) const;
  bool IsEndingCondition(int charCode, int64_t degree) const;

  int Value(int key) const;  // 0 when absent
  const ItemRow* Item(int code) const;
  // The gifts whose giving opens gift story `storyIndex`.
  std::vector<int> GiftsOpening(int storyIndex) const;
  bool IsSelectItem(int code) const { return m_SelectCodes.count(code) > 0; }
  bool IsCostume(int code) const { return m_Costumes.count(code) > 0; }
  // What an owned costume is exchanged for, in rubies (its price); 0 when it has none.
  int CostumePrice(int code) const;
  bool IsCard(int code) const { return m_CardCodes.count(code) > 0; }
  // The gift item of a character: the first item whose gift targets it; 0 when none.
  int GiftItemOf(int charCode) const;
  const CostumeRow* Costume(int code) const;
  // The first shop row with that CODE / with that store product number.
  const ShopRow* ShopByCode(int code) const;
  const ShopRow* ShopByAosId(int aosId) const;
  const ShopRow* ShopByPayWay(int payWay) const;
  // Whether some chapter is sold under that store item code.
  bool IsChapterItem(int item) const;
  // Codes that may appear in a player's item maps.
  bool IsKnownItemCode(int64_t code) const;
  std::vector<ItemQty> GachaRows(int boxCode) const;
  std::vector<int> PuzzlePieces() const;
  std::vector<ItemQty> EventReward(int index) const;
  // The prices (above 0) at which a story choice can be bought.
  std::set<int> SelectPrices(int selectCode) const;
  // The store item code (its PID) of the chapter whose title code is `titleCode`; 0 when none.
  int ChapterItem(int titleCode) const;
  const DMTables& DM() const { return m_DM; }
  const CardTables& Cards() const { return m_Cards; }
  const QuestTables& Quest() const { return m_Quest; }

 private:
  std::vector<StoryRow> m_Rows;
  std::map<int, size_t> m_RowByIndex;
  std::set<int> m_SelectCodes;
  std::map<int, std::set<int>> m_SelectPrices;
  std::map<int, int> m_ChapterItems;
  std::map<int, ItemRow> m_Items;
  std::vector<int> m_ItemOrder;
  std::set<int> m_OtherCodes;  // costumes and cards
  std::set<int> m_Costumes;
  std::set<int> m_CardCodes;  // card items and CARD_INFO rows
  std::map<int, CostumeRow> m_CostumeRows;
  std::vector<ShopRow> m_Shop;
  std::map<int, int> m_Values;
  struct GachaRow {
    int box = 0;
    ItemQty item;
  };
  std::vector<GachaRow> m_Gacha;
  struct EventRewardRow {
    int index = 0;
    ItemQty item;
  };
  std::vector<EventRewardRow> m_EventRewards;
  DMTables m_DM;
  CardTables m_Cards;
  QuestTables m_Quest;
};

}  // namespace backend
