#pragma once
// The screens the lobby opens that other parts of the game provide (mail, quests, messages,
// cards, the diary, chapters, the shop, free charging, the daily reward, attendance, the event
// popup, the offerwall, sharing). Each part registers how its screen opens under its kind when
// it exists; the lobby's button of a kind shows only while an opener is registered, so nothing
// on screen is a dead button. A restart keeps the openers (they are code, not state).
#include <functional>

namespace lobby {

enum class kFEATURE {
  FreeCharging = 0,
  Mail,
  DailyReward,
  Quest,
  DLC,
  DM,
  Card,
  Diary,
  Shop,
  ShopItemTab,
  Attendance,
  EventPopup,
  Offerwall,
  Share,
  Count
};

class LobbyFeatures {
 public:
  using Opener = std::function<void()>;
  // An empty opener takes the kind back.
  static void Set(kFEATURE kind, Opener opener);
  static bool Has(kFEATURE kind);
  // Opens the screen of the kind; false when no screen is registered for it.
  static bool Open(kFEATURE kind);
  // Takes every opener back (tests).
  static void Clear();
};

}  // namespace lobby
