// The direct-message queries of the game tables.
#include "content/Constants.h"
#include "content/TableManager.h"

namespace {
// 86,400,000; the LL suffix makes the product 64-bit.
constexpr int64_t kDAY_MS = 24LL * 60 * 60 * 1000;
}

const DMCharacterData* TableManager::GetIndexDMCharacter(int32_t i) const {
  if (i < 0 || i >= GetDMCharacterCount()) return nullptr;
  return &m_ListOfDMCharacterData[size_t(i)];
}

const DMCharacterData* TableManager::GetCharCodeDMCharacter(int32_t code) const {
  for (const auto& c : m_ListOfDMCharacterData)
    if (c.CHAR_CODE == code) return &c;
  return nullptr;
}

const DMStorySeqData* TableManager::GetIndexDMStorySeq(int32_t index) const {
  for (const auto& s : m_ListOfDMStorySeqData)
    if (s.INDEX == index) return &s;
  return nullptr;
}

std::vector<DMStorySeqData> TableManager::GetCharCodeDMStorySeqList(int32_t code) const {
  std::vector<DMStorySeqData> out;
  for (const auto& s : m_ListOfDMStorySeqData)
    if (s.GROUP.MAIN == code) out.push_back(s);
  return out;
}

std::vector<DMStorySeqData> TableManager::GetTypeDMStorySeqList(DMStorySeqData::kTYPE type) const {
  std::vector<DMStorySeqData> out;
  for (const auto& s : m_ListOfDMStorySeqData)
    if (s.TYPE == type) out.push_back(s);
  return out;
}

int32_t TableManager::GetOrderDMGroupCode(int32_t code, int32_t order) const {
  // Both the character and the place must match, and the first such row decides.
  for (const auto& s : m_ListOfDMStorySeqData)
    if (s.GROUP.MAIN == code && s.ORDER == order) return s.GROUP.SUB;
  return 1;
}

bool TableManager::GetIsOpenTimeDM(const DMStorySeqData& seq, int64_t now) const {
  // The clock reads milliseconds of the local wall clock, so a day starts at a multiple of a
  // day's length (floored, for readings before 1970).
  int64_t day = now / kDAY_MS;
  // Division rounds toward zero, so a reading of -1 gives day 0 with remainder -1; stepping back
  // makes it day -1, whose start lies before the reading.
  if (now % kDAY_MS < 0) --day;
  // HOUR 21 and MINUTE 30 open the window 77,400,000 ms after the start of the day.
  const int64_t open = day * kDAY_MS + int64_t(seq.HOUR) * 3'600'000 + int64_t(seq.MINUTE) * 60'000;
  // The value counts minutes and is widened before multiplying, as 32 bits would overflow past
  // 35,791 minutes. If the value row is missing, GetValue gives 0, close equals open and the chat
  // is never open.
  const int64_t close = open + int64_t(GetValue(Constants::kIVALUE_DM_ACTIVE_TIME)) * 60'000;
  // The opening instant counts as open and the closing one does not: 21:30 with 60 minutes is open
  // at 21:30:00.000 and closed at 22:30:00.000.
  return open <= now && now < close;
}

std::vector<DMSelectData> TableManager::GetGroupCodeDMSelectList(int32_t group) const {
  std::vector<DMSelectData> out;
  for (const auto& s : m_ListOfDMSelectData)
    if (s.GROUP_CODE == group) out.push_back(s);
  return out;
}

int32_t TableManager::GetCharCodeDMAffectionMax(int32_t code) const {
  // The character code is matched against INDEX in this table.
  for (const auto& a : m_ListOfDMAffectionData)
    if (a.INDEX == code) return a.MAX;
  return 0;
}
