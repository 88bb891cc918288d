#pragma once
// One piece of the diary's picture puzzle, bound to its item code by its node's name (the
// page's layout): full colour while owned, tinted while missing.
//
// Template: a node named by the piece's item code with a sprite.
#include <cstdint>

#include "frame/TxObject.h"
#include "platform/Geometry.h"

namespace ui {
class Sprite;
}

class UIDiaryPuzzlePiece : public Tirvex::TxObject {
 public:
  static constexpr const char* kATLAS = "Puzzle";
  static constexpr platform::Color kMISSING_TINT{0.25f, 0.22f, 0.3f, 0.55f};

  // Owned with one; duplicates are the count past the first.
  static bool IsOwned(int32_t count) { return count >= 1; }
  static int32_t Duplicates(int32_t count) { return count >= 2 ? count - 1 : 0; }

  void Initialization() override;
  void Refresh();
  int32_t ItemCode() const { return m_ItemCode; }
  int32_t Count() const;
  bool Owned() const { return IsOwned(Count()); }

 private:
  bool m_bBound = false;
  ui::Sprite* m_Sprite = nullptr;
  int32_t m_ItemCode = 0;
};
