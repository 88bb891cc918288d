#pragma once
// A short message that slides in, stays a moment and slides out: taken from its pool, shown
// once, and given back to the pool when its animation ends.
//
// Toasts shown while others are still up stack: each takes the next panel depth from the
// shared counter (110, 111, 112, ...) and sits one row further down, and the counter returns
// to 110 once every toast has ended. The template has a "Body" (the sliced background, sized
// to the text) with a "Text" label, and a "Show" animation whose last event is "EndCallback".
#include <string>

#include "frame/TxLayer.h"

namespace ui {
class Label;
class Node;
}  // namespace ui

namespace Tirvex {

class UIToast : public TxLayer {
 public:
  static constexpr int kDEFUALT_DEPTH = 110;
  // Shared by every toast: the depth the next one takes and how many are up.
  static inline int m_Depth = kDEFUALT_DEPTH;
  static inline int m_Count = 0;

  // --- bound to the template
  ui::Label* m_LabelText = nullptr;

  ~UIToast() override;

  // Takes a toast from its pool and shows the text (nothing when the pool has none).
  static void Toast(const std::string& text);
  static void Toast(int textCode);

  void Show(const std::string& text);
  // The bundle text of the code.
  void Show(int textCode);
  // The bundle text of the code followed by the code in brackets: "Text [600123]".
  void ShowError(int textCode);
  // The end of the animation: the toast goes back to its pool.
  void EndCallback() { DisposeObject(); }
  void DisposeObject() override;

  bool IsShowing() const { return m_bShowing; }

  // Layout of the stack, in UI units: the first toast's centre height and the row step.
  static constexpr float kFIRST_ROW_Y = -330;
  static constexpr float kROW_STEP = 104;

 private:
  void Bind();
  void Release();

  ui::Node* m_Body = nullptr;
  bool m_bBound = false;
  bool m_bShowing = false;
};

}  // namespace Tirvex
