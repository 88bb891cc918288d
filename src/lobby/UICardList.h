#pragma once
// The card list: a strip of the card characters' portraits (pooled UICardCharacterSlot) with
// an "All" button, and the owned cards (pooled UICardSlot) in a grid, filtered by character and
// sorted by level (highest first) or rarity (SSR first). The card tutorial opens over it on
// the first visit.
//
// Template nodes: "Close" (OnBtnClose), "All" (OnTouchAll) with "All/Highlight", "Characters"
// (where the portraits go), "Scroll" (scroll view) whose content holds the grid, "SortLevel"
// (OnTouchSortLevel) and "SortRarity" (OnTouchSortRarity) each with an "On" child, "Package"
// (OnTouchPackage, shown while the shop is there).
#include <cstdint>
#include <vector>

#include "content/Constants.h"
#include "content/records/CardData.h"
#include "frame/TxLayer.h"

namespace ui {
class Grid;
class Node;
class ScrollView;
}  // namespace ui

class UICardCharacterSlot;
class UICardSlot;

class UICardList : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_CARD_LIST;
  enum class kNOTIFY { ResetScrollView = 0, UpdateCard = 1, RefreshCard = 2 };
  enum class kSORT_STATUS { None = 0, Level = 1, Rarity = 2 };
  static constexpr int32_t kALL = -1;
  static constexpr float kCHARACTER_SPACE = 112;

  // --- rules
  // A slot's key (smaller first): by level, the largest level of all cards minus the card's;
  // by rarity, the rarity (SSR is 1); 0 unsorted.
  static int32_t SortKey(kSORT_STATUS sort, int32_t level, CardInfoData::kRAREITY rarity,
                         int32_t allMaxLevel);

  static void Open();

  void Initialization() override;
  void DisposeObject() override;
  void OnEscapeEvent() override;
  void Notify(int value) override;
  void OnBtnClose() { OnEscapeEvent(); }

  // Filters by a character (kALL: every card); from a button it is ignored when already shown.
  void UpdateCard(int32_t charCode, bool fromButton);
  void SetSort(kSORT_STATUS sort);
  void OnTouchPackage();

  int32_t Filter() const { return m_CharCode; }
  kSORT_STATUS Sort() const { return m_SortStatus; }
  const std::vector<UICardSlot*>& Slots() const { return m_ListOfSlot; }
  const std::vector<UICardCharacterSlot*>& CharacterSlots() const { return m_ListOfCharacter; }
  // The shown slots in grid order.
  std::vector<UICardSlot*> ShownSlots() const;

 private:
  void AddMissingSlots();
  void ApplyFilter();
  void SortSlots();
  size_t Position(const ui::Node* node) const;

  ui::Node* m_RootOfCharacters = nullptr;
  ui::Node* m_RootOfAllHighlight = nullptr;
  ui::Node* m_RootOfSortLevel = nullptr;
  ui::Node* m_RootOfSortRarity = nullptr;
  ui::Node* m_RootOfPackage = nullptr;
  ui::ScrollView* m_ScrollView = nullptr;
  ui::Grid* m_Grid = nullptr;
  std::vector<UICardCharacterSlot*> m_ListOfCharacter;
  std::vector<UICardSlot*> m_ListOfSlot;
  int32_t m_CharCode = kALL;
  kSORT_STATUS m_SortStatus = kSORT_STATUS::Level;
};
