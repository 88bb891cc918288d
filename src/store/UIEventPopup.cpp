/*
 * Puts the shared event popup over the current top layer and hands it the events and the time to
 * show them for. Opening it while it is open does nothing.
 */
#include "store/UIEventPopup.h"

#include "content/TableManager.h"
#include "frame/GameManager.h"
#include "frame/LayerDepth.h"
#include "server/NetworkManager.h"

void UIEventPopup::OpenForLobby() {
  // The client clock, which the events' windows are read on.
  Open(TableManager::Instance().ListOfEventData(), NetworkManager::Instance().GetCurrentUTCTime());
}

void UIEventPopup::Open(const std::vector<Ombrelune::EventData>& list, int64_t serverDT) {
  auto& gm = Tirvex::GameManager::Instance();
  if (gm.HasKey<UIEventPopup>()) return;
  // Read before the push, after which the popup itself could be the top layer.
  Tirvex::TxLayer* under = gm.GetTopLayer();
  gm.Push<UIEventPopup>(kPREFAB);
  if (auto* popup = gm.GetObject<UIEventPopup>()) {
    Tirvex::RaiseAbove(*popup, under);
    popup->UpdateUI(list, serverDT);
  }
}

void UIEventPopup::Initialization() {
  // Set first, so that the text indices are in place when the base class initializes.
  SetExpireStringIndex(kTEXT_DEFAULT_EXPIRE, kTEXT_OFFERWALL_EXPIRE);
  UIBaseEventPopup::Initialization();
}

void UIEventPopup::Close() {
  // A repeated call pops nothing more.
  if (m_bClosing) return;
  m_bClosing = true;
  Tirvex::GameManager::Instance().Pop<UIEventPopup>();
}
