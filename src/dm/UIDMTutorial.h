#pragma once
// The first visit's tutorial over the chat list: its pages ("Scripts/DM/DM_TUTORIAL") one
// after another, each with a picture, a text and a pointing arrow; a page with the event
// button moves on only through it. Opening it records the tutorial as done (with its reward);
// closing it starts the first tutorial chat.
//
// Template nodes: "Screen" (button OnTouchScreen), "Event" (button OnTouchEvent), "Text"
// (label), "Picture" (texture), "Arrow" (sprite).
#include <vector>

#include "content/Constants.h"
#include "content/records/DMData.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Node;
class Texture;
}  // namespace ui

class UIDMTutorial : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_DM_TUTORIAL;
  static constexpr const char* kTABLE = "Scripts/DM/DM_TUTORIAL";

  void Initialization() override;
  void DisposeObject() override;
  void OnTouchScreen();
  void OnTouchEvent();
  int Page() const { return m_Page; }
  int PageCount() const { return int(m_ListOfPage.size()); }

 private:
  void ShowPage(int page);
  void Next();

  ui::Node* m_RootOfEvent = nullptr;
  ui::Label* m_LabelText = nullptr;
  ui::Texture* m_TexturePicture = nullptr;
  ui::Node* m_RootOfArrow = nullptr;
  std::vector<DMTutorialData> m_ListOfPage;
  int m_Page = 0;
  bool m_bClosing = false;
};
