/*
 * Fills a chat row and decides what a tap on it does. UpdateUI stores the record, then UpdateLock
 * derives the lock, time and revert button from it. The touch handlers read that state back from
 * the nodes, so a tap follows what the row shows. After a purchase the popup calls UpdateLock
 * again to refresh the row.
 */
#include "dm/UIDMSlot.h"

#include <cstdio>

#include "content/Enums.h"
#include "content/TableManager.h"
#include "dm/DMManager.h"
#include "dm/UIDMRevertTimePopup.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/UIToast.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "story/SoundManager.h"

namespace {
void PlayTouch() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_01);
}
}  // namespace

std::string UIDMSlot::TimeLabel(int32_t hour, int32_t minute, const std::string& am,
                                const std::string& pm) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", minute);
  // Hours above 12 take the pm text and lose 12: 15 and 5 give the pm text followed by " 3:05".
  const bool afternoon = hour > 12;
  return (afternoon ? pm : am) + " " + std::to_string(afternoon ? hour - 12 : hour) + ":" + digits;
}

void UIDMSlot::Initialization() {
  if (m_bBound) return;
  m_bBound = true;
  auto label = [this](const char* path, ui::Label*& out) {
    ui::Node* node = FindPart(path);
    out = node ? node->GetComponent<ui::Label>() : nullptr;
    if (node && !out) ReportBindFailure(std::string(path) + " (label)");
  };
  label("Button/Title", m_LabelTitle);
  label("Button/Time", m_LabelTime);
  label("Revert/Price", m_LabelPrice);
  m_RootOfLock = FindPart("Button/Lock");
  m_RootOfRevert = FindPart("Revert");
  BindHandler("OnTouchSlot", [this] { OnTouchSlot(); });
  BindHandler("OnTouchRevertTime", [this] { OnTouchRevertTime(); });
}

void UIDMSlot::UpdateUI(const DMStorySeqData& data) {
  Initialization();
  // Stored before UpdateLock, which works from m_Data and not from an argument.
  m_Data = data;
  GetNode()->SetActive(true);
  if (m_LabelTitle) m_LabelTitle->SetText(Tirvex::FrameTexts::Get(data.INDEX, true));
  if (m_LabelPrice) m_LabelPrice->SetText(std::to_string(data.PAY));
  UpdateLock();
}

void UIDMSlot::UpdateLock() {
  m_FilledAt = Tirvex::HasHost() ? NetworkManager::Instance().GetCurrentUTCTime() : 0;
  const auto& data = DataManager::Instance();
  const bool locked = data.GetIsUserLockDM(m_Data);
  if (m_RootOfLock) m_RootOfLock->SetActive(locked);
  if (m_LabelTime) {
    m_LabelTime->GetNode()->SetActive(!locked);
    m_LabelTime->SetText(TimeLabel(m_Data.HOUR, m_Data.MINUTE,
                                   Tirvex::FrameTexts::Get(kTEXT_AM, true),
                                   Tirvex::FrameTexts::Get(kTEXT_PM, true)));
  }
  // A purchase overrides the opening time, so a bought chat never counts as closed. The button
  // also needs the chat to be unlocked, which keeps it from showing beside the lock.
  const bool closed =
      !TableManager::Instance().GetIsOpenTimeDM(m_Data) && !data.GetIsUserDMPurchase(m_Data.INDEX);
  if (m_RootOfRevert) m_RootOfRevert->SetActive(!locked && closed);
}

bool UIDMSlot::IsLocked() const {
  // False when the template has no lock node, so the tap then goes on to the next check.
  return m_RootOfLock && m_RootOfLock->ActiveSelf();
}
bool UIDMSlot::IsRevertShown() const {
  return m_RootOfRevert && m_RootOfRevert->ActiveSelf();
}
std::string UIDMSlot::TimeText() const {
  return m_LabelTime ? m_LabelTime->Text() : "";
}
std::string UIDMSlot::Title() const {
  return m_LabelTitle ? m_LabelTitle->Text() : "";
}

void UIDMSlot::OnTouchSlot() {
  PlayTouch();
  if (IsLocked()) {
    Tirvex::UIToast::Toast(kTEXT_LOCKED);
    return;
  }
  if (IsRevertShown()) {
    Tirvex::UIToast::Toast(kTEXT_CLOSED);
    return;
  }
  // The saved order of this chat's group must have reached the chat: with 2 saved, ORDER 2 starts
  // and ORDER 3 is refused.
  if (DataManager::Instance().GetUserDMOrder(m_Data.GROUP.MAIN) < m_Data.ORDER) {
    Tirvex::UIToast::Toast(kTEXT_EARLIER_FIRST);
    return;
  }
  DMManager::Instance().StartDM(m_Data);
}

void UIDMSlot::OnTouchRevertTime() {
  PlayTouch();
  auto& screens = Tirvex::GameManager::Instance();
  // An instance already open is removed first, so the one pushed next carries this slot's chat.
  if (screens.HasKey<UIDMRevertTimePopup>()) screens.Pop<UIDMRevertTimePopup>();
  // A copy, so the popup is filled with the chat that was tapped even if this slot is given
  // another record.
  const DMStorySeqData data = m_Data;
  screens.Push<UIDMRevertTimePopup>(
      [this, data](UIDMRevertTimePopup* popup) {
        popup->UpdateUI(data.INDEX, data.PAY, [this] { UpdateLock(); });
      },
      UIDMRevertTimePopup::kPREFAB);
}
