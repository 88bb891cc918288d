/*
 * Lets the player choose a character and lists that character's chats, using pooled slots for
 * both. Initialization binds the nodes, builds the portraits, sets their badges and then picks the
 * first character for UpdateDM. UpdateDM rebuilds the chat slots, and ApplyEndingRule must run
 * before LayOutSlots because the layout skips hidden slots. Later notifications refresh badges,
 * locks and endings on the existing slots without rebuilding them. m_CharCode and the two slot
 * lists are the shared state, and the slots go back to the pool when the list closes.
 */
#include "dm/UIDMList.h"

#include <algorithm>

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "dm/UIDMCharacterSlot.h"
#include "dm/UIDMRevertTimePopup.h"
#include "dm/UIDMSlot.h"
#include "dm/UIDMTutorial.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/UIToast.h"
#include "platform/ui/Node.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Template.h"
#include "server/DataManager.h"
#include "story/SoundManager.h"
#include "story/UIAsset.h"

using Tirvex::GameManager;
using Tirvex::PoolManager;

namespace {
constexpr int kCHARACTER_POOL = 5;
constexpr int kSLOT_POOL = 6;
constexpr float kTOP_SCROLL = 0.9f;

void PlayTouch() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_01);
}
}  // namespace

// ==== rules

float UIDMList::ScrollPosition(int32_t order, int32_t count) {
  // A single chat (or none) has nowhere to scroll.
  if (count <= 1) return 0;
  // Aims one chat before the wanted one, so that the one above it stays visible, except for the
  // last chat, which gives exactly 1. Of 5 chats, order 2 gives 1/4 = 0.25 and order 4 gives 4/4 =
  // 1; order 0 gives -0.25, clamped to 0.
  float x =
      count == order + 1 ? float(order) / float(count - 1) : float(order - 1) / float(count - 1);
  x = std::clamp(x, 0.f, 1.f);
  // Near the end the list snaps to it: order 29 of 31 gives 28/30 = 0.93 and so 1.
  return x > kTOP_SCROLL ? 1.f : x;
}

std::vector<bool> UIDMList::EndingVisibility(const std::vector<int32_t>& conditions,
                                             int32_t affection) {
  std::vector<bool> shown(conditions.size(), true);
  // A character with a single ending keeps it: the first and the last are the same slot.
  if (conditions.size() < 2) return shown;
  // Counts how many conditions are met, not which. With {30, 60}, an affection of 20 meets none
  // and leaves both shown, 45 shows the first and 60 the last.
  const auto reached = std::count_if(conditions.begin(), conditions.end(),
                                     [&](int32_t condition) { return affection >= condition; });
  if (reached == 1) {
    shown.front() = true;
    shown.back() = false;
  } else if (reached >= 2) {
    shown.front() = false;
    shown.back() = true;
  }
  return shown;
}

int32_t UIDMList::InitialCharacter(const std::vector<int32_t>& codes,
                                   const std::vector<bool>& badges,
                                   const std::vector<int32_t>& orders) {
  // Both loops stop at the shorter list, so a missing badge or order counts as none.
  for (size_t i = 0; i < codes.size() && i < badges.size(); ++i)
    if (badges[i]) return codes[i];
  // Zero stands for nothing found. An order of 0 never wins, and the strict comparison keeps the
  // earlier on ties: codes {1, 2, 3} with orders {0, 4, 4} give 2, and with all orders 0 the first
  // code is used.
  int32_t best = 0;
  int32_t bestOrder = 0;
  for (size_t i = 0; i < codes.size() && i < orders.size(); ++i)
    if (orders[i] > bestOrder) {
      best = codes[i];
      bestOrder = orders[i];
    }
  if (best != 0) return best;
  return codes.empty() ? 0 : codes.front();
}

// ==== life cycle

void UIDMList::RegisterTemplateClasses() {
  ui::Factory::Bind<UIDMList>("UIDMList");
  ui::Factory::Bind<UIDMCharacterSlot>("UIDMCharacterSlot");
  ui::Factory::Bind<UIDMSlot>("UIDMSlot");
  ui::Factory::Bind<UIDMRevertTimePopup>("UIDMRevertTimePopup");
  ui::Factory::Bind<UIDMTutorial>("UIDMTutorial");
}

