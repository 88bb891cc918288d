#pragma once
// The event table ("Scripts/EVENT"): timed events shown as popups and banners, and the shop
// sales that swap a product's normal row for a sale row while they run.
#include <cstdint>
#include <string>
#include <vector>

#include "content/records/LanguageBoolData.h"
#include "frame/JsonBinding.h"

namespace Ombrelune {

// What touching the event does; VALUE is a store product number (InApp), an offerwall name
// (Offerwall) or a link (OpenUrl).
struct EventActionData {
  enum class kTYPE {
    None = 0,
    InApp = 1,
    Offerwall = 2,
    OpenUrl = 3,
    Quest = 4,
    DM = 5,
    Card = 6,
    Shop = 7,
  };
  TX_ENUM_NAMES_IN_CLASS(kTYPE, None, InApp, Offerwall, OpenUrl, Quest, DM, Card, Shop)

  kTYPE TYPE = kTYPE::None;
  std::string VALUE;
};
TX_RECORD(EventActionData, TYPE, VALUE)

// A sale of a Shop event: the normal row INDEX and the sale row SALE_INDEX. Both are read
// through a fixed map of row codes (DefaultIndex, SaleIndex); a code the map does not name
// reads as itself.
struct EventShopData {
  int32_t INDEX = 0;
  int32_t SALE_INDEX = 0;

  int32_t DefaultIndex() const { return MapIndex(INDEX); }
  int32_t SaleIndex() const { return MapIndex(SALE_INDEX); }
  static int32_t MapIndex(int32_t code);
};
TX_RECORD(EventShopData, INDEX, SALE_INDEX)

// A picture of an event popup.
struct EventImageData {
  int32_t WIDTH = 0;
  int32_t HEIGHT = 0;
  std::string IMAGE_PATH;
};
TX_RECORD(EventImageData, WIDTH, HEIGHT, IMAGE_PATH)

struct EventData {
  // Start and end, milliseconds on the client clock (both 0 = always on). The bounds of
  // Offerwall events are UTC instants instead.
  int64_t STDT = 0;
  int64_t EDDT = 0;
  std::string PLATFORM;
  int32_t TITLE_INDEX = 0;
  std::string BUNDLE_NAME;
  std::string IMAGE_NAME;
  int32_t CONTENT_INDEX = 0;
  int32_t DESC_INDEX = 0;
  EventActionData ACTION;
  bool TIMER = false;
  LanguageBoolData LANGUAGE;
  std::vector<EventShopData> SHOP;

  // Whether the event runs at `now` (client clock): always when both bounds are 0, else when
  // STDT <= now <= EDDT. The bounds of an Offerwall event are first moved from UTC onto the
  // device's wall clock (the record is not changed).
  bool IsValidTime(int64_t now) const;
  // The first sale whose SaleIndex is `code`, or null.
  const EventShopData* TryGetShopData(int32_t code) const;
  // True exactly when no sale of this event has SaleIndex `code`.
  bool IsShopData(int32_t code) const { return TryGetShopData(code) == nullptr; }
};
TX_RECORD(EventData, STDT, EDDT, PLATFORM, TITLE_INDEX, BUNDLE_NAME, IMAGE_NAME, CONTENT_INDEX,
          DESC_INDEX, ACTION, TIMER, LANGUAGE, SHOP)

}  // namespace Ombrelune
