#pragma once
// The talk log: every line spoken since the story started, newest at the bottom, in a
// scrolling list of pooled slots. The list itself is shared and outlives the screen: the talk
// box adds to it as lines play, and it is emptied when a story starts or is left.
//
// Template nodes: "Scroll" (the scroll view) with its content "Scroll/Content", "Close" (button
// "OnBtnClose", optional), "Background".
#include <cstdint>
#include <string>
#include <vector>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Node;
class ScrollView;
}  // namespace ui

class UITalkLogSlot;

namespace Tirvex {

// One logged line: the speaker's name code and the text as it was shown.
struct TALK_LOG_DATA {
  int32_t NAME_CODE = 0;
  std::string TALK;
};

}  // namespace Tirvex

class UITalkLog : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_INGAME_TALK_LOG;
  // The y of the newest slot; older ones stack above it.
  static constexpr float kSTART_Y = -400;

  // --- settings
  float kINTERVAL_HEIGHT = 20;
  // Share of the view that Page Up / Page Down scroll.
  float kPAGE_SHARE = 0.8f;

  // The shared list, oldest first.
  static inline std::vector<Tirvex::TALK_LOG_DATA> m_ListOfLog;
  static void AddLog(int32_t nameCode, const std::string& text);
  static void Clear();

  // --- bound to the template
  ui::ScrollView* m_ScrollView = nullptr;
  ui::Node* m_RootOfContent = nullptr;
  // --- state
  std::vector<UITalkLogSlot*> m_ListOfSlot;
  // Slots are placed one frame after they are filled, once their labels have measured.
  bool m_bPendingLayout = false;

  void Initialization() override;
  void Update(const platform::FrameTime& time) override;
  // Fills one slot per logged line, newest first.
  void UpdateUI();
  // Places the slots bottom-up and resets the scroll view.
  void UpdateLayout();
  void OnEscapeEvent() override;
  void OnBtnClose();
  // Returns the slots to their pool.
  void DisposeObject() override;
};