void UIDMList::Open() {
  auto& screens = GameManager::Instance();
  // A list that already exists is brought back instead of pushing a second one.
  if (screens.HasKey<UIDMList>()) {
    screens.Show<UIDMList>();
    return;
  }
  screens.Push<UIDMList>(kPREFAB);
}

void UIDMList::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  m_RootOfCharacters = FindPart("Characters");
  if (ui::Node* scroll = FindPart("Scroll")) {
    m_ScrollView = scroll->GetComponent<ui::ScrollView>();
    if (!m_ScrollView) ReportBindFailure("Scroll (scroll view)");
  }
  m_RootOfContent = m_ScrollView ? m_ScrollView->Content() : nullptr;
  BindHandler("OnBtnClose", [this] { OnBtnClose(); });
  // The slots below are parented to these nodes, so nothing is built when one is missing.
  if (BindFailed() || !m_RootOfContent) return;

  auto& pools = PoolManager::Instance();
  // The pools outlive this screen, so they are created only on the first opening.
  if (!pools.HasType<UIDMCharacterSlot>())
    pools.Create<UIDMCharacterSlot>(UIDMCharacterSlot::kPREFAB, kCHARACTER_POOL);
  if (!pools.HasType<UIDMSlot>()) pools.Create<UIDMSlot>(UIDMSlot::kPREFAB, kSLOT_POOL);
  Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas, UIDMCharacterSlot::kATLAS);
  // The rubies stay in view above the list (an early opening spends them).
  GameManager::Instance().Show<Tirvex::UIAsset>();

  if (!DataManager::Instance().GetIsUserDMFinishedTutorial() &&
      !GameManager::Instance().HasKey<UIDMTutorial>())
    GameManager::Instance().Push<UIDMTutorial>(UIDMTutorial::kPREFAB);

  const TableManager& tables = TableManager::Instance();
  const int32_t count = tables.GetDMCharacterCount();
  for (int32_t i = 0; i < count; ++i) {
    auto* slot = pools.Pop<UIDMCharacterSlot>(m_RootOfCharacters);
    if (!slot) break;
    slot->UpdateUI(*tables.GetIndexDMCharacter(i));
    // Centres the strip on its parent: five portraits stand at -248, -124, 0, 124 and 248.
    slot->GetNode()->position = {kCHARACTER_SPACE * (float(i) - float(count - 1) / 2), 0};
    m_ListOfCharacter.push_back(slot);
  }
  // Has to precede the loop below, which reads the badges it sets. No chat slots exist yet, so a
  // lock refresh it triggers has nothing to lay out.
  UpdateNewDM();
  std::vector<int32_t> codes, orders;
  std::vector<bool> badges;
  for (auto* slot : m_ListOfCharacter) {
    codes.push_back(slot->CharCode());
    badges.push_back(slot->HasBadge());
    orders.push_back(DataManager::Instance().GetUserDMOrder(slot->CharCode()));
  }
  // The three lists share one index per portrait, as InitialCharacter expects.
  UpdateDM(InitialCharacter(codes, badges, orders));
}

void UIDMList::DisposeObject() {
  // The slots hang under this layer's nodes, so they return to the pool before the base class
  // disposes of the layer. The pool manager itself may already be gone.
  if (PoolManager::Exists()) {
    PoolManager::Instance().Push(m_ListOfSlot);
    PoolManager::Instance().Push(m_ListOfCharacter);
  }
  m_ListOfSlot.clear();
  m_ListOfCharacter.clear();
  TxLayer::DisposeObject();
}

void UIDMList::OnEscapeEvent() {
  PlayTouch();
  GameManager::Instance().Pop<UIDMList>();
}

