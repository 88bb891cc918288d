#pragma once
// One offerwall of the free-charging popup: its title (text 600110, a space and the type
// number), its character, and the event badge while an offerwall event of its kind runs.
// Slots are pooled; touching one tells the popup.
//
// Template nodes: "Title" (label), "Character" (sprite), "Event" (the badge); the node itself
// is a button (OnBtn) with a collider.
#include <cstdint>
#include <functional>

#include "content/Constants.h"
#include "frame/TxObject.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

class UIFreeChargingSlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_FREE_CHARGING_SLOT;
  static constexpr int kTEXT_TITLE = 600110;

  ui::Label* m_LabelOfTitle = nullptr;
  ui::Sprite* m_SpriteOfCharacter = nullptr;
  ui::Node* m_RootOfEvent = nullptr;
  int32_t m_Type = 0;  // UIFreeChargingPopup::kOFFERWALL_TYPE
  std::function<void(int32_t type)> m_TouchCallback;

  void Initialization() override;
  void UpdateUI(int32_t type);
  void OnBtn();

 private:
  bool m_bBound = false;
};
