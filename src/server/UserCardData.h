#pragma once
// The card part of the player record. In the server's JSON the lists are objects keyed by
// anything (or arrays); they are read by the card merge of DataManager, never by field names.
#include <cstdint>
#include <vector>

#include "frame/JsonBinding.h"
#include "server/UserStoryData.h"

// An owned card. INDEX is the card's item code; ORDER the position of its next story; a newly
// granted card has LEVEL 1, EXP 0, ORDER 1 and IS_CHECK false.
struct UserCardInfoData {
  int32_t INDEX = 0;
  int32_t LEVEL = 0;
  int32_t EXP = 0;
  int32_t ORDER = 0;
  // The player has looked at the card.
  bool IS_CHECK = false;
};
TX_RECORD(UserCardInfoData, INDEX, LEVEL, EXP, ORDER, IS_CHECK)

struct UserCardData {
  std::vector<UserCardInfoData> CARD_INFO;
  // Cleared card stories.
  std::vector<UserStoryData> STORY;
  // When the card tutorial was finished; 0 = not yet.
  int64_t TUTORIAL = 0;
};
TX_RECORD(UserCardData, CARD_INFO, STORY, TUTORIAL)
