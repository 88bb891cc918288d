/*
 * Shows one character and passes taps on to the chat list. A pooled slot is filled many times, so
 * its parts are bound once while UpdateUI sets every visible mark anew. Locked characters are
 * reported too, with their lock flag.
 */
#include "dm/UIDMCharacterSlot.h"

#include "dm/UIDMList.h"
#include "frame/GameManager.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"

namespace {
constexpr platform::Color kLOCK_TINT{0.333f, 0.325f, 0.356f, 1};
}

void UIDMCharacterSlot::Initialization() {
  // Without this guard, each refill would bind the touch handler again.
  if (m_bBound) return;
  m_bBound = true;
  ui::Node* portrait = FindPart("Button/Portrait");
  m_SpritePortrait = portrait ? portrait->GetComponent<ui::Sprite>() : nullptr;
  if (portrait && !m_SpritePortrait) ReportBindFailure("Button/Portrait (sprite)");
  m_RootOfLock = FindPart("Button/Lock");
  m_RootOfBadge = FindPart("Button/Badge");
  m_RootOfHighlight = FindPart("Button/Highlight");
  BindHandler("OnTouchSlot", [this] { OnTouchSlot(); });
}

void UIDMCharacterSlot::UpdateUI(const DMCharacterData& data) {
  Initialization();
  m_Data = data;
  GetNode()->SetActive(true);
  if (m_SpritePortrait) {
    m_SpritePortrait->Set(kATLAS, data.IMAGE_NAME);
    // The unlocked case sets the default colour to clear a tint left by the slot's previous
    // character.
    m_SpritePortrait->color = data.LOCK ? kLOCK_TINT : platform::Color{};
  }
  if (m_RootOfLock) m_RootOfLock->SetActive(data.LOCK);
  // Badge and highlight start off, so callers set them after UpdateUI.
  SetBadge(false);
  SetHighlight(false);
}

void UIDMCharacterSlot::SetBadge(bool on) {
  if (m_RootOfBadge) m_RootOfBadge->SetActive(on);
}

void UIDMCharacterSlot::SetHighlight(bool on) {
  if (m_RootOfHighlight) m_RootOfHighlight->SetActive(on);
}

bool UIDMCharacterSlot::HasBadge() const {
  return m_RootOfBadge && m_RootOfBadge->ActiveSelf();
}

void UIDMCharacterSlot::OnTouchSlot() {
  if (auto* list = Tirvex::GameManager::Instance().GetObject<UIDMList>())
    list->OnTouchCharacter(m_Data.CHAR_CODE, m_Data.LOCK);
}
