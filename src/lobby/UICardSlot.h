#pragma once
// One owned card in the card list (pooled): its small picture, title, level and the "new" mark
// while the player has not opened it. A tap marks it as seen (once) and opens the card.
//
// Template nodes: "Button" (OnTouchSlot) with "Button/Picture" (texture), "Button/Title" and
// "Button/Level" (labels), "Button/New".
#include <cstdint>

#include "content/Constants.h"
#include "frame/TxObject.h"

namespace ui {
class Label;
class Node;
class Texture;
}  // namespace ui

class UICardSlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_CARD_SLOT;
  static constexpr const char* kCARD_IMAGE_PATH = "Textures/Card/{0}_s.png";

  void Initialization() override;
  void UpdateUI(int32_t cardCode);
  // Level and "new" mark anew from the record.
  void Refresh();
  void OnTouchSlot();
  int32_t CardCode() const { return m_CardCode; }
  bool IsNew() const;
  // The list's sort key of the slot (smaller first).
  int32_t m_SortKey = 0;

 private:
  bool m_bBound = false;
  ui::Texture* m_TexturePicture = nullptr;
  ui::Label* m_LabelTitle = nullptr;
  ui::Label* m_LabelLevel = nullptr;
  ui::Node* m_RootOfNew = nullptr;
  int32_t m_CardCode = 0;
};
