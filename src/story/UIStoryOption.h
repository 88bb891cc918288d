#pragma once
// The options bar over a story: the auto-play button (off, fast, and after the first finished
// ending also twice as fast) and the talk log button. Neither shows in the prologue.
//
// Template nodes: "Auto" (button, OnTouchAuto) with "Auto/Icon" (sprite), "Log" (button,
// OnTouchLog).
#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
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
};
