#pragma once
// The direct-message tables ("Scripts/DM/..."): the chat characters, the chain of chats per
// character, the reply options, the affection caps and the DM tutorial's pages. The chat
// scripts themselves are read by the chat engine.
#include <cstdint>
#include <string>
#include <vector>

#include "content/records/CommonData.h"
#include "frame/JsonBinding.h"

// "Scripts/DM/DM_CHARACTER"
struct DMCharacterData {
  int32_t CHAR_CODE = 0;
  std::string IMAGE_NAME;
  // Not yet available.
  bool LOCK = false;
};
TX_RECORD(DMCharacterData, CHAR_CODE, IMAGE_NAME, LOCK)

// "Scripts/DM/DM_STORY_SEQ": one chat. INDEX is its id and the text code of its title;
// GROUP.MAIN the character, GROUP.SUB the group required; HOUR:MINUTE the daily opening time;
// IF the affection an ending needs; PAY the ruby price of opening early.
struct DMStorySeqData {
  enum class kTYPE { Tutorial = 0, Normal = 1, Ending = 2 };
  TX_ENUM_NAMES_IN_CLASS(kTYPE, Tutorial, Normal, Ending)

  int32_t INDEX = 0;
  kTYPE TYPE = kTYPE::Tutorial;
  std::string STORY_NAME;
  GroupData GROUP;
  int32_t ORDER = 0;
  int32_t HOUR = 0;
  int32_t MINUTE = 0;
  int32_t IF = 0;
  std::vector<QtyData> REWARD;
  int32_t PAY = 0;
};
TX_RECORD(DMStorySeqData, INDEX, TYPE, STORY_NAME, GROUP, ORDER, HOUR, MINUTE, IF, REWARD, PAY)

// "Scripts/DM/DM_SELECT": a reply option of the choice list GROUP_CODE; it changes TARGET's
// affection by QTY (TARGET 0 = nobody); its label is the script line BUTTON_INDEX.
struct DMSelectData {
  int32_t SELECT_INDEX = 0;
  int32_t GROUP_CODE = 0;
  int32_t TARGET = 0;
  int32_t QTY = 0;
  int32_t BUTTON_INDEX = 0;
};
TX_RECORD(DMSelectData, SELECT_INDEX, GROUP_CODE, TARGET, QTY, BUTTON_INDEX)

// "Scripts/DM/DM_AFFECTION": INDEX is the character code.
struct DMAffectionData {
  int32_t INDEX = 0;
  int32_t MAX = 0;
};
TX_RECORD(DMAffectionData, INDEX, MAX)

// "Scripts/DM/DM_TUTORIAL", read when the tutorial opens.
struct DMTutorialData {
  int32_t INDEX = 0;
  std::string ILLUST;
  // Text code; 0 = none.
  int32_t SCRIPT = 0;
  ArrowData ARROW;
  bool EVENT = false;
};
TX_RECORD(DMTutorialData, INDEX, ILLUST, SCRIPT, ARROW, EVENT)
