/*
 * Draws one chapter on a pooled tab and passes its taps to whoever set m_TouchCallback. UpdateUI
 * binds on first use, stores the record and leaves the tab unselected; the owner then switches it
 * with SetSelected.
 */
#include "lobby/UIDLCTab.h"

#include "delivery/SpriteManager.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"

void UIDLCTab::Initialization() {
  // UpdateUI calls this on each reuse; the nodes and the handler are bound once.
  if (m_bBound) return;
  m_bBound = true;
  auto sprite = [this](const char* path) -> ui::Sprite* {
    ui::Node* n = GetNode()->Find(path);
    return n ? n->GetComponent<ui::Sprite>() : nullptr;
  };
  m_SpriteOn = sprite("On");
  m_SpriteOff = sprite("Off");
  m_SpriteType = sprite("Type");
  if (!m_SpriteOn || !m_SpriteOff || !m_SpriteType) {
    ReportBindFailure("a chapter tab needs the sprites On, Off and Type");
    return;
  }
  BindHandler("OnBtnTab", [this] { OnBtnTab(); });
}

void UIDLCTab::UpdateUI(const DLCTableData& data) {
  Initialization();
  if (BindFailed()) return;
  m_Data = data;
  auto& sprites = Tirvex::SpriteManager::Instance();
  sprites.UpdateDLCTab(m_SpriteOn, m_SpriteOff, static_cast<int32_t>(data.TYPE), data.CHARACTER);
  sprites.UpdateDLCType(m_SpriteType, static_cast<int32_t>(data.TYPE));
  SetSelected(false);
}

void UIDLCTab::SetSelected(bool selected) {
  if (BindFailed()) return;
  m_SpriteOn->GetNode()->SetActive(selected);
  m_SpriteOff->GetNode()->SetActive(!selected);
  m_SpriteType->GetNode()->position = {selected ? kTYPE_X_SELECTED : kTYPE_X, kTYPE_Y};
}

void UIDLCTab::OnBtnTab() {
  // Calling an empty std::function would throw, so a tab without a callback ignores taps.
  if (m_TouchCallback) m_TouchCallback(this);
}
