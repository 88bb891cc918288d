#pragma once
// One mail of the mailbox: its title and message in the player's language and a mark while it
// is unread. Touching it opens the mail (marking it read on the server first). Pooled.
//
// Template nodes: "Title", "Desc" (labels), "New"; the node itself is a button (OnBtnSlot).
#include <cstddef>

#include "content/Constants.h"
#include "frame/TxObject.h"
#include "server/MAIL_DATA.h"

namespace ui {
class Label;
class Node;
}  // namespace ui

class UIMailSlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_MAIL_SLOT;
  // Kept for the layout's sake; titles and messages are shown whole (the label shrinks them).
  static constexpr size_t kSUB_STRING_LENGTH = 50;
  static constexpr float kSLOT_HEIGHT = 140;

  ui::Label* m_LabelOfTitle = nullptr;
  ui::Label* m_LabelOfDesc = nullptr;
  ui::Node* m_RootOfNew = nullptr;
  MAIL_DATA m_MailData;

  void Initialization() override;
  void UpdateUI(const MAIL_DATA& data);
  void OnBtnSlot();

 private:
  bool m_bBound = false;
};
