#pragma once
// The story files: the catalogue of stories, the direction and script lines of one story, and
// the two choice tables (choices and critical situations).
#include <cstdint>
#include <string>

#include "frame/JsonBinding.h"

namespace Tirvex {

// The kinds of story; the numbers are the catalogue's EP_TYPE.
enum class kEPISODE_TYPE {
  None = -1,
  Prologue = 0,
  Episode = 1,
  Critical = 2,
  Patrol = 3,
  NightWatch = 4,
  Ending = 5,
  Memory_01 = 6,
  Memory_02 = 7,
  Gift = 8,
  TrueEnding = 9,
  DLC = 10,
  Card = 11,
};
TX_ENUM_NAMES(kEPISODE_TYPE, None, Prologue, Episode, Critical, Patrol, NightWatch, Ending,
              Memory_01, Memory_02, Gift, TrueEnding, DLC, Card)

// One row of the catalogue ("Scripts/DIRECTION_SEQ").
struct DIRECTION_SEQ_DATA {
  int32_t INDEX = 0;
  int32_t EPISODE_NO = 0;
  // 1 for rows of the main line.
  int32_t MAIN = 0;
  std::string DIRECTION_FILE;
  std::string SCRIPT_FILE;
  int32_t CHAR_CODE = 0;
  int32_t EP_TYPE = 0;
  // Ending rows: the preference degree the ending needs.
  int32_t ENDING_VALUE = 0;
};
TX_RECORD(DIRECTION_SEQ_DATA, INDEX, EPISODE_NO, MAIN, DIRECTION_FILE, SCRIPT_FILE, CHAR_CODE,
          EP_TYPE, ENDING_VALUE)

// Who stands on stage during a line.
struct CHARACTER_DATA {
  int32_t CHA_CODE = 0;
  int32_t CHA_BODY = 0;
  int32_t CHA_FACE = 0;
  int32_t CHA_MARK = 0;
};
TX_RECORD(CHARACTER_DATA, CHA_CODE, CHA_BODY, CHA_FACE, CHA_MARK)

// One direction line of a story.
struct EPISODE_DATA : CHARACTER_DATA {
  int32_t INDEX = 0;
  int32_t SELECT_CRITICAL_TYPE = 0;
  int32_t SELECT_TYPE = 0;
  // Branch tag: 0 = a common line.
  int32_t SCRIPT_TYPE = 0;
  int32_t SCREEN_EFFECT = 0;
  std::string ANI_EFFECT;
  int32_t STANDING_EFFECT = 0;
  // Seconds; only whether it reaches a whole millisecond matters.
  float VIB = 0;
  // "1" stops the music; empty keeps it.
  std::string BGM;
  std::string SOUND;
  // Empty or "0" keeps the current picture.
  std::string BG;
  int32_t NAME_CODE = 0;
  int32_t REWARD = 0;
};
TX_RECORD(EPISODE_DATA, CHA_CODE, CHA_BODY, CHA_FACE, CHA_MARK, INDEX, SELECT_CRITICAL_TYPE,
          SELECT_TYPE, SCRIPT_TYPE, SCREEN_EFFECT, ANI_EFFECT, STANDING_EFFECT, VIB, BGM, SOUND, BG,
          NAME_CODE, REWARD)

// The spoken text of one direction line, in one language.
struct SCRIPT_DATA {
  int32_t INDEX = 0;
  std::string SCRIPT;
};
TX_RECORD(SCRIPT_DATA, INDEX, SCRIPT)

// One row of a choice ("Scripts/SELECT"): INDEX 0 is the choice's head row; otherwise the line
// where this option's branch starts.
struct SELECT_DATA {
  int32_t INDEX = 0;
  int32_t SELECT_CODE = 0;
  int32_t VALUE = 0;
  int32_t PRICE = 0;
  // 0 = every character.
  int32_t TARGET = 0;
  int32_t INDEX_BUTTON = 0;
  bool ADVERTISEMENT = false;
  // Seconds of a time attack; 0 = none.
  int32_t TIME = 0;
};
TX_RECORD(SELECT_DATA, INDEX, SELECT_CODE, VALUE, PRICE, TARGET, INDEX_BUTTON, ADVERTISEMENT, TIME)

// One critical situation ("Scripts/SELECT_CRITICAL").
struct SELECT_CRITICAL_DATA {
  int32_t CRITICAL_CODE = 0;
  // The costume the situation asks for.
  int32_t ITEM_CODE = 0;
  int32_t SUCCESS_INDEX = 0;
  int32_t FAIL_INDEX = 0;
};
TX_RECORD(SELECT_CRITICAL_DATA, CRITICAL_CODE, ITEM_CODE, SUCCESS_INDEX, FAIL_INDEX)

}  // namespace Tirvex
