/*
 * Holds compile-time values only, with no state and no methods, so no object is needed and a
 * changed value takes effect once the files using it are rebuilt. The numbers belong to separate
 * spaces: kEVENT_PUZZLE, kPROL_INDEX and kIVALUE_FIRST_ATTENDANCE are all 1 and still cannot stand
 * in for each other. Table keys and template paths refer to data outside the code, so the compiler
 * cannot notice when one of them no longer matches.
 */
#pragma once
// The named constants of the game, fixed at build time: the client's version, markers, story
// indices, text codes, the keys of the value table ("Scripts/VALUE") and the paths of the
// screen templates ("Prefabs/UI/" + folder + "/" + template name).
//
// The value-table keys name the tunable numbers of each feature; what a value means is up to
// the feature that reads it (TableManager::GetValue answers 0 for a key the table lacks).
#include "content/VersionCode.h"

// The paths are plain character pointers. Comparing two of them with == compares addresses, not
// text, so make one a std::string first.
class Constants {
 public:
  // --- build and markers
  // The client's own version number, compared with the server's version fields.
  static constexpr int kVERSION_CODE = OMBRELUNE_VERSION_CODE;
  // No index or code.
  static constexpr int kNONE = -1;

  // --- story and collections
  static constexpr int kEVENT_PUZZLE = 1;
  // Character endings needed for the true ending.
  static constexpr int kTRUE_ENDING_CONDITION = 3;
  // Ends with a slash, so a picture's name is appended directly. It does not include the
  // BundleTargetDirectory prefix that entry names inside a bundle carry.
  static constexpr const char* kBUNDLE_TEXTURE_ILLUSTRATION = "Textures/Illustration/";
  static constexpr int kPROL_INDEX = 1;
  // The episode, and its line, at which the player types a nickname.
  static constexpr int kNICK_INPUT_DIRECTION_INDEX = 2;
  static constexpr int kNICK_INPUT_SCRIPT_INDEX = 66;
  // Speaker code that shows the player's nickname.
  static constexpr int kREPLACE_USER_NICK = 18;
  // The character whose ending illustration the diary and sharing treat apart.
  static constexpr int kCHAR_INDEX_JG = 3;

  // --- text codes of the shared buttons
  static constexpr int kTEXT_CONFIRM = 600001;
  // A code to look up, not the words themselves, so the label can follow the player's language.
  static constexpr int kTEXT_CANCEL = 600002;

