#pragma once
// Per-language switches of a content row: whether the row is offered in that language. The
// members are the language names in upper case, in this order.
#include "frame/JsonBinding.h"

struct LanguageBoolData {
  bool KOREAN = false;
  bool ENGLISH = false;
  bool JAPANESE = false;
  bool CHINESETRADITIONAL = false;
  bool CHINESESIMPLIFIED = false;
  bool SPANISH = false;
  bool RUSSIAN = false;
  bool GERMAN = false;
  bool FRENCH = false;
};
TX_RECORD(LanguageBoolData, KOREAN, ENGLISH, JAPANESE, CHINESETRADITIONAL, CHINESESIMPLIFIED,
          SPANISH, RUSSIAN, GERMAN, FRENCH)
