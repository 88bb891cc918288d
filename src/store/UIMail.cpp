/*
 * Builds the mailbox list out of pooled slots, from the mails DataManager holds. Initialization
 * hides the frame and sends the clean-up request; its callback drops the ended mails locally,
 * shows the frame and calls UpdateUI. UpdateUI rebuilds the whole list each time, and a Refresh
 * notification, such as the mail popup sends after removing a mail, runs it again.
 */
#include "store/UIMail.h"

#include <cstdio>

#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "platform/ui/Node.h"
#include "platform/ui/ScrollView.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "store/UIMailSlot.h"

using Tirvex::GameManager;

void UIMail::Open() {
  GameManager::Instance().Push<UIMail>(kPREFAB);
}

void UIMail::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  m_RootOfPopup = FindPart("Frame");
  m_RootOfEmpty = FindPart("Frame/Empty");
  ui::Node* scroll = FindPart("Frame/Scroll");
  m_ScrollView = scroll ? scroll->GetComponent<ui::ScrollView>() : nullptr;
  m_Grid = m_ScrollView ? m_ScrollView->Content() : nullptr;
  if (!m_RootOfPopup || !m_Grid) {
    ReportBindFailure("'Frame' and a scroll view with content at 'Frame/Scroll'");
    return;
  }
  BindHandler("OnBtnClose", [this] { OnEscapeEvent(); });
  m_RootOfPopup->SetActive(false);
  NetworkManager::Instance().ReqCleanMail([this] {
    // Comes before UpdateUI, which reads the same mail data.
    DataManager::Instance().CleanMail();
    if (m_RootOfPopup) m_RootOfPopup->SetActive(true);
    UpdateUI();
  });
}

void UIMail::DisposeObject() {
  ReturnSlots();
  TxLayer::DisposeObject();
}

void UIMail::Notify(int value) {
  if (static_cast<kNOTIFY>(value) == kNOTIFY::Refresh) UpdateUI();
}

void UIMail::UpdateUI() {
  ReturnSlots();
  if (!m_Grid) return;
  const auto& box = DataManager::Instance().m_GameData.MAIL;
  const int64_t now = NetworkManager::Instance().GetCurrentUTCTime();
  auto& pools = Tirvex::PoolManager::Instance();
  float y = 0;
  // Walks from the last mail to the first. The test reads i before lowering it, so the unsigned
  // index never wraps inside the loop: three mails give 2, 1, 0, and an empty box gives none.
  for (size_t i = box.size(); i-- > 0;) {
    if (!DataManager::IsMailShown(box[i], now)) continue;
    UIMailSlot* slot = pools.Pop<UIMailSlot>(m_Grid);
    if (!slot) break;
    char order[8];
    // Numbers the slots shown, not the places in the box, so skipped mails leave no gaps: the
    // first is "001".
    std::snprintf(order, sizeof order, "%03zu", m_List.size() + 1);
    slot->GetNode()->SetName(order);
    slot->GetNode()->SetActive(true);
    // y is the upper edge of the next slot and the position is its centre, so the first slot lies
    // half a height below 0 and the second one and a half.
    slot->GetNode()->position = {0, y - UIMailSlot::kSLOT_HEIGHT / 2};
    y -= UIMailSlot::kSLOT_HEIGHT;
    slot->UpdateUI(box[i]);
    m_List.push_back(slot);
  }
  if (!m_List.empty() && m_ScrollView) m_ScrollView->ResetPosition();
  if (m_RootOfEmpty) m_RootOfEmpty->SetActive(m_List.empty());
}

void UIMail::OnEscapeEvent() {
  // A second close event neither plays the sound nor pops again.
  if (m_bClosing) return;
  m_bClosing = true;
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  GameManager::Instance().Pop<UIMail>();
}

void UIMail::ReturnSlots() {
  // The pool manager may already be gone when the layer is disposed of; the list is then only
  // cleared.
  if (!m_List.empty() && Tirvex::PoolManager::Exists())
    Tirvex::PoolManager::Instance().Push(m_List);
  m_List.clear();
}
