/*
 * Gathers the character slots under one node and passes refreshes on to them, while the diary
 * button follows whether its feature is registered. UpdatePreferenceDegree sets the gauges before
 * the particles, because a slot decides on its particles from the fill its last UpdateUI stored.
 */
#include "lobby/UIMap.h"

#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "lobby/LobbyFeatures.h"
#include "lobby/UILobby.h"
#include "lobby/UIMapSlot.h"
#include "platform/ui/Node.h"
#include "services/AppEventManager.h"

void UIMap::Initialization() {
  // Emptied first, so a second run does not list a slot twice.
  m_ListSlot.clear();
  if (ui::Node* slots = FindPart("Slots"))
    for (auto& child : slots->Children())
      if (auto* slot = child->GetComponent<UIMapSlot>()) {
        // The slot learns its character code here, which its UpdateUI needs.
        slot->Initialization();
        m_ListSlot.push_back(slot);
      }
  m_RootOfDiary = FindPart("Diary");
  BindHandler("OnBtnDiary", [this] { OnBtnDiary(); });
}

void UIMap::UpdatePreferenceDegree() {
  for (auto* slot : m_ListSlot) slot->UpdateUI();
  if (m_RootOfDiary) m_RootOfDiary->SetActive(lobby::LobbyFeatures::Has(lobby::kFEATURE::Diary));
  UpdateParticles();
}

void UIMap::UpdateParticles() {
  // A popup over the lobby (the memory popup, a message) hides the map's particles.
  const bool covered = !Tirvex::GameManager::Instance().IsTop<UILobby>();
  for (auto* slot : m_ListSlot) slot->UpdateParticle(covered);
}

void UIMap::OnBtnDiary() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  AppEventManager::Instance().AppEventButton(AppEventManager::kBUTTON::Diary);
  lobby::LobbyFeatures::Open(lobby::kFEATURE::Diary);
}
