#pragma once
// The lobby banner table ("Scripts/LOBBY_BANNER").
#include <cstdint>
#include <string>

#include "frame/JsonBinding.h"

struct LobbyBannerData {
  enum class kTYPE { DLC = 1, DM = 2, Card = 3 };
  TX_ENUM_NAMES_IN_CLASS(kTYPE, DLC, DM, Card)

  kTYPE TYPE{};
  // The banner shown when no other applies.
  bool DEFAULT = false;
  // Seconds the banner stays (64-bit so that any stored value reads).
  int64_t TIME = 0;
  std::string IMAGE_NAME;
};
TX_RECORD(LobbyBannerData, TYPE, DEFAULT, TIME, IMAGE_NAME)
