/*
 * Shows whether one puzzle piece is owned, taking its item code from the node name once and
 * reading the count afresh whenever asked.
 */
#include "lobby/UIDiaryPuzzlePiece.h"

#include <charconv>

#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"

void UIDiaryPuzzlePiece::Initialization() {
  if (m_bBound) return;
  m_bBound = true;
  const std::string& name = GetNode()->Name();
  // The whole name must be a positive number: "12a" stops early and is reported. Without leading
  // digits, or on overflow, the code stays 0 and the piece counts as missing.
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), m_ItemCode);
  if (error != std::errc() || end != name.data() + name.size() || m_ItemCode <= 0)
    ReportBindFailure("puzzle piece " + name + " (its name is its item code)");
  m_Sprite = GetNode()->GetComponent<ui::Sprite>();
  if (!m_Sprite) ReportBindFailure("puzzle piece " + name + " (sprite)");
  if (m_Sprite) m_Sprite->Set(kATLAS, "ITEM_" + name);
}

void UIDiaryPuzzlePiece::Refresh() {
  Initialization();
  if (m_Sprite) m_Sprite->color = Owned() ? platform::Color{} : kMISSING_TINT;
}

int32_t UIDiaryPuzzlePiece::Count() const {
  return m_ItemCode > 0 ? DataManager::Instance().GetItemCount(m_ItemCode) : 0;
}
