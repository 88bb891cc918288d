#pragma once
// The free-charging popup: one slot per offerwall, in the order of kOFFERWALL_TYPE. The
// cross-promotion offerwall (Pomble) is listed only while it is initialized, which this build
// never is (its service is not part of it), so the popup lists the offerwall. Touching the
// offerwall's slot sends the button event ShopOfferTapjoy and opens the offerwall; what it pays
// is claimed as rubies (NetworkManager::ShowTapjoy). Opened by the lobby and the shop; the
// back key closes it.
//
// Template nodes: "Frame/List" (where the slots go, top to bottom), "Close" and "Background"
// (OnTouchClose).
#include <cstdint>
#include <memory>
#include <vector>

#include "content/Constants.h"
#include "frame/TxLayer.h"

class UIFreeChargingSlot;

class UIFreeChargingPopup : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_FREE_CHARGING_POPUP;
  enum class kOFFERWALL_TYPE { TAPJOY = 1, Pomble = 2 };
  static constexpr float kSLOT_STEP = 300;

  ui::Node* m_Grid = nullptr;
  std::vector<UIFreeChargingSlot*> m_ListOfFreeChargingSlot;

  static void Open();
  // Makes the slot pool (when the lobby loads).
  static void CreatePool();

  void Initialization() override;
  void DisposeObject() override;
  void OnEscapeEvent() override;
  void UpdateUI();
  void OnTouchSlot(int32_t type);

 private:
  void ReturnSlots();
  std::shared_ptr<UIFreeChargingPopup*> m_Self = std::make_shared<UIFreeChargingPopup*>(this);
};