void UIDMList::Notify(int value) {
  switch (static_cast<kNOTIFY>(value)) {
    case kNOTIFY::UpdateLockSlot:
      UpdateLockSlot();
      break;
    case kNOTIFY::ResetScrollView:
      if (m_ScrollView) m_ScrollView->ResetPosition();
      break;
    case kNOTIFY::UpdateNewDM:
      UpdateNewDM();
      break;
  }
}

// ==== showing

void UIDMList::UpdateDM(int32_t charCode) {
  // The empty check lets the first call through even when the code equals the initial 0.
  if (charCode == m_CharCode && !m_ListOfSlot.empty()) return;
  m_CharCode = charCode;
  // Returned before new slots are popped, so that the pool can hand the same ones out again.
  PoolManager::Instance().Push(m_ListOfSlot);
  m_ListOfSlot.clear();
  for (auto* c : m_ListOfCharacter) c->SetHighlight(c->CharCode() == charCode);
  // Comes after the early return, so tapping the character already shown makes no sound.
  PlayTouch();
  for (const auto& seq : TableManager::Instance().GetCharCodeDMStorySeqList(charCode)) {
    auto* slot = PoolManager::Instance().Pop<UIDMSlot>(m_RootOfContent);
    if (!slot) break;
    slot->UpdateUI(seq);
    m_ListOfSlot.push_back(slot);
  }
  ApplyEndingRule();
  LayOutSlots();
  if (m_ScrollView) {
    // Ends any scrolling still under way, which could otherwise carry the list off the position
    // set next.
    m_ScrollView->StopMotion();
    m_ScrollView->SetDragAmount(0, ScrollPosition(DataManager::Instance().GetUserDMOrder(charCode),
                                                  int32_t(m_ListOfSlot.size())));
  }
}

void UIDMList::UpdateNewDM() {
  bool any = false;
  for (auto* c : m_ListOfCharacter) {
    const bool badge = DataManager::Instance().GetIsUserNewDM(c->CharCode());
    c->SetBadge(badge);
    any = any || badge;
  }
  // Without any badge the locks and endings stay as they are.
  if (any) UpdateLockSlot();
}

void UIDMList::UpdateLockSlot() {
  for (auto* slot : m_ListOfSlot) slot->UpdateLock();
  // The affection may have changed since the last pass, so the endings are chosen again and the
  // rows closed up; the scroll position is not set here.
  ApplyEndingRule();
  LayOutSlots();
}

void UIDMList::OnTouchCharacter(int32_t charCode, bool locked) {
  if (locked) {
    // The sound is played here because this path never reaches UpdateDM, which plays its own. The
    // shown character stays.
    PlayTouch();
    Tirvex::UIToast::Toast(kTEXT_CHARACTER_LOCKED);
    return;
  }
  UpdateDM(charCode);
}

float UIDMList::ScrollAmount() const {
  return m_ScrollView ? m_ScrollView->DragAmount().y : 0;
}

void UIDMList::ApplyEndingRule() {
  std::vector<UIDMSlot*> endings;
  std::vector<int32_t> conditions;
  for (auto* slot : m_ListOfSlot) {
    // Every slot is switched on first; otherwise an ending hidden by an earlier pass could never
    // reappear.
    slot->GetNode()->SetActive(true);
    if (slot->Data().TYPE != DMStorySeqData::kTYPE::Ending) continue;
    // Filled in step with the conditions, so index i means the same chat in both, in chain order.
    endings.push_back(slot);
    conditions.push_back(slot->Data().IF);
  }
  const auto shown =
      EndingVisibility(conditions, DataManager::Instance().GetUserDMAffection(m_CharCode));
  for (size_t i = 0; i < endings.size(); ++i) endings[i]->GetNode()->SetActive(shown[i]);
}

void UIDMList::LayOutSlots() {
  // The first row stands half a spacing down, then one spacing each: -68, -204, -340. A hidden
  // slot takes no row, so with the second hidden the third moves up to -204.
  float y = -kSLOT_SPACE / 2;
  for (auto* slot : m_ListOfSlot) {
    if (!slot->GetNode()->ActiveSelf()) continue;
    slot->GetNode()->position = {0, y};
    y -= kSLOT_SPACE;
  }
}
