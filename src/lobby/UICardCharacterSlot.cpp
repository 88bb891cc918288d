/*
 * Fills a pooled portrait with one character's data and passes taps on to the card list, which
 * does the filtering; the slot keeps its own copy of the data so that a tap knows its character.
 */
#include "lobby/UICardCharacterSlot.h"

#include "frame/FindWidget.h"
#include "frame/GameManager.h"
#include "lobby/UICardList.h"
#include "platform/ui/Sprite.h"

void UICardCharacterSlot::Initialization() {
  // UpdateUI calls this on every reuse, so the guard keeps the lookups and the touch binding to
  // one run.
  if (m_bBound) return;
  m_bBound = true;
  m_SpritePortrait = Tirvex::FindWidget<ui::Sprite>(*this, "Button/Portrait");
  m_RootOfHighlight = FindPart("Button/Highlight");
  BindHandler("OnTouchSlot", [this] { OnTouchSlot(); });
}

void UICardCharacterSlot::UpdateUI(const CardCharacterData& data) {
  Initialization();
  m_Data = data;
  GetNode()->SetActive(true);
  if (m_SpritePortrait) m_SpritePortrait->Set(kATLAS, data.IMAGE_NAME);
  // A reused slot may still be lit from its last character.
  SetHighlight(false);
}

void UICardCharacterSlot::SetHighlight(bool on) {
  if (m_RootOfHighlight) m_RootOfHighlight->SetActive(on);
}

bool UICardCharacterSlot::IsHighlighted() const {
  return m_RootOfHighlight && m_RootOfHighlight->ActiveSelf();
}

void UICardCharacterSlot::OnTouchSlot() {
  if (auto* list = Tirvex::GameManager::Instance().GetObject<UICardList>())
    list->UpdateCard(m_Data.CHAR_CODE, true);
}
