#pragma once
// The player record, as last fetched from the backend ("onGetAllV2") and mirrored since by the
// success continuations of the server operations. It is never written to the device.
//
// Times are milliseconds since 1970-01-01 00:00 on the client clock's scale (the server's time
// moved onto the device's wall clock), 0 meaning never or not set; quantities are 32-bit.
//
// The field list below binds the record by field names. The fields whose JSON form is special
// (item maps, code-keyed objects, the DM and card parts) are not in it: DataManager takes
// their keys out of the JSON first and reads them by their own rules.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/records/CommonData.h"
#include "frame/JsonBinding.h"
#include "server/COUPON_DATA.h"
#include "server/MAIL_DATA.h"
#include "server/UserCardData.h"
#include "server/UserDMData.h"

// The hallway quest: its place (0 = none), when it ends, and until when the advertisement
// shortcut is blocked.
struct UserQuestData {
  int32_t INDEX = 0;
  int64_t EDDT = 0;
  int64_t AD_EDDT = 0;
};
TX_RECORD(UserQuestData, INDEX, EDDT, AD_EDDT)

// The daily-reward subscription: its product, the last day it covers, the last collection.
struct UserDailyRewardData {
  int32_t PID = 0;
  int64_t EDDT = 0;
  int64_t OBTAIN_DT = 0;
};
TX_RECORD(UserDailyRewardData, PID, EDDT, OBTAIN_DT)

// Interstitials shown and completed, rewarded advertisements shown and completed.
struct UserAdData {
  int32_t AD_VIEW_IS_COUNT = 0;
  int32_t AD_COMPLETE_IS_COUNT = 0;
  int32_t AD_VIEW_RV_COUNT = 0;
  int32_t AD_COMPLETE_RV_COUNT = 0;
};
TX_RECORD(UserAdData, AD_VIEW_IS_COUNT, AD_COMPLETE_IS_COUNT, AD_VIEW_RV_COUNT,
          AD_COMPLETE_RV_COUNT)

struct UserOfferwallData {
  int32_t OFFERWALL_COMPLETE_COUNT = 0;
};
TX_RECORD(UserOfferwallData, OFFERWALL_COMPLETE_COUNT)

struct GAME_DATA {
  // The record's stamp as the server issued it; sent back unchanged with every update.
  int64_t DT = 0;
  int64_t ACTIVE_DT = 0;
  int64_t GET_ALL_DT = 0;
  // Finished episodes and endings, in the order finished, without duplicates.
  std::vector<int32_t> ENDING_LIST;
  std::vector<int32_t> CRITICAL_LIST;
  // Cleared downloadable chapters ("DLC": an object keyed by index).
  std::vector<int32_t> DLC;
  // The last finished main episode; the next one is this + 1.
  int32_t LAST_EPISODE_INDEX = 0;
  bool IS_REVIEW = false;
  // Cumulative used quantities ("USED_ITEM") and owned quantities ("ITEM_LIST"), item maps.
  std::vector<Tirvex::ITEM_DATA> USED_ITEMS;
  std::vector<Tirvex::ITEM_DATA> ITEMS;
  // Random boxes already opened ("RND_BOX_LIST": an object keyed by code).
  std::vector<int32_t> RND_BOX_LIST;
  // Items already given, per character.
  std::map<int32_t, std::vector<int32_t>> GIFTS;
  int32_t EQUIP_CLOTHES_CODE = 0;
  int32_t EQUIP_ACC_CODE = 0;
  // The last attendance reward; 0 marks a new player.
  int64_t ATTENDANCE_DT = 0;
  int32_t LIMITED_AD_VIEW = 0;
  UserQuestData QUEST;
  std::string NICK;
  std::string PREV_NICK;
  std::vector<int32_t> SPINOFF;
  int32_t ROUND_OF_EPISODE = 0;
  // Code -> when it was shared.
  std::map<int32_t, int64_t> SHARED_CLOTHES;
  std::map<int32_t, int64_t> SHARED_INSTAGRAM_CLOTHES;
  std::map<int32_t, int64_t> SHARED_ILLU;
  std::map<int32_t, int64_t> SHARED_INSTAGRAM_ILLU;
  // Emptied after every read.
  std::vector<::USED_COUPON_DATA> USED_COUPON_DATA;
  int64_t TWITTER_FOLLOW = 0;
  int64_t FACEBOOK_LIKE = 0;
  std::vector<MAIL_DATA> MAIL;
  int32_t TRUE_ENDING = 0;
  int32_t COMPLETE_TRUE_ENDING = 0;
  int64_t REWARD_PUZZLE = 0;
  int64_t SHARED_PUZZLE = 0;
  int64_t SHARED_INSTAGRAM_PUZZLE = 0;
  // Always empty on this client.
  std::vector<std::string> CROSS_PROMOTION;
  // The purchase payload identifier; made by the client when the server has none.
  std::string PAYLOAD;
  int64_t SHOP_AD_DT = 0;
  int64_t HINT_AD_DT = 0;
  std::string ADID;
  std::string IDFA;
  std::string PUSH_TOKEN;
  UserDailyRewardData DAILY_REWARD;
  UserDMData DM;
  UserAdData AD;
  UserOfferwallData OFFERWALL;
  bool IS_DO_NOT_SELL = false;
  UserCardData CARD;
  bool IS_BAN = false;
};
TX_RECORD(GAME_DATA, DT, ACTIVE_DT, GET_ALL_DT, ENDING_LIST, CRITICAL_LIST, LAST_EPISODE_INDEX,
          IS_REVIEW, EQUIP_CLOTHES_CODE, EQUIP_ACC_CODE, ATTENDANCE_DT, LIMITED_AD_VIEW, QUEST,
          NICK, PREV_NICK, SPINOFF, ROUND_OF_EPISODE, USED_COUPON_DATA, TWITTER_FOLLOW,
          FACEBOOK_LIKE, TRUE_ENDING, COMPLETE_TRUE_ENDING, REWARD_PUZZLE, SHARED_PUZZLE,
          SHARED_INSTAGRAM_PUZZLE, CROSS_PROMOTION, PAYLOAD, SHOP_AD_DT, HINT_AD_DT, ADID, IDFA,
          PUSH_TOKEN, DAILY_REWARD, AD, OFFERWALL, IS_DO_NOT_SELL, IS_BAN)
