/*
 * Keeps one pooled slot per owned card and shows them filtered and sorted in a grid. Filtering
 * only switches slot nodes on and off, while sorting reorders m_ListOfSlot itself, and the grid
 * takes its order from that list through Position. Changes therefore run in a fixed order: add
 * missing slots, apply the filter, then SortSlots, which also lays out the grid. Other screens
 * reach it through Notify, for example when a card has been marked as seen or its screen closes.
 */
#include "lobby/UICardList.h"

#include <algorithm>

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "frame/FindWidget.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "lobby/LobbyFeatures.h"
#include "lobby/UICardCharacterSlot.h"
#include "lobby/UICardInfo.h"
#include "lobby/UICardSlot.h"
#include "lobby/UICardTutorial.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Node.h"
#include "platform/ui/ScrollView.h"
#include "server/DataManager.h"
#include "story/SoundManager.h"

using Tirvex::GameManager;
using Tirvex::PoolManager;

namespace {
constexpr int kCHARACTER_POOL = 5;
constexpr int kSLOT_POOL = 15;

void PlayTouch() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_01);
}
}  // namespace

int32_t UICardList::SortKey(kSORT_STATUS sort, int32_t level, CardInfoData::kRAREITY rarity,
                            int32_t allMaxLevel) {
  switch (sort) {
    case kSORT_STATUS::Level:
      // Turns the highest level into the smallest key: with a largest level of 50, level 50 gives
      // 0 and level 40 gives 10, so the stronger card comes first.
      return allMaxLevel - level;
    case kSORT_STATUS::Rarity:
      return static_cast<int32_t>(rarity);
    case kSORT_STATUS::None:
      break;
  }
  return 0;
}

void UICardList::Open() {
  auto& screens = GameManager::Instance();
  if (screens.HasKey<UICardList>()) {
    screens.Show<UICardList>();
    return;
  }
  screens.Push<UICardList>(kPREFAB);
}

void UICardList::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  m_RootOfCharacters = FindPart("Characters");
  m_RootOfAllHighlight = FindPart("All/Highlight");
  m_RootOfSortLevel = FindPart("SortLevel/On");
  m_RootOfSortRarity = FindPart("SortRarity/On");
  m_RootOfPackage = FindPart("Package");
  m_ScrollView = Tirvex::FindWidget<ui::ScrollView>(*this, "Scroll");
  ui::Node* content = m_ScrollView ? m_ScrollView->Content() : nullptr;
  m_Grid = content ? content->GetComponent<ui::Grid>() : nullptr;
  // A content node without a grid is reported as a bind failure too, because neither slots nor
  // sorting work without it.
  if (content && !m_Grid) ReportBindFailure("Scroll content (grid)");
  BindHandler("OnBtnClose", [this] { OnBtnClose(); });
  BindHandler("OnTouchAll", [this] { UpdateCard(kALL, true); });
  BindHandler("OnTouchSortLevel", [this] { SetSort(kSORT_STATUS::Level); });
  BindHandler("OnTouchSortRarity", [this] { SetSort(kSORT_STATUS::Rarity); });
  BindHandler("OnTouchPackage", [this] { OnTouchPackage(); });
  if (BindFailed() || !m_Grid) return;
  // The grid lays the slots out in the list's sorted order.
  m_Grid->sorting = [this](const ui::Node* a, const ui::Node* b) {
    // Compares places in m_ListOfSlot, so that list must be in its final order before the grid is
    // repositioned.
    return Position(a) < Position(b);
  };

  auto& pools = PoolManager::Instance();
  if (!pools.HasType<UICardCharacterSlot>())
    pools.Create<UICardCharacterSlot>(UICardCharacterSlot::kPREFAB, kCHARACTER_POOL);
  if (!pools.HasType<UICardSlot>()) pools.Create<UICardSlot>(UICardSlot::kPREFAB, kSLOT_POOL);
  Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas, UICardCharacterSlot::kATLAS);
  if (m_RootOfPackage)
    m_RootOfPackage->SetActive(lobby::LobbyFeatures::Has(lobby::kFEATURE::ShopItemTab));

  // Pushed only when it is not already open, so building the list again does not stack a second
  // tutorial.
  if (!DataManager::Instance().GetIsUserFinishedCardTutorial() &&
      !GameManager::Instance().HasKey<UICardTutorial>())
    GameManager::Instance().Push<UICardTutorial>(UICardTutorial::kPREFAB);

  const TableManager& tables = TableManager::Instance();
  const int32_t count = tables.GetCardCharacterCount();
  for (int32_t i = 0; i < count; ++i) {
    auto* slot = pools.Pop<UICardCharacterSlot>(m_RootOfCharacters);
    if (!slot) break;
    slot->UpdateUI(*tables.GetIndexCardCharacter(i));
    // Centres the strip: five portraits lie at -224, -112, 0, 112 and 224.
    slot->GetNode()->position = {kCHARACTER_SPACE * (float(i) - float(count - 1) / 2), 0};
    m_ListOfCharacter.push_back(slot);
  }
  // The filter starts as kALL and fresh slots are active, so the highlight is the only part of the
  // filter that needs setting here.
  if (m_RootOfAllHighlight) m_RootOfAllHighlight->SetActive(true);
  AddMissingSlots();
  // Passing the current status plays no sound but still sets the sort marks, computes the keys and
  // lays out the grid.
  SetSort(m_SortStatus);
}

