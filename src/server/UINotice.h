#pragma once
// The operators' notices, shown over the title after sign-in: a scrolling column of pictures
// in ORDER_BY_ASC order, each optionally linking to a web page. Only notices for this platform
// (PLATFORM empty or "AOS") whose period (STDT..EDDT, 0 = open) holds now are shown; with none
// the screen closes at once (in its next frame). Closing it (the close button or the back key)
// tells the title ExitNotice, and the game goes on.
//
// Template "Prefabs/UI/Notice/UINotice": "Frame/Scroll" (a scroll view whose content holds the
// slots) and the button "OnTouchClose".
#include <cstdint>
#include <vector>

#include "frame/TxLayer.h"
#include "server/SERVER_DATA.h"

namespace ui {
class Node;
class ScrollView;
}  // namespace ui

class UINoticeSlot;

class UINotice : public Tirvex::TxLayer {
 public:
  enum class kNOTIFY : int { UpdateHeight = 0, UpdateIsTouchBanner = 1 };

  ui::ScrollView* m_Scrollview = nullptr;
  std::vector<UINoticeSlot*> m_ListSlot;
  bool m_IsTouchBanner = false;

  void Initialization() override;
  void DisposeObject() override;
  void Notify(int value) override;
  void OnEscapeEvent() override;
  void Update(const platform::FrameTime& time) override;

  void UpdateUI(std::vector<NoticeData> list, int64_t now);
  static bool IsValid(const NoticeData& notice, int64_t now);
  // Stacks the slots top-down by their picture heights.
  void UpdateSlotHeight();

 private:
  ui::Node* m_Content = nullptr;
  bool m_bCloseRequested = false;
  bool m_bClosing = false;
};
