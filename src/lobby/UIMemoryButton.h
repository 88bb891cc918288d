#pragma once
// One of the two memory buttons of the memory popup. Memory 1 of a character opens with that
// character's ending, memory 2 with every character's ending; a memory the memory table does
// not enable cannot be had at all. An open memory shows the ticket it costs, or the open mark
// once it is owned; a locked one shows the lock and says why when touched.
//
// Template nodes: the node itself (sprite, button OnBtnMemory), "Icon" (sprite), "Label".
#include <cstdint>
#include <functional>
#include <string>

#include "frame/TxObject.h"

namespace ui {
class Sprite;
class Label;
}  // namespace ui

class UIMemoryButton : public Tirvex::TxObject {
 public:
  enum class kSTATE { Disabled, Locked, Open, Owned };
  static constexpr int kTEXT_LOCKED_1 = 600083;
  static constexpr int kTEXT_LOCKED_2 = 600084;
  static constexpr int kTEXT_NOT_AVAILABLE = 910007;
  static constexpr int32_t kTICKET = 4000;

  ui::Sprite* m_Sprite = nullptr;
  ui::Sprite* m_SpriteIcon = nullptr;
  int32_t m_CharCode = 0;
  int m_nMemory = 1;
  kSTATE m_State = kSTATE::Disabled;
  std::function<void()> m_Action;

  // The state of memory `memory` (1 or 2) of a character for the player's record.
  static kSTATE StateOf(int32_t charCode, int memory);
  // The lock text of a memory (name = the character's name).
  static std::string LockText(int32_t charCode, int memory);

  void Initialization() override;
  void UpdateUI(int32_t charCode, int memory, std::function<void()> action);
  void OnBtnMemory();
};
