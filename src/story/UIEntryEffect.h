#pragma once
// The title card at the start of every story: one part per kind of story (prologue, episode
// with its number, critical episode, patrol, night watch, ending, memory, chapter and card
// with their titles). Its animation ends by calling EndAnimation; kDESTROY_DELAY later the card
// closes itself, which starts the story's first line. While it plays it covers the screen, so
// taps neither advance the story nor give it up.
//
// Template nodes: "Blocker" (full-screen touch area), "Card" (animated, clip "Enter" with the
// event "END_ANIMATION"), and under it the parts "Prologue", "Episode" (with label "Number"),
// "Critical", "Patrol", "NightWatch", "Ending", "Memory", "DLC" and "Card" (with label "Title").
#include <cstdint>
#include <string>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Node;
}  // namespace ui

class UIEntryEffect : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_INGAME_ENTRY_EFFECT;

  // --- settings
  float kDESTROY_DELAY = 0.5f;

  // --- bound to the template
  ui::Node* m_RootOfPrologue = nullptr;
  ui::Node* m_RootOfEpisode = nullptr;
  ui::Node* m_RootOfCritical = nullptr;
  ui::Node* m_RootOfPatrol = nullptr;
  ui::Node* m_RootOfNightWatch = nullptr;
  ui::Node* m_RootOfEnding = nullptr;
  ui::Node* m_RootOfMemory = nullptr;
  ui::Node* m_RootOfDLC = nullptr;
  ui::Node* m_RootOfCard = nullptr;
  ui::Label* m_LabelEpisodeNo = nullptr;
  ui::Label* m_LabelDLCTitle = nullptr;
  ui::Label* m_LabelCardTitle = nullptr;

  // --- state: seconds left before closing; negative while the animation runs.
  float m_RemainTime = -1;

  void Initialization() override;
  void Update(const platform::FrameTime& time) override;
  void UpdateDLCTitle(int32_t stringIndex);
  void UpdateCardTitle(int32_t stringIndex);
  // The card's animation has ended: close after kDESTROY_DELAY.
  void EndAnimation();
  // Closing tells the engine to begin and gives the back key its give-up question again.
  void DisposeObject() override;

 private:
  void ShowPart();
  bool m_bClosing = false;
};
