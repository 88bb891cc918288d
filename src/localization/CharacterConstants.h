#pragma once
// Where the pieces of a character sit on screen: the player's clothes and accessories, each
// character's face, and the upper-body pictures of the popups. Design data made with the
// screen templates, read once from the built-in settings resource "CharacterConstants"
// (a JSON object whose keys are the field names below; POS is [x, y] in UI points).
//
// Lookups take the first entry with the asked code; a code without an entry sits at (0, 0).
// A missing or unreadable resource is reported and gives empty lists.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/JsonBinding.h"
#include "platform/Geometry.h"

struct POS_DATA {
  int32_t CODE = 0;
  std::array<float, 2> POS{};
};
TX_RECORD(POS_DATA, CODE, POS)

// The upper-body picture of a character: body and face numbers, and where it sits.
struct UPPER_BODY_DATA {
  int32_t CODE = 0;
  int32_t BODY = 0;
  int32_t FACE = 0;
  std::array<float, 2> POS{};
};
TX_RECORD(UPPER_BODY_DATA, CODE, BODY, FACE, POS)

class CharacterConstants {
 public:
  static constexpr const char* kRESOURCE_PATH = "CharacterConstants";

  // --- the layout
  std::vector<POS_DATA> m_ClothesPosition;
  std::vector<POS_DATA> m_MainAccPosition;
  std::vector<POS_DATA> m_SubAccPosition;
  std::vector<POS_DATA> m_ListOfFacePos;
  std::vector<UPPER_BODY_DATA> m_ListOfBodyUpper;

  // The settings of the built-in resource, read on first use.
  static const CharacterConstants& Instance();
  // The settings in `json` (reports name `file`).
  static CharacterConstants FromJson(const std::string& json, const std::string& file);

  // --- lookups
  platform::Vec2 GetMyClothesPos(int32_t code) const;
  platform::Vec2 GetMainAccPos(int32_t code) const;
  platform::Vec2 GetSubAccPos(int32_t code) const;
  platform::Vec2 GetFacePos(int32_t code) const;
  // The first upper-body entry of the character, or null.
  const UPPER_BODY_DATA* GetUpperData(int32_t charCode) const;
  // An entry drawn uniformly at random, or null when there is none.
  const UPPER_BODY_DATA* GetRndUpperData() const;
  // The item's description: bundle text code * 100 + 2.
  std::string GetItemDesc(int32_t code) const;
};
TX_RECORD(CharacterConstants, m_ClothesPosition, m_MainAccPosition, m_SubAccPosition,
          m_ListOfFacePos, m_ListOfBodyUpper)
