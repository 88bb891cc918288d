#pragma once
// The card tables ("Scripts/Card/..."): the characters of the card list, the cards with their
// level curve, the material sets, the card stories and the card tutorial's pages.
#include <cstdint>
#include <string>
#include <vector>

#include "content/records/CommonData.h"
#include "frame/JsonBinding.h"

// "Scripts/Card/CARD_CHARACTER"
struct CardCharacterData {
  int32_t CHAR_CODE = 0;
  std::string IMAGE_NAME;
};
TX_RECORD(CardCharacterData, CHAR_CODE, IMAGE_NAME)

// "Scripts/Card/CARD_INFO". EXP[i].QTY is the experience needed to leave level i + 1;
// MATERIAL[i].INDEX the material set used at level i + 1.
struct CardInfoData {
  // "RAREITY" is the stored spelling.
  enum class kRAREITY { SSR = 1, SR = 2, R = 3, N = 4 };
  TX_ENUM_NAMES_IN_CLASS(kRAREITY, SSR, SR, R, N)

  int32_t ITEM_CODE = 0;
  int32_t CHARACTER = 0;
  kRAREITY RAREITY{};
  // The level cap.
  int32_t MAX = 0;
  std::vector<QtyData> EXP;
  std::vector<QtyData> MATERIAL;
};
TX_RECORD(CardInfoData, ITEM_CODE, CHARACTER, RAREITY, MAX, EXP, MATERIAL)

// "Scripts/Card/CARD_MATERIAL"
struct CardMaterialData {
  int32_t INDEX = 0;
  std::vector<ItemQtyData> MATERIAL;
};
TX_RECORD(CardMaterialData, INDEX, MATERIAL)

// "Scripts/Card/CARD_STORY_SEQ": GROUP.MAIN is the card's item code, GROUP.SUB the story's place
// in the card's chain, IF the card level required.
struct CardStorySeqData {
  int32_t INDEX = 0;
  std::string STORY_NAME;
  std::string SCRIPT_NAME;
  GroupData GROUP;
  int32_t IF = 0;
};
TX_RECORD(CardStorySeqData, INDEX, STORY_NAME, SCRIPT_NAME, GROUP, IF)

// "Scripts/Card/CARD_TUTORIAL", read when the tutorial opens.
struct CardTutorialData {
  int32_t INDEX = 0;
  std::string ILLUST;
  // Text code; 0 = none.
  int32_t SCRIPT = 0;
  ArrowData ARROW;
  bool EVENT = false;
  std::vector<QtyData> REWARD;
};
TX_RECORD(CardTutorialData, INDEX, ILLUST, SCRIPT, ARROW, EVENT, REWARD)
