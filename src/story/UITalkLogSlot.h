#pragma once
// One line of the talk log. Characters' lines sit on the left (icon, name, text), the
// player's own lines on the right, and narration on the right without icon or name.
//
// Template nodes: "Icon" (sprite), "Name" and "Text" (labels), "Touch" (the touch area).
#include <cstdint>

#include "content/Constants.h"
#include "frame/TxObject.h"
#include "platform/Geometry.h"

namespace ui {
class Label;
class Node;
class Sprite;
}  // namespace ui

namespace Tirvex {
struct TALK_LOG_DATA;
}

class UITalkLogSlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_TALK_LOG_SLOT;
  // Speaker codes shown on the right: the new student and the player.
  static constexpr int32_t kCODE_STUDENT = 12;
  static constexpr int32_t kCODE_PLAYER = 18;

  // --- settings (UI points, relative to the slot's base line)
  platform::Vec2 m_vLeftFacePos{-310, 0};
  platform::Vec2 m_vLeftTextPos{-270, -20};
  platform::Vec2 m_vLeftNamePos{-23, -40};
  platform::Vec2 m_vRightFacePos{310, 0};
  platform::Vec2 m_vRightTextPos{260, -20};
  platform::Vec2 m_vRightNamePos{23, -40};
  platform::Vec2 m_vRightMonologueTextPos{300, -20};
  platform::Color kDEFAULT_COLOR{1.0f, 0.97f, 0.93f, 1};
  platform::Color kMONOLOGUE_COLOR{0.79f, 0.72f, 0.88f, 1};
  float kINTERVAL_HEIGHT = 20;
  // Half the reference width, and the room a name keeps from the screen's side edges.
  float kHALF_SCREEN_WIDTH = 360;
  float kEDGE_MARGIN = 12;

  // --- bound to the template
  ui::Sprite* m_SpriteIcon = nullptr;
  ui::Label* m_LabelName = nullptr;
  ui::Label* m_LabelText = nullptr;
  ui::Node* m_RootOfTouch = nullptr;
  // The text's size in the template, before the reader's text size.
  float m_fTextFontSize = 0;

  void Initialization() override;
  void UpdateUI(const Tirvex::TALK_LOG_DATA& data);
  // The content (the text, or the portrait with its name when taller) plus the interval: the
  // room the slot takes in the list.
  float Height() const;
  float ContentHeight() const;
  // Lays the labels out at their anchors (after the text has been measured).
  void UpdateLayout();

  int32_t NameCode() const { return m_nNameCode; }

 private:
  bool m_bBound = false;
  int32_t m_nNameCode = 0;
};
