/*
 * Shows one reply option and passes the stored option to DMManager when it is tapped.
 */
#include "dm/UIDMSelectSlot.h"

#include "content/Enums.h"
#include "dm/DMManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "story/SoundManager.h"

void UIDMSelectSlot::Initialization() {
  if (m_bBound) return;
  m_bBound = true;
  ui::Node* text = FindPart("Button/Text");
  m_LabelText = text ? text->GetComponent<ui::Label>() : nullptr;
  if (text && !m_LabelText) ReportBindFailure("Button/Text (label)");
  BindHandler("OnTouchSelect", [this] { OnTouchSelect(); });
}

void UIDMSelectSlot::UpdateUI(const DMSelectData& data, const std::string& label) {
  // Binds on first use, so a fill works whether or not the slot was initialised before; m_bBound
  // makes later calls return at once, without binding the handler again.
  Initialization();
  m_Data = data;
  GetNode()->SetActive(true);
  if (m_LabelText) m_LabelText->SetText(label);
}

void UIDMSelectSlot::OnTouchSelect() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_01);
  DMManager::Instance().SelectOption(m_Data);
}

std::string UIDMSelectSlot::Label() const {
  return m_LabelText ? m_LabelText->Text() : "";
}
