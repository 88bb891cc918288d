#pragma once
// The options bar over a story: the auto-play button (off, fast, and after the first finished
// ending also twice as fast) and the talk log button. Neither shows in the prologue. The icon
// shows the mode that runs; the caption under it names what a tap does next.
//
// Template nodes: "Auto" (button, OnTouchAuto) with "Auto/Icon" (sprite) and "Auto/Caption"
// (label), "Log" (button, OnTouchLog).
#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Node;
class Sprite;
}  // namespace ui

class UIStoryOption : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_STORY_OPTION;
  enum class kNOTIFY { UpdateAutoStatus = 0 };

  ui::Node* m_RootOfAuto = nullptr;
  ui::Node* m_RootOfLog = nullptr;
  ui::Sprite* m_SpriteAuto = nullptr;
  ui::Label* m_LabelAutoAction = nullptr;

  // The captions of the auto button's next step: start, twice as fast, stop.
  static constexpr int kTEXT_AUTO_START = 612001;
  static constexpr int kTEXT_AUTO_FASTER = 612002;
  static constexpr int kTEXT_AUTO_STOP = 612003;

  static void RegisterTemplateClasses();
  static void Register();

  void Initialization() override;
  void Show() override;
  void UpdateUI();
  void Notify(int value) override;
  void OnTouchAuto();
  void OnTouchLog();
  // The auto-play mode after `current` for a player with `roundOfEpisode` endings behind.
  static int NextAuto(int current, int roundOfEpisode);
  static const char* IconOf(int autoMode);
  // The caption's text code for a tap that switches to `nextMode`.
  static int ActionTextOf(int nextMode);
};
