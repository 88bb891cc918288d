#pragma once
// The enumerations shared across the game. Their numbers are data (tables, the player record,
// server payloads, preference keys), so every member carries its number explicitly, and every
// enumeration declares its member names (frame/EnumName.h) for the places that read or write
// names: scene tags, bundle names, log kinds, sound clips, preference keys.
//
// Enumerations owned by one record or screen are nested in it instead (ItemTableData::kTYPE,
// UIShop::kNOTIFY, ...).
#include <string>

#include "frame/EnumName.h"
#include "frame/LocalDataKeys.h"

// The five characters with preference degrees and endings; iterated in this order wherever
// every character is meant. The codes double as the item codes of the preference degrees.
enum class kCHAR_CODE {
  CHAR_101 = 101,
  CHAR_102 = 102,
  CHAR_103 = 103,
  CHAR_104 = 104,
  CHAR_105 = 105
};
TX_ENUM_NAMES(kCHAR_CODE, CHAR_101, CHAR_102, CHAR_103, CHAR_104, CHAR_105)
inline constexpr kCHAR_CODE kALL_CHAR_CODES[] = {kCHAR_CODE::CHAR_101, kCHAR_CODE::CHAR_102,
                                                 kCHAR_CODE::CHAR_103, kCHAR_CODE::CHAR_104,
                                                 kCHAR_CODE::CHAR_105};

enum class kITEM_TYPE { Puzzle = 9 };
TX_ENUM_NAMES(kITEM_TYPE, Puzzle)

enum class kLANGUAGE { English = 0, ChineseSimplified = 1, ChineseTraditional = 2 };
TX_ENUM_NAMES(kLANGUAGE, English, ChineseSimplified, ChineseTraditional)

enum class kPAY_WAY { Cash = 1, Ruby = 2, Twitter = 3, Facebook = 4 };
TX_ENUM_NAMES(kPAY_WAY, Cash, Ruby, Twitter, Facebook)

// "Packacge" is the stored spelling.
enum class kSHOP_TAB { None = 0, Packacge = 1, Cash = 2, Wardrobe = 3, DailyReward = 4, DLC = 5 };
TX_ENUM_NAMES(kSHOP_TAB, None, Packacge, Cash, Wardrobe, DailyReward, DLC)

enum class kSHOP_TYPE { Etc = 0, Dlc = 1, Card = 2 };
TX_ENUM_NAMES(kSHOP_TYPE, Etc, Dlc, Card)

enum class kMAIL_TYPE { Base = 0, InApp = 1, Puzzle = 2, Coupon = 3, Unpaid = 4 };
TX_ENUM_NAMES(kMAIL_TYPE, Base, InApp, Puzzle, Coupon, Unpaid)

enum class kSHARE_TYPE { Twitter = 0, Instagram = 1 };
TX_ENUM_NAMES(kSHARE_TYPE, Twitter, Instagram)

enum class kLOGIN_TYPE { None = 0, Guest = 1, Google = 2, Facebook = 3, Twitter = 4, Apple = 5 };
TX_ENUM_NAMES(kLOGIN_TYPE, None, Guest, Google, Facebook, Twitter, Apple)

enum class kAD {
  Banner = 0,
  Interstitial = 1,
  QuestReduction = 2,
  QuestChange = 3,
  FreeHint = 4,
  FreeObject = 5,
  GetRuby = 6,
};
TX_ENUM_NAMES(kAD, Banner, Interstitial, QuestReduction, QuestChange, FreeHint, FreeObject, GetRuby)

// 2 is not used.
enum class kACTION { None = 0, LobbyArrive = 1, StoreOpen = 3 };
TX_ENUM_NAMES(kACTION, None, LobbyArrive, StoreOpen)

// Preference keys of integer flags and streaks (declared with the preferences).
using Tirvex::kLOCAL_DATA;

enum class kLOCAL_PUSH_ID { Hallway = 1000 };
TX_ENUM_NAMES(kLOCAL_PUSH_ID, Hallway)

// Effect clips; the member name is the clip name.
enum class kSOUND_EFFECT {
  Touch_01 = 0,
  Touch_02 = 1,
  GetItem = 2,
  Caution = 3,
  Hint = 4,
  Purchase = 5,
  PurchaseRuby = 6,
  ChoiceConfirm = 7,
  ChoiceSuccess = 8,
  ChoiceFail = 9,
  EnterEpisode = 10,
};
TX_ENUM_NAMES(kSOUND_EFFECT, Touch_01, Touch_02, GetItem, Caution, Hint, Purchase, PurchaseRuby,
              ChoiceConfirm, ChoiceSuccess, ChoiceFail, EnterEpisode)

// Scene tags; the tag text is the member name.
enum class kTAG {
  UIRoot = 0,
  MainCamera = 1,
  AudioSourceForBGM = 2,
  AudioSourceForEffect = 3,
  InputTouchObject = 4,
  Initialization = 5,
};
TX_ENUM_NAMES(kTAG, UIRoot, MainCamera, AudioSourceForBGM, AudioSourceForEffect, InputTouchObject,
              Initialization)

// Content bundles; a bundle's name is the member's name in lower case ("scripts", "dlc").
enum class kBUNDLE_NAME {
  Scripts = 0,
  Atlas = 1,
  Shop = 2,
  Sound = 3,
  Textures = 4,
  Event = 5,
  DLC = 6
};
TX_ENUM_NAMES(kBUNDLE_NAME, Scripts, Atlas, Shop, Sound, Textures, Event, DLC)

// Kinds of the log entry of an item change; the member name is sent as the entry's "NAME"
// (the spellings are the server's).
enum class kLOG {
  ObtainAdsReward = 0,
  ObtainItem = 1,
  ObtainAttendance = 2,
  ObtainOfferwalTapjoy = 3,
  ObtainOfferwalIronSource = 4,
  ObtainDailyReward = 5,
  ObtainStoryReward = 6,
  ObtainStoryAdsReward = 7,
  ObtainMail = 8,
  SpendItem = 9,
  BuySpinOff = 10,
  BuyObjectOrSelect = 11,
  BuyPurchase = 12,
  BuyPurchaseInApp = 13,
  BuyDLC = 14,
  BuyCloths = 15,
  QuestChange = 16,
  QuestReduction = 17,
  QuestComplete = 18,
  SendGift = 19,
  ExchangePuzzle = 20,
  ObtainDMEndingReward = 21,
  ObtainDMTutorialReward = 22,
  BuyDM = 23,
  ObtainCardTutorialReward = 24,
  ObtainCardStoryReward = 25,
  BanUser = 26,
  ObtainOfferwalPomble = 27,
};
TX_ENUM_NAMES(kLOG, ObtainAdsReward, ObtainItem, ObtainAttendance, ObtainOfferwalTapjoy,
              ObtainOfferwalIronSource, ObtainDailyReward, ObtainStoryReward, ObtainStoryAdsReward,
              ObtainMail, SpendItem, BuySpinOff, BuyObjectOrSelect, BuyPurchase, BuyPurchaseInApp,
              BuyDLC, BuyCloths, QuestChange, QuestReduction, QuestComplete, SendGift,
              ExchangePuzzle, ObtainDMEndingReward, ObtainDMTutorialReward, BuyDM,
              ObtainCardTutorialReward, ObtainCardStoryReward, BanUser, ObtainOfferwalPomble)

// The name of a bundle as the bundle manager knows it: the member's name in lower case.
inline std::string BundleName(kBUNDLE_NAME bundle) {
  std::string name(Tirvex::EnumToName(bundle));
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}
