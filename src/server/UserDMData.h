#pragma once
// The direct-message part of the player record. A character without an entry counts as
// affection 0, group 1, order 1.
//
// In the server's JSON the lists are objects keyed by anything (or arrays); they are read by
// the DM merge of DataManager, never by field names.
#include <cstdint>
#include <vector>

#include "frame/JsonBinding.h"
#include "server/UserStoryData.h"

// A reply the player chose in a chat.
struct UserDMSelectData {
  int32_t SELECT_INDEX = 0;
  int64_t DT = 0;
};
TX_RECORD(UserDMSelectData, SELECT_INDEX, DT)

// A chat opened early for rubies.
struct UserDMPurchaseData {
  int32_t INDEX = 0;
  int64_t DT = 0;
};
TX_RECORD(UserDMPurchaseData, INDEX, DT)

struct UserDMCharacterData {
  int32_t CHAR_CODE = 0;
  // Affection.
  int32_t QTY = 0;
  // The group reached, and the position of the next chat in the character's chain.
  int32_t GROUP = 1;
  int32_t ORDER = 1;
  std::vector<UserDMSelectData> SELECT;
};
TX_RECORD(UserDMCharacterData, CHAR_CODE, QTY, GROUP, ORDER, SELECT)

struct UserDMData {
  // When the DM tutorial was finished; 0 = not yet.
  int64_t TUTORIAL = 0;
  std::vector<UserDMCharacterData> CHARACTER;
  std::vector<UserDMPurchaseData> PURCHASE;
  // Cleared ending chats.
  std::vector<UserStoryData> STORY;
};
TX_RECORD(UserDMData, TUTORIAL, CHARACTER, PURCHASE, STORY)
