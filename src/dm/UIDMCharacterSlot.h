#pragma once
// One portrait of the chat list's character strip (pooled): the character, a lock mark and
// grey tint while it is not available, the new-chat badge and the highlight of the shown one.
//
// Template nodes: "Button" (OnTouchSlot) with "Button/Portrait" (sprite), "Button/Lock",
// "Button/Badge", "Button/Highlight".
#include <cstdint>

#include "content/Constants.h"
#include "content/records/DMData.h"
#include "frame/TxObject.h"

namespace ui {
class Node;
class Sprite;
}  // namespace ui

class UIDMCharacterSlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_DM_CHARACTER_SLOT;
  static constexpr const char* kATLAS = "Portrait";

  void Initialization() override;
  void UpdateUI(const DMCharacterData& data);
  void SetBadge(bool on);
  void SetHighlight(bool on);
  void OnTouchSlot();
  int32_t CharCode() const { return m_Data.CHAR_CODE; }
  bool IsLocked() const { return m_Data.LOCK; }
  bool HasBadge() const;

 private:
  bool m_bBound = false;
  ui::Sprite* m_SpritePortrait = nullptr;
  ui::Node* m_RootOfLock = nullptr;
  ui::Node* m_RootOfBadge = nullptr;
  ui::Node* m_RootOfHighlight = nullptr;
  DMCharacterData m_Data;
};
