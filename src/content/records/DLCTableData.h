#pragma once
// The downloadable chapter table ("Scripts/DLC").
#include <cstdint>
#include <string>

#include "content/records/LanguageBoolData.h"
#include "frame/JsonBinding.h"

struct DLCTableData {
  enum class kTYPE { Halloween = 1, Christmas = 2 };
  TX_ENUM_NAMES_IN_CLASS(kTYPE, Halloween, Christmas)

  // Display order.
  int32_t SORT = 0;
  kTYPE TYPE{};
  // The character code.
  int32_t CHARACTER = 0;
  // Text codes of the title (also the chapter's picture key) and the synopsis.
  int32_t STRING_TITLE = 0;
  int32_t STRING_SYNOPSIS = 0;
  // The store product id; its number is also the item code that marks ownership.
  std::string PID;
  // Opening time, milliseconds on the client clock.
  int64_t OPEN_DT = 0;
  // The story files.
  std::string DIRECTION_FILE;
  std::string SCRIPT_FILE;
  LanguageBoolData LANGUAGE;
};
TX_RECORD(DLCTableData, SORT, TYPE, CHARACTER, STRING_TITLE, STRING_SYNOPSIS, PID, OPEN_DT,
          DIRECTION_FILE, SCRIPT_FILE, LANGUAGE)
