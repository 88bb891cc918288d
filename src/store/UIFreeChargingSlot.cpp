/*
 * Fills one pooled offerwall cell for a given type and passes touches on to whoever set
 * m_TouchCallback. UpdateUI binds the template nodes itself, so a slot fresh from the pool needs
 * no separate set-up call.
 */
#include "store/UIFreeChargingSlot.h"

#include <string>

#include "content/TableManager.h"
#include "delivery/SpriteManager.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"

void UIFreeChargingSlot::Initialization() {
  // Pooled slots bind on first use.
  if (m_bBound) return;
  // Set before the lookup, so a template with missing nodes is reported once and not searched
  // again on each use.
  m_bBound = true;
  if (ui::Node* n = FindPart("Title")) m_LabelOfTitle = n->GetComponent<ui::Label>();
  if (ui::Node* n = FindPart("Character")) m_SpriteOfCharacter = n->GetComponent<ui::Sprite>();
  m_RootOfEvent = FindPart("Event");
  if (!m_LabelOfTitle || !m_SpriteOfCharacter || !m_RootOfEvent) {
    ReportBindFailure("the free-charging slot misses a node of its template");
    return;
  }
  BindHandler("OnBtn", [this] { OnBtn(); });
}

void UIFreeChargingSlot::UpdateUI(int32_t type) {
  Initialization();
  m_Type = type;
  if (!m_LabelOfTitle) return;
  m_LabelOfTitle->SetText(TextManager::Instance().GetBundleText(kTEXT_TITLE) + " " +
                          std::to_string(type));
  Tirvex::SpriteManager::Instance().UpdateOfferwallCharacer(m_SpriteOfCharacter, type);
  m_RootOfEvent->SetActive(TableManager::Instance().IsPossibleOfferwallEvent(type));
}

void UIFreeChargingSlot::OnBtn() {
  // The callback is empty while no popup owns the slot, and calling an empty std::function would
  // throw.
  if (m_TouchCallback) m_TouchCallback(m_Type);
}