void UICardList::DisposeObject() {
  // Slots are returned only while the pool manager still exists; the lists are emptied in either
  // case.
  if (PoolManager::Exists()) {
    PoolManager::Instance().Push(m_ListOfSlot);
    PoolManager::Instance().Push(m_ListOfCharacter);
  }
  m_ListOfSlot.clear();
  m_ListOfCharacter.clear();
  TxLayer::DisposeObject();
}

void UICardList::OnEscapeEvent() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_02);
  GameManager::Instance().Pop<UICardList>();
}

void UICardList::Notify(int value) {
  switch (static_cast<kNOTIFY>(value)) {
    case kNOTIFY::ResetScrollView:
      if (m_ScrollView) m_ScrollView->ResetPosition();
      break;
    case kNOTIFY::UpdateCard:
      // Existing slots read their record again before sorting, because the level that may have
      // changed is also the sort key.
      for (auto* slot : m_ListOfSlot) slot->Refresh();
      SortSlots();
      break;
    case kNOTIFY::RefreshCard:
      // New slots come out active whatever the filter is, so the filter has to be applied again
      // before the layout.
      AddMissingSlots();
      ApplyFilter();
      SortSlots();
      break;
  }
}

void UICardList::AddMissingSlots() {
  if (!m_Grid) return;
  for (const auto& card : DataManager::Instance().m_GameData.CARD.CARD_INFO) {
    // A card that already has a slot is skipped, which makes repeated calls harmless. New slots
    // are appended at the end and get their place in the next SortSlots.
    if (std::any_of(m_ListOfSlot.begin(), m_ListOfSlot.end(),
                    [&](UICardSlot* s) { return s->CardCode() == card.INDEX; }))
      continue;
    auto* slot = PoolManager::Instance().Pop<UICardSlot>(m_Grid->GetNode());
    if (!slot) break;
    slot->UpdateUI(card.INDEX);
    m_ListOfSlot.push_back(slot);
  }
}

void UICardList::UpdateCard(int32_t charCode, bool fromButton) {
  // A second tap on the chosen character does nothing, not even a sound; a call from code with the
  // same character still filters and sorts again.
  if (fromButton && charCode == m_CharCode) return;
  m_CharCode = charCode;
  PlayTouch();
  ApplyFilter();
  SortSlots();
}

void UICardList::ApplyFilter() {
  if (m_RootOfAllHighlight) m_RootOfAllHighlight->SetActive(m_CharCode == kALL);
  // While every card is shown m_CharCode is kALL (-1), so a portrait is lit only once its own code
  // is chosen.
  for (auto* c : m_ListOfCharacter) c->SetHighlight(c->CharCode() == m_CharCode);
  const TableManager& tables = TableManager::Instance();
  for (auto* slot : m_ListOfSlot)
    slot->GetNode()->SetActive(m_CharCode == kALL ||
                               tables.GetCardCharacter(slot->CardCode()) == m_CharCode);
}

void UICardList::SetSort(kSORT_STATUS sort) {
  // The sound marks a real change only, which keeps the first call from Initialization silent.
  if (sort != m_SortStatus) PlayTouch();
  m_SortStatus = sort;
  if (m_RootOfSortLevel) m_RootOfSortLevel->SetActive(sort == kSORT_STATUS::Level);
  if (m_RootOfSortRarity) m_RootOfSortRarity->SetActive(sort == kSORT_STATUS::Rarity);
  SortSlots();
}

void UICardList::SortSlots() {
  if (!m_Grid) return;
  const TableManager& tables = TableManager::Instance();
  const int32_t allMax = tables.GetAllCardMaxLevel();
  // Keys are computed once for each slot, so the comparison below needs no table or record
  // lookups. A card without a record counts as level 0 and sorts last by level.
  for (auto* slot : m_ListOfSlot) {
    const UserCardInfoData* card = DataManager::Instance().GetUserCardData(slot->CardCode());
    slot->m_SortKey = SortKey(m_SortStatus, card ? card->LEVEL : 0,
                              tables.GetCardRareity(slot->CardCode()), allMax);
  }
  // Equal keys keep the record's order.
  std::stable_sort(m_ListOfSlot.begin(), m_ListOfSlot.end(),
                   [](UICardSlot* a, UICardSlot* b) { return a->m_SortKey < b->m_SortKey; });
  // Comes after the sort because the grid's comparison asks Position for each node. The scroll
  // position is then reset, so a plain refresh also brings the list back to its start.
  m_Grid->Reposition();
  if (m_ScrollView) m_ScrollView->ResetPosition();
}

size_t UICardList::Position(const ui::Node* node) const {
  for (size_t i = 0; i < m_ListOfSlot.size(); ++i)
    if (m_ListOfSlot[i]->GetNode() == node) return i;
  // A node that belongs to no slot gets a place past the end, so the grid puts it after the cards.
  return m_ListOfSlot.size();
}

std::vector<UICardSlot*> UICardList::ShownSlots() const {
  std::vector<UICardSlot*> out;
  for (auto* slot : m_ListOfSlot)
    if (slot->GetNode()->ActiveSelf()) out.push_back(slot);
  return out;
}

void UICardList::OnTouchPackage() {
  PlayTouch();
  lobby::LobbyFeatures::Open(lobby::kFEATURE::ShopItemTab);
}
