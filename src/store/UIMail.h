#pragma once
// The mailbox: the player's mails, newest first, each as a slot (UIMailSlot), or a line saying
// there is none. Opening it first asks the server to drop the mails whose window has ended;
// the list shows once that is done. Mails whose window has not begun stay out of sight.
//
// Template nodes: "Frame" (the popup, hidden until the list is ready), "Frame/Scroll" (scroll
// view) with its content, "Frame/Empty", "Frame/Close" (button OnBtnClose).
#include <vector>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Node;
class ScrollView;
}  // namespace ui
class UIMailSlot;

class UIMail : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_MAIL;
  enum class kNOTIFY { Refresh = 0 };

  ui::Node* m_RootOfPopup = nullptr;
  ui::ScrollView* m_ScrollView = nullptr;
  ui::Node* m_RootOfEmpty = nullptr;
  ui::Node* m_Grid = nullptr;
  std::vector<UIMailSlot*> m_List;

  // Opens the mailbox over the lobby.
  static void Open();

  void Initialization() override;
  void DisposeObject() override;
  void Notify(int value) override;
  void OnEscapeEvent() override;
  void UpdateUI();

 private:
  void ReturnSlots();
  bool m_bClosing = false;
};
