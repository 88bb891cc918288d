/*
 * Fills a scroll view with a grid of pooled costume slots and turns a tap into a purchase popup or
 * an equip request. Each slot hands its costume back through a callback to OnTouchSlot. Refresh
 * rebuilds the grid and scrolls it back to the start, while UpdateSlot only makes the existing
 * slots reread their state; equip callbacks use the latter, so the list keeps its place.
 */
#include "lobby/UIWardrobe.h"

#include "content/TableManager.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "lobby/UICostumePopup.h"
#include "lobby/UILobbyCharacter.h"
#include "lobby/UIWardrobeSlot.h"
#include "platform/ui/Node.h"
#include "platform/ui/ScrollView.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "services/AchievementManager.h"

using Tirvex::GameManager;

std::vector<CostumeTableData> UIWardrobe::ListedCostumes() {
  const DataManager& data = DataManager::Instance();
  std::vector<CostumeTableData> listed;
  for (const CostumeTableData& c : TableManager::Instance().ListOfCostumeData()) {
    // A costume without a price enters the list only once it is owned, so gaining one needs a
    // Refresh; UpdateSlot would leave it without a slot.
    const bool priced = c.PAY.ITEM_CODE != 0 && c.PAY.QTY != 0;
    if (priced || data.HasItem(c.ITEM_CODE, 1)) listed.push_back(c);
  }
  return listed;
}

void UIWardrobe::Initialization() {
  TxLayer::Initialization();
  // A part of the lobby strip, not a top screen.
  EscapeEvent = false;
  TopCheckable = false;
  ui::Node* scroll = FindPart("Scroll");
  m_ScrollView = scroll ? scroll->GetComponent<ui::ScrollView>() : nullptr;
  if (!m_ScrollView || !m_ScrollView->Content()) {
    ReportBindFailure("the wardrobe needs a scroll view 'Scroll' with a content");
    return;
  }
  RebuildSlots();
}

void UIWardrobe::DisposeObject() {
  // The pool may be gone before this layer is, so it is asked for only while it exists.
  if (!m_ListSlot.empty() && Tirvex::PoolManager::Exists())
    Tirvex::PoolManager::Instance().Push(m_ListSlot);
  m_ListSlot.clear();
  TxLayer::DisposeObject();
}

void UIWardrobe::Notify(int value) {
  switch (static_cast<kNOTIFY>(value)) {
    case kNOTIFY::UpdateSlot:
      UpdateSlots();
      break;
    case kNOTIFY::Refresh:
      RebuildSlots();
      break;
  }
}

void UIWardrobe::RebuildSlots() {
  // After a failed binding the scroll view or its content may be null, and Notify can still lead
  // here.
  if (BindFailed()) return;
  auto& pools = Tirvex::PoolManager::Instance();
  if (!m_ListSlot.empty()) pools.Push(m_ListSlot);
  m_ListSlot.clear();
  const auto listed = ListedCostumes();
  for (size_t i = 0; i < listed.size(); ++i) {
    UIWardrobeSlot* slot = pools.Pop<UIWardrobeSlot>(m_ScrollView->Content());
    if (!slot) break;
    slot->GetNode()->SetActive(true);
    // Columns are centred on x = 0 and rows go down from the top edge: with 3 columns, i = 3 gives
    // column -1 and row 1, so x = -124 and y = -80 - 160 = -240.
    const float column = float(i % kCOLUMNS) - float(kCOLUMNS - 1) / 2;
    slot->GetNode()->position = {column * kCELL_WIDTH,
                                 -kCELL_HEIGHT / 2 - float(i / kCOLUMNS) * kCELL_HEIGHT};
    slot->UpdateUI(listed[i]);
    slot->m_TouchCallback = [this](const CostumeTableData& data) { OnTouchSlot(data); };
    m_ListSlot.push_back(slot);
  }
  m_ScrollView->ResetPosition();
}

void UIWardrobe::UpdateSlots() {
  for (UIWardrobeSlot* slot : m_ListSlot) slot->Refresh();
  const DataManager& data = DataManager::Instance();
  // Starting from false for an empty grid keeps a list without costumes from counting as a full
  // collection.
  bool all = !m_ListSlot.empty();
  for (const CostumeTableData& c : ListedCostumes()) all = all && data.HasItem(c.ITEM_CODE, 1);
  if (all) AchievementManager::Instance().ReportProgress(kACHIEVEMENT::BuyAllClothes);
}

void UIWardrobe::OnTouchSlot(const CostumeTableData& data) {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  DataManager& record = DataManager::Instance();
  const int32_t code = data.ITEM_CODE;
  if (!record.HasItem(code, 1)) {
    if (record.EquipClothesCode() != code) UICostumePopup::Open(data);
    return;
  }
  // Captures nothing and finds both screens through GameManager, so a late reply holds no pointer
  // to this wardrobe.
  auto refresh = [] {
    auto& gm = GameManager::Instance();
    gm.Notify<UILobbyCharacter>(UILobbyCharacter::kNOTIFY::UpdateClothes);
    gm.Notify<UIWardrobe>(kNOTIFY::UpdateSlot);
  };
  NetworkManager& net = NetworkManager::Instance();
  if (data.ACCESSORY) {
    // Fixed at the tap, so the request and the record get the same code; the record is written
    // before refresh because the slots read their worn mark from it.
    const int32_t next = record.EquipAccCode() == code ? 0 : code;
    net.ReqEquipAcc(next, [next, refresh] {
      DataManager::Instance().EquipAccCode(next);
      refresh();
    });
    return;
  }
  net.ReqEquipClothes(record.EquipClothesCode() == code ? 0 : code, refresh);
}
