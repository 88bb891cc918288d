#pragma once
// One story of a card (pooled): its title coloured by its place against the card's order
// (the next story active, those passed grey, those ahead white), the level it needs and a lock
// while the card's level is below it. A tap on an open story plays it.
//
// Template nodes: "Button" (OnTouchSlot) with "Button/Title" and "Button/Level" (labels),
// "Button/Lock", "Button/Active".
#include <cstdint>

#include "content/Constants.h"
#include "content/records/CardData.h"
#include "frame/TxObject.h"
#include "platform/Geometry.h"

namespace ui {
class Label;
class Node;
}  // namespace ui

class UICardStorySlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_CARD_STORY_SLOT;
  static constexpr int kTEXT_LOCKED = 1100999;
  static constexpr int kTEXT_EARLIER_FIRST = 1101012;
  static constexpr platform::Color kACTIVE_COLOR{0.96f, 0.89f, 0.3f, 1};
  static constexpr platform::Color kPASSED_COLOR{0.53f, 0.54f, 0.62f, 1};
  static constexpr platform::Color kAHEAD_COLOR{1, 1, 1, 1};

  enum class kACTIVITY { Active, Passed, Ahead };
  // The story at `sub` of a card whose next story is `order`; lastCleared: the card's last
  // story is at `order` and cleared.
  static kACTIVITY Activity(int32_t order, int32_t sub, bool lastCleared);
  static platform::Color ActivityColor(kACTIVITY activity);

  void Initialization() override;
  void UpdateUI(const CardStorySeqData& data);
  // Lock and activity anew from the card.
  void Refresh();
  void OnTouchSlot();

  const CardStorySeqData& Data() const { return m_Data; }
  bool IsLocked() const { return m_bLocked; }
  kACTIVITY CurrentActivity() const { return m_Activity; }

 private:
  bool m_bBound = false;
  ui::Label* m_LabelTitle = nullptr;
  ui::Label* m_LabelLevel = nullptr;
  ui::Node* m_RootOfLock = nullptr;
  ui::Node* m_RootOfActive = nullptr;
  CardStorySeqData m_Data;
  bool m_bLocked = true;
  kACTIVITY m_Activity = kACTIVITY::Ahead;
};
