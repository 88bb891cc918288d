#pragma once
// The card list's first-visit tutorial: its pages ("Scripts/Card/CARD_TUTORIAL") one after
// another, each with a picture, a text and a pointing arrow; a page with the event button
// moves on only through it, and a page with a reward grants its cards through it (the list
// then shows them). It closes after its last page.
//
// Template nodes: "Screen" (button OnTouchScreen), "Event" (button OnTouchEvent), "Text"
// (label), "Picture" (texture), "Arrow" (sprite).
#include <vector>

#include "content/Constants.h"
#include "content/records/CardData.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Node;
class Texture;
}  // namespace ui

class UICardTutorial : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_CARD_TUTORIAL;
  static constexpr const char* kTABLE = "Scripts/Card/CARD_TUTORIAL";
  static constexpr int kTEXT_REWARD = 1101013;

  void Initialization() override;
  void OnTouchScreen();
  void OnTouchEvent();
  int Page() const { return m_Page; }
  int PageCount() const { return int(m_ListOfPage.size()); }
  bool HasEventButton() const;

 private:
  void ShowPage(int page);
  void Next();

  ui::Node* m_RootOfEvent = nullptr;
  ui::Label* m_LabelText = nullptr;
  ui::Texture* m_TexturePicture = nullptr;
  ui::Node* m_RootOfArrow = nullptr;
  std::vector<CardTutorialData> m_ListOfPage;
  int m_Page = 0;
  bool m_bClosing = false;
};
