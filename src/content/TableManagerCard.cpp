// The card queries of the game tables.
#include <algorithm>

#include "content/TableManager.h"

CardInfoData::kRAREITY TableManager::GetCardRareity(int32_t code) const {
  const CardInfoData* card = GetIndexCardInfo(code);
  // N also stands for an unknown card, so this answer alone does not prove that the card exists.
  return card ? card->RAREITY : CardInfoData::kRAREITY::N;
}

int32_t TableManager::GetCardCharacter(int32_t code) const {
  const CardInfoData* card = GetIndexCardInfo(code);
  return card ? card->CHARACTER : -1;
}

int32_t TableManager::GetCardLevelMax(int32_t code) const {
  const CardInfoData* card = GetIndexCardInfo(code);
  return card ? card->MAX : -1;
}

int32_t TableManager::GetCardExpMax(int32_t code, int32_t level) const {
  const CardInfoData* card = GetIndexCardInfo(code);
  // A level the list does not reach has no need: a short list is not read past its end.
  if (!card || level < 1 || size_t(level) > card->EXP.size()) return -1;
  // Levels count from 1 and the list from 0, so level 1 reads EXP[0]. Unlike the material query,
  // this one does not compare the level with MAX.
  return card->EXP[size_t(level - 1)].QTY;
}

std::vector<ItemQtyData> TableManager::GetCardMaterialList(int32_t code, int32_t level) const {
  const CardInfoData* card = GetIndexCardInfo(code);
  // With MAX 5, levels 1 to 4 can give materials and level 5 gives none, even if the list has a
  // fifth entry.
  if (!card || level < 1 || level >= card->MAX || size_t(level) > card->MATERIAL.size()) return {};
  // The card holds only the number of a material set; the materials themselves come from the first
  // row of the material table with that INDEX.
  const int32_t set = card->MATERIAL[size_t(level - 1)].INDEX;
  for (const auto& m : m_ListOfCardMaterialData)
    if (m.INDEX == set) return m.MATERIAL;
  return {};
}

std::vector<CardStorySeqData> TableManager::GetCardStorySeqList(int32_t code) const {
  // Holds copies, so the result stays usable after the table is loaded again.
  std::vector<CardStorySeqData> out;
  for (const auto& s : m_ListOfCardStorySeqData)
    if (s.GROUP.MAIN == code) out.push_back(s);
  return out;
}

const CardStorySeqData* TableManager::GetIndexCardStorySeq(int32_t storyIndex) const {
  for (const auto& s : m_ListOfCardStorySeqData)
    if (s.INDEX == storyIndex) return &s;
  return nullptr;
}

const CardCharacterData* TableManager::GetIndexCardCharacter(int32_t i) const {
  // The sign is tested before the cast to size_t, which would turn a negative position into a huge
  // one.
  if (i < 0 || i >= GetCardCharacterCount()) return nullptr;
  return &m_ListOfCardCharacterData[size_t(i)];
}

const CardCharacterData* TableManager::GetCharCodeCardCharacter(int32_t code) const {
  for (const auto& c : m_ListOfCardCharacterData)
    if (c.CHAR_CODE == code) return &c;
  return nullptr;
}

const CardInfoData* TableManager::GetIndexCardInfo(int32_t code) const {
  for (const auto& c : m_ListOfCardInfoData)
    if (c.ITEM_CODE == code) return &c;
  return nullptr;
}

int32_t TableManager::GetAllCardMaxLevel() const {
  // Starting from 0 gives the answer for an empty table.
  int32_t max = 0;
  for (const auto& c : m_ListOfCardInfoData) max = std::max(max, c.MAX);
  return max;
}

int32_t TableManager::GetIndexCardGroupIndex(int32_t storyIndex) const {
  const CardStorySeqData* story = GetIndexCardStorySeq(storyIndex);
  return story ? story->GROUP.MAIN : 0;
}

bool TableManager::GetLastCardStory(int32_t card, int32_t order, bool storyCleared) const {
  // Overwritten on each match, so it ends on the card's last row in the file, not on the highest
  // SUB: with SUB 1, 3, 2 only order 2 can answer true. It stays null for a card without stories,
  // which answers false.
  const CardStorySeqData* last = nullptr;
  for (const auto& s : m_ListOfCardStorySeqData)
    if (s.GROUP.MAIN == card) last = &s;
  return last && last->GROUP.SUB == order && storyCleared;
}
