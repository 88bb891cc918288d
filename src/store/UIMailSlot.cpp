/*
 * Fills a mailbox entry from a MAIL_DATA copy and, when touched, asks the server to open that mail
 * before showing it in UIMailPopup.
 */
#include "store/UIMailSlot.h"

#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "store/UIMailPopup.h"

void UIMailSlot::Initialization() {
  // UpdateUI calls this on each fill, so the flag keeps nodes and handler from being bound again.
  if (m_bBound) return;
  m_bBound = true;
  if (ui::Node* n = FindPart("Title")) m_LabelOfTitle = n->GetComponent<ui::Label>();
  if (ui::Node* n = FindPart("Desc")) m_LabelOfDesc = n->GetComponent<ui::Label>();
  m_RootOfNew = FindPart("New");
  BindHandler("OnBtnSlot", [this] { OnBtnSlot(); });
}

void UIMailSlot::UpdateUI(const MAIL_DATA& data) {
  Initialization();
  m_MailData = data;
  const DataManager& record = DataManager::Instance();
  if (m_LabelOfTitle) m_LabelOfTitle->SetText(record.GetMailTitle(data));
  if (m_LabelOfDesc) m_LabelOfDesc->SetText(record.GetMailMessage(data));
  if (m_RootOfNew) m_RootOfNew->SetActive(data.OPEN_DT == 0);
}

void UIMailSlot::OnBtnSlot() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  NetworkManager::Instance().ReqOpenMail(m_MailData, [this] {
    if (m_RootOfNew) m_RootOfNew->SetActive(false);
    // An existing open time is kept; 0 becomes 1, so the local copy no longer counts as unread.
    m_MailData.OPEN_DT = m_MailData.OPEN_DT != 0 ? m_MailData.OPEN_DT : 1;
    UIMailPopup::Open(m_MailData, false);
  });
}
