#pragma once
// The lobby tutorial shown once to a new player: pages read from "Scripts/TUTORIAL.json", shown
// in order, each a text in a box sized to it (plus kPADDING), an optional arrow, and optionally
// a control of the lobby that the page lifts above the tutorial. A lifted control is found by a
// hit test at the page's interface position; its button stops acting, and touching it turns
// the page. Without a target the Next button turns the page. Closing puts the control back,
// sets the local flag kLOCAL_DATA Tutorial and tells the lobby AttendanceCheck.
//
// Template nodes: "Block" (full-screen collider), "Box" (sliced sprite) with "Box/Text" (label),
// "Arrow" (sprite), "Next" (button, OnBtnNext).
#include <cstddef>
#include <vector>

#include "content/Constants.h"
#include "content/records/TUTORIAL_DATA.h"
#include "frame/TxLayer.h"
#include "platform/Geometry.h"

namespace ui {
class Label;
class Node;
class Panel;
class Button;
}  // namespace ui

class UITutorial : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_TUTORIAL;
  static constexpr const char* kFILE = "Scripts/TUTORIAL";
  static constexpr platform::Vec2 kPADDING{20, 20};
  enum class kNOTIFY { MoveToNext = 0 };

  ui::Node* m_RootOfBox = nullptr;
  ui::Label* m_LabelText = nullptr;
  ui::Node* m_RootOfArrow = nullptr;
  ui::Node* m_RootOfNext = nullptr;

  std::vector<TUTORIAL_DATA> m_ListOfData;
  size_t m_nStep = 0;
  // The control lifted by the page on show, with the panel that lifts it.
  ui::Node* m_LiftedNode = nullptr;
  ui::Panel* m_LiftedPanel = nullptr;
  ui::Button* m_LiftedButton = nullptr;
  int m_nLiftedDepth = 0;

  // Opens the tutorial at its first page (registering the screen when needed).
  static void Open();
  // The arrow's rotation for a direction.
  static float ArrowRotation(int direction);

  void Initialization() override;
  void Update(const platform::FrameTime& time) override;
  void Notify(int value) override;
  void ShowStep(size_t step);
  void OnBtnNext();
  void Close();
  ui::Node* LiftedNode() const { return m_LiftedNode; }

 private:
  void Lift(platform::Vec2 uiPosition);
  void PutBack();
};