  // --- keys of the value table
  static constexpr int kIVALUE_FIRST_ATTENDANCE = 1;
  // These numbers are keys, not amounts: 2 here selects an entry of the table, and the tuned value
  // is whatever that entry holds. Each key in this list is used once; giving two names the same
  // number would make two features read one value.
  static constexpr int kIVALUE_DEFAULT_ATTENDANCE = 2;
  static constexpr int kIVALUE_FIRST_AD_ATTENDANCE = 3;
  static constexpr int kIVALUE_AD_ATTENDANCE = 4;
  // The keys are grouped in loose tens with gaps between the groups. This group runs from 10 to
  // 13.
  static constexpr int kIVALUE_ADS_REWARD_RUBY = 10;
  static constexpr int kIVALUE_DAILY_ADS_COUNT = 11;
  static constexpr int kIVALUE_START_INTERSTITIAL_AD = 12;
  static constexpr int kIVALUE_RATE_INTERSTITIAL_AD = 13;
  // The quest keys run from 20 to 26, and 24 has no name here. Check the table before giving that
  // number to a new key.
  static constexpr int kIVALUE_QUEST_LEAD_SEC = 20;
  static constexpr int kIVALUE_QUEST_REDUCTION_SEC_FOR_RUBY = 21;
  static constexpr int kIVALUE_QUEST_REDUCTION_PRICE = 22;
  // Separate from key 21, so the reduction for an ad and the one for ruby can be tuned
  // independently.
  static constexpr int kIVALUE_QUEST_REDUCTION_SEC_FOR_AD = 23;
  static constexpr int kIVALUE_QUEST_CHANGE_PRICE = 25;
  static constexpr int kIVALUE_QUEST_CHANGE_AD_VIEW_DELAY = 26;
  static constexpr int kIVALUE_SHARED_CLOTHES_REWARD = 30;
  static constexpr int kIVALUE_SHARED_ILLU_REWARD = 31;
  // Stands with the other shared rewards by topic, though its number, 44, follows the puzzle keys
  // 42 and 43 below. Look through the whole list, not just the neighbours, before choosing a free
  // number.
  static constexpr int kIVALUE_SHARED_PUZZLE_REWARD = 44;
  static constexpr int kIVALUE_PATROL_APPEAL = 40;
  static constexpr int kIVALUE_PRECAUTION_APPEAL = 41;
  static constexpr int kIVALUE_PUZZLE_NEED_QTY = 42;
  static constexpr int kIVALUE_PUZZLE_CHANGE_REWARD = 43;
  // From here on, most groups have a single key at a round number: 50, 60, 70 and 90. Only the
  // eighties hold two, 80 and 81.
  static constexpr int kIVALUE_AD_DELAY = 50;
  static constexpr int kIVALUE_EPISODE_REWARD = 60;
  static constexpr int kIVALUE_DM_TUTORIAL_REWARD = 70;
  static constexpr int kIVALUE_DM_ACTIVE_TIME = 80;
  static constexpr int kIVALUE_CARD_REWARD_RUBY = 81;
  static constexpr int kIVALUE_STORY_AUTO_2X_SPEED = 90;

