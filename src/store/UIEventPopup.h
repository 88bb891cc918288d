#pragma once
// The event popup of the lobby and the shop, with its expiry texts.
#include "content/Constants.h"
#include "store/UIBaseEventPopup.h"

class UIEventPopup : public UIBaseEventPopup {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_EVENT_POPUP;
  static constexpr int kTEXT_DEFAULT_EXPIRE = 20002;
  static constexpr int kTEXT_OFFERWALL_EXPIRE = 20003;

  // Opens the popup with the events of the event table that run now (the lobby's use).
  static void OpenForLobby();
  static void Open(const std::vector<Ombrelune::EventData>& list, int64_t serverDT);

  void Initialization() override;

 protected:
  void Close() override;
};
