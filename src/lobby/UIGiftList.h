#pragma once
// The gift shelf inside the memory popup: one cell (UIGift) per gift the player holds, in
// item-table order, in a row that scrolls sideways, and a line saying the shelf is empty. When
// the last gift of a kind goes its cell leaves and the cells after it move left by one cell.
//
// Template nodes: "View" (horizontal scroll view) with "View/Cells" (where the cells go),
// "Empty" (label).
#include <cstdint>
#include <vector>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Node;
}
class UIGift;

class UIGiftList : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_GIFT_LIST;
  static constexpr float kCELL_WIDTH = 120;
  enum class kNOTIFY { RefreshList = 0 };

  ui::Node* m_RootOfCells = nullptr;
  ui::Node* m_RootOfEmpty = nullptr;
  std::vector<UIGift*> m_ListCell;
  int32_t m_CharCode = 0;

  void Initialization() override;
  void DisposeObject() override;
  void Notify(int value) override;
  // Fills the shelf for a character.
  void UpdateUI(int32_t charCode);
  // A cell whose count reached 0 leaves; the following cells move left.
  void RemoveCell(UIGift* cell);
  void Close();
  float CellX(size_t position) const;

 private:
  void ReturnCells();
};
