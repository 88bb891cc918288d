#pragma once
// The server's copy of the direct-message tables: the chats of every character's chain
// (DM_STORY_SEQ), the reply options (DM_SELECT), the affection caps (DM_AFFECTION), and, from
// the chat scripts, which chat offers which choice list. Without the tables (content that has
// no chats) every chat change is refused.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "backend/Backend.h"

namespace backend {

struct DMChat {
  enum Type : int { kTutorial = 0, kNormal = 1, kEnding = 2 };
  int index = 0;
  int type = kNormal;
  int main = 0;       // the character
  int sub = 0;        // the group the player must have reached
  int order = 0;      // the place in the character's chain
  int condition = 0;  // the affection an ending needs (IF)
  int pay = 0;        // the ruby price of opening it early
  struct Reward {
    int code = 0;
    int qty = 0;
  };
  std::vector<Reward> rewards;
};

struct DMOption {
  int select = 0;
  int group = 0;
  int target = 0;
  int qty = 0;
};

class DMTables {
 public:
  // Throws std::runtime_error naming the file and row of the first problem.
  static DMTables Load(const TableReader& read);

  const DMChat* Chat(int index) const;
  // The group of the character's first chat at that place of the chain; 1 without one.
  int GroupCode(int charCode, int order) const;
  // A chat of the character at that place that is no ending and that the group opens.
  const DMChat* OpenChat(int charCode, int order, int64_t group) const;
  const DMOption* Option(int selectIndex) const;
  // The chat whose script offers the choice list; null when none does.
  const DMChat* ChatOffering(int groupCode) const;
  // 0 when the character has no cap.
  int AffectionMax(int charCode) const;

 private:
  std::vector<DMChat> m_Chats;
  std::vector<DMOption> m_Options;
  std::map<int, int> m_Max;
  std::map<int, int> m_ChatOfGroup;  // choice list -> chat index
};

}  // namespace backend
