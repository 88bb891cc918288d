#pragma once
// The reading settings, opened from the settings screen ("Reading and keys"): the story's text
// size (small, normal, large; the talk box, the choices and the log take it from their next
// line on), full screen on or off, reading aloud on or off, and the reference of the desktop
// reader's keys.
//
// Template "Prefabs/UI/Config/UIReaderSettings": "Frame/TextSize/Small|Normal|Large" and
// "Frame/Fullscreen/On|Off", "Frame/ReadAloud/On|Off" (buttons whose sprite shows the chosen
// one), "Frame/Close".
#include "frame/TxLayer.h"

namespace ui {
class Node;
}

class UIReaderSettings : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = "Prefabs/UI/Config/UIReaderSettings";

  static void RegisterTemplateClasses();
  static void Open();

  void Initialization() override;
  void OnEscapeEvent() override;

  void OnTouchTextSize(int size);
  void OnTouchFullscreen(bool on);
  void OnTouchReadAloud(bool on);
  void UpdateUI();

  ui::Node* m_RootOfSizes[3] = {};
  ui::Node* m_RootOfFullscreenOn = nullptr;
  ui::Node* m_RootOfFullscreenOff = nullptr;
  ui::Node* m_RootOfReadAloudOn = nullptr;
  ui::Node* m_RootOfReadAloudOff = nullptr;
};
