// Chats: every chat of DM_STORY_SEQ has its script, which binds line by line with numbers
// written once; it ends on an escaping line (or the chain never moves on); every choice list
// it offers exists, is offered on a line the player sends (only those enable Send), and labels
// each option with a line of the chat that a branch follows; its character is a chat
// character.
#include <set>

#include "ContentChecker.h"
#include "dm/DMStoryData.h"

namespace content {

void ContentChecker::CheckChats() {
  const SourceFile* seqFile = Open("scripts", "Scripts/DM/DM_STORY_SEQ.json", false);
  std::set<int32_t> characters, groups;
  for (const auto& c : m_DMCharacters) characters.insert(c.CHAR_CODE);
  for (const auto& o : m_DMSelects) groups.insert(o.GROUP_CODE);
  size_t lines = 0;
  for (size_t i = 0; i < m_DMStories.size(); ++i) {
    const DMStorySeqData& chat = m_DMStories[i];
    const std::string name = "chat " + std::to_string(chat.INDEX);
    if (!characters.count(chat.GROUP.MAIN))
      ErrorAt(
          seqFile, i, "GROUP",
          name + " belongs to " + std::to_string(chat.GROUP.MAIN) + ", which is no chat character");
    const std::string path = "Scripts/DM/" + chat.STORY_NAME + ".json";
    const SourceFile* file = Open("scripts", path, true, "DM_STORY_SEQ " + name);
    if (!file) continue;
    const std::vector<DMStoryData> script = ReadTable<DMStoryData>(path, {"INDEX"});
    lines += script.size();
    std::set<int32_t> numbers;
    bool escapes = false;
    for (size_t l = 0; l < script.size(); ++l) {
      const DMStoryData& line = script[l];
      if (!numbers.insert(line.INDEX).second)
        ErrorAt(
            file, l, "INDEX",
            "line " + std::to_string(line.INDEX) + " is written twice; the chat keeps the first");
      escapes = escapes || line.ESCAPE;
      if (line.SELECT_GROUP == 0) continue;
      if (!groups.count(line.SELECT_GROUP))
        ErrorAt(file, l, "SELECT_GROUP",
                "choice list " + std::to_string(line.SELECT_GROUP) + " is not in DM_SELECT");
      if (line.SCRIPT.TYPE != DMScriptData::kTYPE::Button)
        ErrorAt(file, l, "SELECT_GROUP",
                "a choice must be offered on a Button line (SCRIPT.TYPE 1): only those enable "
                "Send, which opens the options");
    }
    if (!escapes && !script.empty())
      Error(file, 0, "no line has ESCAPE: the chat would end without moving the chain on");
    for (const DMStoryData& line : script) {
      if (line.SELECT_GROUP == 0) continue;
      for (const DMSelectData& option : m_DMSelects) {
        if (option.GROUP_CODE != line.SELECT_GROUP) continue;
        if (!numbers.count(option.BUTTON_INDEX) || !numbers.count(option.BUTTON_INDEX + 1))
          Error(file, 0,
                "option " + std::to_string(option.SELECT_INDEX) + " is labelled by line " +
                    std::to_string(option.BUTTON_INDEX) +
                    " and its branch starts on the next; the chat lacks one of them");
      }
    }
  }
  m_Report.summary.push_back("chats: " + std::to_string(m_DMStories.size()) + " chats, " +
                             std::to_string(lines) + " lines");
}

}  // namespace content
