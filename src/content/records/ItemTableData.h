#pragma once
// The item table ("Scripts/ITEM"): one row per item code.
//
// Well-known codes the client itself uses: 2000-2006 gifts, 3000 hint, 4000 ticket, 5001 ruby
// (the paid currency), 6000 advertisement removal, 9110 random puzzle box, 9111 random gift
// box, 9112 selectable gift box; 101-105 are the preference degrees of the five characters.
// An item's name is bundle text ITEM_CODE, its description bundle text ITEM_CODE * 100 + 2.
#include <cstdint>

#include "frame/JsonBinding.h"

// What a gift does: the gift episode it plays (0 = none), the character that accepts it (0 =
// anyone) and the preference degree it gives.
struct GiftItemData {
  int32_t STORY_INDEX = 0;
  int32_t TARGET = 0;
  int32_t QTY = 0;
};
TX_RECORD(GiftItemData, STORY_INDEX, TARGET, QTY)

struct ItemTableData {
  enum class kTYPE {
    Gift = 1,
    Puzzle = 9,
    RandomPuzzleBox = 10,
    RandomGiftBox = 11,
    SelectGiftBox = 12,
    DMIllust = 13,
    Card = 14,
  };
  TX_ENUM_NAMES_IN_CLASS(kTYPE, Gift, Puzzle, RandomPuzzleBox, RandomGiftBox, SelectGiftBox,
                         DMIllust, Card)

  int32_t ITEM_CODE = 0;
  kTYPE TYPE{};
  // The player may own more than one.
  bool DUPLICATE = false;
  GiftItemData GIFT_ITEM;
};
TX_RECORD(ItemTableData, ITEM_CODE, TYPE, DUPLICATE, GIFT_ITEM)