  // --- screen templates, by folder
  // (no folder)
  static constexpr const char* kPREFAB_UI_NETWORK_PROGRESS = "Prefabs/UI/UINetworkProgress";
  // Like the network progress screen, this template lies directly under "Prefabs/UI/", so its path
  // has one part fewer than those in folders.
  static constexpr const char* kPREFAB_UI_TUTORIAL = "Prefabs/UI/UITutorial";
  // Logo
  static constexpr const char* kPREFAB_UI_LOGO = "Prefabs/UI/Logo/UILogo";
  // Title
  static constexpr const char* kPREFAB_UI_TITLE = "Prefabs/UI/Title/UITitle";
  // ValidClient
  static constexpr const char* kPREFAB_UI_VALID_CLIENT = "Prefabs/UI/ValidClient/UIValidClient";
  // GuestLoginPopup
  static constexpr const char* kPREFAB_UI_GUEST_LOGIN_POPUP =
      "Prefabs/UI/GuestLoginPopup/UIGuestLoginPopup";
  // Share
  static constexpr const char* kPREFAB_UI_SHARE_POPUP = "Prefabs/UI/Share/UISharePopup";
  // BG
  static constexpr const char* kPREFAB_UI_BACKGROUND = "Prefabs/UI/BG/UIBackground";
  // Character
  static constexpr const char* kPREFAB_UI_CHARACTER = "Prefabs/UI/Character/UICharacter";
  // Popup
  static constexpr const char* kPREFAB_UI_POPUP = "Prefabs/UI/Popup/UIPopup";
  // Pushed by ReadyToStart() in every round, along with the general popup, before the title
  // screen.
  static constexpr const char* kPREFAB_UI_SUB_TITLE_POPUP = "Prefabs/UI/Popup/UISubTitlePopup";
  static constexpr const char* kPREFAB_UI_MEMORY_POPUP = "Prefabs/UI/Popup/UIMemoryPopup";
  static constexpr const char* kPREFAB_UI_COSTUME_POPUP = "Prefabs/UI/Popup/UICostumePopup";
  static constexpr const char* kPREFAB_UI_ATTENDANCE_POPUP = "Prefabs/UI/Popup/UIAttendancePopup";
  static constexpr const char* kPREFAB_UI_UPPER_BODY_POPUP = "Prefabs/UI/Popup/UIUpperBodyPopup";
  static constexpr const char* kPREFAB_UI_DAILY_REWARD_POPUP =
      "Prefabs/UI/Popup/UIDailyRewardPopup";
  static constexpr const char* kPREFAB_UI_EVENT_POPUP = "Prefabs/UI/Popup/UIEventPopup";
  // The constant says CHANGE while the template is called UIViewChance. The string is what finds
  // the template, so search the data by that name.
  static constexpr const char* kPREFAB_UI_VIEW_CHANGE_POPUP = "Prefabs/UI/Popup/UIViewChance";
  static constexpr const char* kPREFAB_UI_PRIVACY_POPUP = "Prefabs/UI/Popup/UIPrivacyPopup";
  // The popup is in the Popup folder, but its slot template, kPREFAB_UI_AGE_SLOT, is under Common.
  // The free charging popup and its slot are split the same way.
  static constexpr const char* kPREFAB_UI_AGE_POPUP = "Prefabs/UI/Popup/UIAgePopup";
  static constexpr const char* kPREFAB_UI_FREE_CHARGING_POPUP =
      "Prefabs/UI/Popup/UIFreeChargingPopup";
  // Config
  static constexpr const char* kPREFAB_UI_CONFIG = "Prefabs/UI/Config/UIConfig";
  // The folder is Config, which the constant's name does not show. The same holds for the account
  // restore screen below.
  static constexpr const char* kPREFAB_UI_LANGUAGE = "Prefabs/UI/Config/UILanguage";
  static constexpr const char* kPREFAB_UI_RESTORE_ACCOUNT = "Prefabs/UI/Config/UIRestoreAccount";
  // Notice
  static constexpr const char* kPREFAB_UI_NOTICE = "Prefabs/UI/Notice/UINotice";
  // Start-up uses this path to fill a pool of UINoticeSlot objects rather than to push a screen.
  // The last part of the path is also the class name bound in RegisterGameScreens().
  static constexpr const char* kPREFAB_UI_NOTICE_SLOT = "Prefabs/UI/Notice/UINoticeSlot";
  // InGame
  static constexpr const char* kPREFAB_UI_STORY_OPTION = "Prefabs/UI/InGame/UIStoryOption";
  // INGAME in the name stands for the folder only; the template itself is plain UITalkBox. Other
  // constants of this folder, such as the story option, leave the word out.
  static constexpr const char* kPREFAB_UI_INGAME_TALK_BOX = "Prefabs/UI/InGame/UITalkBox";
  static constexpr const char* kPREFAB_UI_INGAME_TALK_LOG = "Prefabs/UI/InGame/UITalkLog";
  static constexpr const char* kPREFAB_UI_INGAME_ENTRY_EFFECT = "Prefabs/UI/InGame/UIEntryEffect";
  // The constant and the template spell the word differently. Code must use the constant as
  // written here, while the path follows the template.
  static constexpr const char* kPREFAB_UI_CIRITICAL_SITUATION =
      "Prefabs/UI/InGame/UICriticalSituation";
  static constexpr const char* kPREFAB_UI_SCREEN_EFFECT = "Prefabs/UI/InGame/UIScreenEffect";
  // ANI is short only in the constant; the template's name has the word Animation in full.
  static constexpr const char* kPREFAB_UI_ANI_EFFECT = "Prefabs/UI/InGame/UIAnimationEffect";
  static constexpr const char* kPREFAB_UI_INGAME_DISTRACTOR = "Prefabs/UI/InGame/UIDistractor";
  static constexpr const char* kPREFAB_UI_INPUT_NICKNAME = "Prefabs/UI/InGame/UIInputNickName";
  static constexpr const char* kPREFAB_UI_DISTRACTOR_SLOT = "Prefabs/UI/InGame/UIDistractorSlot";
  static constexpr const char* kPREFAB_UI_TALK_LOG_SLOT = "Prefabs/UI/InGame/UITalkLogSlot";
  // Lobby
  static constexpr const char* kPREFAB_UI_LOBBY = "Prefabs/UI/Lobby/UILobby";
  // Here the template keeps Lobby in its name, whereas the wardrobe and the monologue below have
  // it only in the constant and the folder.
  static constexpr const char* kPREFAB_UI_LOBBY_CHARACTER = "Prefabs/UI/Lobby/UILobbyCharacter";
  static constexpr const char* kPREFAB_UI_LOBBY_WARDROBE = "Prefabs/UI/Lobby/UIWardrobe";
  static constexpr const char* kPREFAB_UI_LOBBY_MONOLOGUE = "Prefabs/UI/Lobby/UIMonologue";
  static constexpr const char* kPREFAB_UI_WARDROBE_SLOT = "Prefabs/UI/Lobby/UIWardrobeSlot";
  // Hallway
  static constexpr const char* kPREFAB_UI_HALL_WAY = "Prefabs/UI/Hallway/UIHallWay";
  // Spelling varies within this group: the folder is Hallway, the main screen UIHallWay, and the
  // reward and change screens use Hallway again. Copy the paths exactly instead of building them
  // from a pattern.
  static constexpr const char* kPREFAB_UI_GIFT_LIST = "Prefabs/UI/Hallway/UIGiftList";
  static constexpr const char* kPREFAB_UI_PREFERENCE_DEGREE_EFFECT =
      "Prefabs/UI/Hallway/UIPreferenceDegreeEffect";
  static constexpr const char* kPREFAB_UI_HALL_WAY_REWARD = "Prefabs/UI/Hallway/UIHallwayReward";
  static constexpr const char* kPREFAB_UI_HALL_WAY_CHANGE = "Prefabs/UI/Hallway/UIHallwayChange";
  static constexpr const char* kPREFAB_UI_QUEST_PROGRESS = "Prefabs/UI/Hallway/UIQuestProgress";
  // The template's name ends in Slot although the constant's does not. The next constant,
  // kPREFAB_UI_QUEST_REWARD, is a different template with a similar name.
  static constexpr const char* kPREFAB_UI_QUEST_REWARD_ITEM =
      "Prefabs/UI/Hallway/UIQuestRewardItemSlot";
  static constexpr const char* kPREFAB_UI_QUEST_REWARD = "Prefabs/UI/Hallway/UIQuestReward";
  static constexpr const char* kPREFAB_UI_GIFT = "Prefabs/UI/Hallway/UIGift";
  // Shop
  static constexpr const char* kPREFAB_UI_SHOP = "Prefabs/UI/Shop/UIShop";
  static constexpr const char* kPREFAB_UI_SHOP_SLOT = "Prefabs/UI/Shop/UIShopSlot";
  // Common
  static constexpr const char* kPREFAB_UI_ASSET = "Prefabs/UI/Common/UIAsset";
  static constexpr const char* kPREFAB_UI_FADE = "Prefabs/UI/Common/UIFade";
  static constexpr const char* kPREFAB_UI_CUSTOM_BANNER = "Prefabs/UI/Common/UICustomBanner";
  // Used twice during start-up, once in Start() and once in ReadyToStart(), each time to create a
  // pool of one toast.
  static constexpr const char* kPREFAB_UI_TOAST = "Prefabs/UI/Common/UIToast";
  static constexpr const char* kPREFAB_UI_ASSET_DIRECTION = "Prefabs/UI/Common/UIAssetDirection";
  // Pooled as well: the touch handler set in ReadyToStart() pops one of these effects for a touch
  // and plays it at that position.
  static constexpr const char* kPREFAB_UI_TOUCH_EFFECT = "Prefabs/UI/Common/UITouchEffect";
  static constexpr const char* kPREFAB_UI_AGE_SLOT = "Prefabs/UI/Common/UIAgeSlot";
  static constexpr const char* kPREFAB_UI_FREE_CHARGING_SLOT =
      "Prefabs/UI/Common/UIFreeChargingSlot";
  // Diary
  static constexpr const char* kPREFAB_UI_DIARY = "Prefabs/UI/Diary/UIDiary";
  static constexpr const char* kPREFAB_UI_DIARY_ILLUST = "Prefabs/UI/Diary/UIDiaryIllust";
  // DLC
  static constexpr const char* kPREFAB_UI_DLC = "Prefabs/UI/DLC/UIDLC";
  static constexpr const char* kPREFAB_UI_DLC_TAB = "Prefabs/UI/DLC/UIDLCTab";
  // DM
  static constexpr const char* kPREFAB_UI_DM_LIST = "Prefabs/UI/DM/UIDMList";
  static constexpr const char* kPREFAB_UI_DM_CHARACTER_SLOT = "Prefabs/UI/DM/UIDMCharacterSlot";
  static constexpr const char* kPREFAB_UI_DM_SLOT = "Prefabs/UI/DM/UIDMSlot";
  static constexpr const char* kPREFAB_UI_DM_REVERT_TIME_POPUP =
      "Prefabs/UI/DM/UIDMRevertTimePopup";
  static constexpr const char* kPREFAB_UI_DM_CHAT_ROOM = "Prefabs/UI/DM/UIDMChatRoom";
  static constexpr const char* kPREFAB_UI_DM_CHAT_SLOT = "Prefabs/UI/DM/UIDMChatSlot";
  static constexpr const char* kPREFAB_UI_DM_SELECT_SLOT = "Prefabs/UI/DM/UIDMSelectSlot";
  static constexpr const char* kPREFAB_UI_DM_AFFECTION = "Prefabs/UI/DM/UIDMAffection";
  static constexpr const char* kPREFAB_UI_DM_TUTORIAL = "Prefabs/UI/DM/UIDMTutorial";
  // Mail
  static constexpr const char* kPREFAB_UI_MAIL = "Prefabs/UI/Mail/UIMail";
  static constexpr const char* kPREFAB_UI_MAIL_POPUP = "Prefabs/UI/Mail/UIMailPopup";
  static constexpr const char* kPREFAB_UI_MAIL_SELECT = "Prefabs/UI/Mail/UIMailSelect";
  // Filed under Mail although its name mentions only items, so moving the Mail folder would affect
  // this path too.
  static constexpr const char* kPREFAB_UI_ITEM_SLOT = "Prefabs/UI/Mail/UIItemSlot";
  static constexpr const char* kPREFAB_UI_MAIL_SLOT = "Prefabs/UI/Mail/UIMailSlot";
  // Ending
  static constexpr const char* kPREFAB_UI_ENDING_SELECTOR = "Prefabs/UI/Ending/UIEndingSelector";
  static constexpr const char* kPREFAB_UI_FINISHED_ENDING = "Prefabs/UI/Ending/UIFinishedEnding";
  // Card
  static constexpr const char* kPREFAB_UI_CARD_LIST = "Prefabs/UI/Card/UICardList";
  static constexpr const char* kPREFAB_UI_CARD_CHARACTER_SLOT =
      "Prefabs/UI/Card/UICardCharacterSlot";
  static constexpr const char* kPREFAB_UI_CARD_SLOT = "Prefabs/UI/Card/UICardSlot";
  static constexpr const char* kPREFAB_UI_CARD_INFO = "Prefabs/UI/Card/UICardInfo";
  static constexpr const char* kPREFAB_UI_CARD_STORY_SLOT = "Prefabs/UI/Card/UICardStorySlot";
  // The Card templates with Slot in their names keep it in the constant as well, unlike
  // kPREFAB_UI_QUEST_REWARD_ITEM.
  static constexpr const char* kPREFAB_UI_CARD_MATERIAL_SLOT = "Prefabs/UI/Card/UICardMaterialSlot";
  static constexpr const char* kPREFAB_UI_CARD_TUTORIAL = "Prefabs/UI/Card/UICardTutorial";
  static constexpr const char* kPREFAB_UI_CARD_ILLUST = "Prefabs/UI/Card/UICardIllust";
};
