/*
 * Lists the offerwalls as pooled slots and opens the one that is touched. Open makes sure the pool
 * exists, pushes the layer and then calls UpdateUI, since Initialization only finds the list node
 * and binds the close handler. Each slot reports touches through a callback that reaches the popup
 * by way of m_Self, and ReturnSlots detaches those callbacks before the slots go back to the pool.
 */
#include "store/UIFreeChargingPopup.h"

#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "platform/ui/Node.h"
#include "server/NetworkManager.h"
#include "services/AppEventManager.h"
#include "store/UIFreeChargingSlot.h"

using Tirvex::GameManager;

namespace {
constexpr int kSLOT_POOL = 2;
}  // namespace

// Can be called repeatedly: the pool is created only when the slot type has none yet.
void UIFreeChargingPopup::CreatePool() {
  auto& pools = Tirvex::PoolManager::Instance();
  if (!pools.HasType<UIFreeChargingSlot>())
    pools.Create<UIFreeChargingSlot>(UIFreeChargingSlot::kPREFAB, kSLOT_POOL);
}

void UIFreeChargingPopup::Open() {
  auto& gm = GameManager::Instance();
  if (gm.HasKey<UIFreeChargingPopup>()) gm.Pop<UIFreeChargingPopup>();
  CreatePool();
  gm.Push<UIFreeChargingPopup>(kPREFAB);
  if (auto* popup = gm.GetObject<UIFreeChargingPopup>()) popup->UpdateUI();
}

void UIFreeChargingPopup::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  m_Grid = FindPart("Frame/List");
  if (!m_Grid) {
    ReportBindFailure("the free-charging popup misses Frame/List");
    return;
  }
  BindHandler("OnTouchClose", [this] { OnEscapeEvent(); });
}

// The pointer held by m_Self is nulled first, so a slot callback that runs from here on finds no
// popup, even while something still keeps the shared object alive. The slots go back before the
// base class disposes of the layer.
void UIFreeChargingPopup::DisposeObject() {
  *m_Self = nullptr;
  ReturnSlots();
  TxLayer::DisposeObject();
}

void UIFreeChargingPopup::ReturnSlots() {
  // A slot in the pool must not keep a callback to the popup that gave it up.
  for (UIFreeChargingSlot* slot : m_ListOfFreeChargingSlot) slot->m_TouchCallback = nullptr;
  if (!m_ListOfFreeChargingSlot.empty())
    Tirvex::PoolManager::Instance().Push(m_ListOfFreeChargingSlot);
  m_ListOfFreeChargingSlot.clear();
}

void UIFreeChargingPopup::UpdateUI() {
  if (!m_Grid) return;
  // Makes UpdateUI repeatable: slots of an earlier call are returned before new ones are taken.
  ReturnSlots();
  auto& pools = Tirvex::PoolManager::Instance();
  for (kOFFERWALL_TYPE type : {kOFFERWALL_TYPE::TAPJOY, kOFFERWALL_TYPE::Pomble}) {
    // needs PombleManager: the cross-promotion offerwall is listed once it is initialized.
    if (type == kOFFERWALL_TYPE::Pomble) continue;
    UIFreeChargingSlot* slot = pools.Pop<UIFreeChargingSlot>(m_Grid);
    // When the pool gives no slot, the list stays shorter and the slots already taken are still
    // laid out below.
    if (!slot) break;
    slot->GetNode()->SetActive(true);
    slot->UpdateUI(static_cast<int32_t>(type));
    // The slot holds only a weak reference, so its callback neither prolongs the life of m_Self
    // nor touches a popup that is gone.
    std::weak_ptr<UIFreeChargingPopup*> self = m_Self;
    slot->m_TouchCallback = [self](int32_t touched) {
      if (auto alive = self.lock(); alive && *alive) (*alive)->OnTouchSlot(touched);
    };
    m_ListOfFreeChargingSlot.push_back(slot);
  }
  // Top to bottom, centred on the list.
  const float top = (static_cast<float>(m_ListOfFreeChargingSlot.size()) - 1) * kSLOT_STEP / 2;
  // With one slot, top is 0 and the slot sits in the middle; with two, top is 1 * 300 / 2 = 150
  // and they sit at 150 and -150.
  for (size_t i = 0; i < m_ListOfFreeChargingSlot.size(); ++i)
    m_ListOfFreeChargingSlot[i]->GetNode()->position = {0,
                                                        top - kSLOT_STEP * static_cast<float>(i)};
}

void UIFreeChargingPopup::OnEscapeEvent() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  GameManager::Instance().Pop<UIFreeChargingPopup>();
}

void UIFreeChargingPopup::OnTouchSlot(int32_t type) {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  if (type != static_cast<int32_t>(kOFFERWALL_TYPE::TAPJOY)) return;
  AppEventManager::Instance().AppEventButton(AppEventManager::kBUTTON::ShopOfferTapjoy);
  NetworkManager::Instance().ShowTapjoy();
}
