#pragma once
// One chat of the chat list (pooled): its title, its daily opening time, a lock mark while
// the chain has not reached it, and the revert-time button (open now for rubies) while it is
// closed and not bought.
//
// Template nodes: "Button" (OnTouchSlot) with "Button/Title", "Button/Time" (labels),
// "Button/Lock"; "Revert" (button OnTouchRevertTime) with "Revert/Price" (label).
#include <cstdint>
#include <string>

#include "content/Constants.h"
#include "content/records/DMData.h"
#include "frame/TxObject.h"

namespace ui {
class Label;
class Node;
}  // namespace ui

class UIDMSlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_DM_SLOT;
  // Bundle texts: the two halves of the day, the refusals of a tap.
  static constexpr int kTEXT_AM = 1000036;
  static constexpr int kTEXT_PM = 1000037;
  static constexpr int kTEXT_LOCKED = 1000034;
  static constexpr int kTEXT_CLOSED = 1000035;
  static constexpr int kTEXT_EARLIER_FIRST = 1000025;

  // "{0} {1}:{2}": the half of the day, the hour on a twelve-hour dial, the minute in two
  // digits.
  static std::string TimeLabel(int32_t hour, int32_t minute, const std::string& am,
                               const std::string& pm);

  void Initialization() override;
  void UpdateUI(const DMStorySeqData& data);
  // The lock and the revert-time button, from the record and the clock.
  void UpdateLock();
  void OnTouchSlot();
  void OnTouchRevertTime();

  const DMStorySeqData& Data() const { return m_Data; }
  bool IsLocked() const;
  bool IsRevertShown() const;
  std::string TimeText() const;
  std::string Title() const;

 private:
  bool m_bBound = false;
  ui::Label* m_LabelTitle = nullptr;
  ui::Label* m_LabelTime = nullptr;
  ui::Node* m_RootOfLock = nullptr;
  ui::Node* m_RootOfRevert = nullptr;
  ui::Label* m_LabelPrice = nullptr;
  DMStorySeqData m_Data;
  // The clock when the slot was filled.
  int64_t m_FilledAt = 0;
};
