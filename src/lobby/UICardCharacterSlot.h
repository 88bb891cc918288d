#pragma once
// One portrait of the card list's character strip (pooled): the character's picture and the
// highlight of the chosen filter. A tap filters the list by the character.
//
// Template nodes: "Button" (OnTouchSlot) with "Button/Portrait" (sprite), "Button/Highlight".
#include <cstdint>

#include "content/Constants.h"
#include "content/records/CardData.h"
#include "frame/TxObject.h"

namespace ui {
class Node;
class Sprite;
}  // namespace ui

class UICardCharacterSlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_CARD_CHARACTER_SLOT;
  static constexpr const char* kATLAS = "Portrait";

  void Initialization() override;
  void UpdateUI(const CardCharacterData& data);
  void SetHighlight(bool on);
  bool IsHighlighted() const;
  void OnTouchSlot();
  int32_t CharCode() const { return m_Data.CHAR_CODE; }

 private:
  bool m_bBound = false;
  ui::Sprite* m_SpritePortrait = nullptr;
  ui::Node* m_RootOfHighlight = nullptr;
  CardCharacterData m_Data;
};
