// Stories: direction lines run 1, 2, 3, ... with no gap; every choice option, critical branch
// and button line names a line of the story that opens it; every script file the game reads
// exists and speaks the same lines in every language.
#include <algorithm>

#include "ContentChecker.h"
#include "content/Constants.h"
#include "frame/EnumName.h"
#include "localization/Language.h"
#include "story/CharacterExpressions.h"
#include "story/StoryManager.h"

namespace content {

namespace {

using Tirvex::kEPISODE_TYPE;

// Lists at most the first 12 numbers. With 15 numbers the text shows twelve and then ", ... (15 in
// all)"; with exactly 12 nothing is added, and an empty vector gives an empty text.
std::string ListOf(const std::vector<int32_t>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size() && i < 12; ++i)
    text += (i ? ", " : "") + std::to_string(numbers[i]);
  if (numbers.size() > 12) text += ", ... (" + std::to_string(numbers.size()) + " in all)";
  return text;
}

// The valid codes have holes: 4 and 6 pass, 5 and 15 do not, and 99 stands alone outside the
// ranges.
bool IsScreenEffect(int32_t n) {
  return (n >= 0 && n <= 4) || (n >= 6 && n <= 14) || n == 99;
}

}  // namespace

// Works on the rows that CheckTables has loaded, so it must run after it. The stories it reads
// stay in m_Stories, which CheckAssets walks later for pictures and sounds. It first gathers every
// story that a table names, then checks each story's lines, and last compares its scripts across
// language folders.
void ContentChecker::CheckStories() {
  // The three files only give messages a place to point at; the rows themselves come from
  // m_Catalogue, m_Selects and m_Criticals.
  const SourceFile* catalogueFile = Open("scripts", "Scripts/DIRECTION_SEQ.json", false);
  const SourceFile* selectFile = Open("scripts", "Scripts/SELECT.json", false);
  const SourceFile* criticalFile = Open("scripts", "Scripts/SELECT_CRITICAL.json", false);

  // What to check per story: who names it and which folders its script is read from.
  struct Use {
    // namedBy is the wording for messages, while file and element point at the table row that
    // names the story.
    std::string direction, script, namedBy;
    std::vector<std::string> folders;
    const SourceFile* file;
    size_t element;
  };
  std::vector<Use> uses;
  std::set<int32_t> indices;
  for (size_t i = 0; i < m_Catalogue.size(); ++i) {
    const auto& row = m_Catalogue[i];
    std::string where = "DIRECTION_SEQ row " + std::to_string(row.INDEX);
    // A repeated INDEX is reported, but its row still goes into uses, so the story it names is
    // checked as well.
    if (!indices.insert(row.INDEX).second)
      ErrorAt(catalogueFile, i, "INDEX",
              "INDEX " + std::to_string(row.INDEX) + " is used twice; the game keeps the first");
    // The separate test for negative numbers refuses them even if the enum has a negative member.
    if (!Tirvex::IsEnumMember(static_cast<kEPISODE_TYPE>(row.EP_TYPE)) || row.EP_TYPE < 0)
      ErrorAt(catalogueFile, i, "EP_TYPE",
              "EP_TYPE " + std::to_string(row.EP_TYPE) + " is no kind of story");
    uses.push_back(
        {row.DIRECTION_FILE, row.SCRIPT_FILE, where, ScriptFolders(row), catalogueFile, i});
  }
  const SourceFile* dlcFile = Open("scripts", "Scripts/DLC.json", false);
  for (size_t i = 0; i < m_DLC.size(); ++i) {
    const DLCTableData& row = m_DLC[i];
    std::vector<std::string> folders;
    // Several languages may read from one folder, so a folder is added only when it is not in the
    // list yet. A language name that LanguageFromName does not know falls back to "English".
    for (const std::string& language : m_LanguageNames) {
      Language offered = Language::English;
      std::string folder = localization::LanguageFromName(language, offered)
                               ? StoryManager::ChapterScriptFolder(row.LANGUAGE, offered)
                               : "English";
      if (std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(folder);
    }
    uses.push_back({row.DIRECTION_FILE, row.SCRIPT_FILE,
                    "DLC row " + std::to_string(row.STRING_TITLE), folders, dlcFile, i});
  }
  const SourceFile* cardFile = Open("scripts", "Scripts/Card/CARD_STORY_SEQ.json", false);
  for (size_t i = 0; i < m_CardStories.size(); ++i) {
    const CardStorySeqData& row = m_CardStories[i];
    std::vector<std::string> folders;
    for (const std::string& language : m_LanguageNames) {
      // Card stories pick their folder by story type and language name alone; no value of the row
      // takes part, unlike the DLC rows above.
      std::string folder = StoryManager::ScriptFolder(Tirvex::kEPISODE_TYPE::Card, language);
      if (std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(folder);
    }
    uses.push_back({row.STORY_NAME, row.SCRIPT_NAME,
                    "CARD_STORY_SEQ row " + std::to_string(row.INDEX), folders, cardFile, i});
  }

  // Keyed by story and choice code together. A choice opened from two lines of one story is
  // checked once, but a second story that opens it checks it again, because its targets are line
  // numbers of whichever story is playing.
  std::set<std::pair<std::string, int32_t>> checkedChoices;
  // Rows may share a direction file. Its line rules run for the first of them only, while the
  // script comparison further down runs for each row, since the script name and folders can
  // differ.
  std::set<std::string> checkedStories;
  size_t lineCount = 0, choiceCount = 0;
  for (const Use& use : uses) {
    if (use.direction.empty()) {
      ErrorAt(use.file, use.element, "", use.namedBy + " names no direction file");
      continue;
    }
    const Story* story = ReadStory(use.direction, use.namedBy);
    // The insertion comes before the test of ok, so a direction file that could not be parsed
    // still counts in the summary.
    if (story && checkedStories.insert(use.direction).second && story->file->ok) {
      const SourceFile* file = story->file;
      lineCount += story->lines.size();
      // Numbering: the story plays from line 1 and ends at the first number that is missing.
      if (story->lines.empty()) {
        Error(file, 1, "the story has no lines");
      } else if (story->lines.begin()->first != 1 && story->lines.count(1) == 0) {
        auto first = story->lines.upper_bound(0);
        Error(file,
              first == story->lines.end()
                  ? 1
                  : file->lines.ElementLine(story->elementOf.at(first->first)),
              "there is no line 1, so the story plays nothing");
      }
      int32_t previous = 0;
      for (const auto& [index, line] : story->lines) {
        size_t element = story->elementOf.at(index);
        // Such a line skips the remaining rules and leaves previous alone, so it cannot cause a
        // false gap.
        if (index <= 0) {
          ErrorAt(file, element, "INDEX",
                  "line " + std::to_string(index) + " is never played (lines start at 1)");
          continue;
        }
        if (previous > 0 && int64_t{index} != int64_t{previous} + 1) {
          ErrorAt(file, element, "INDEX",
                  "line " + std::to_string(index) + " follows line " + std::to_string(previous) +
                      ": the story ends after line " + std::to_string(previous) + " (lines " +
                      std::to_string(int64_t{previous} + 1) +
                      (index - 1 > previous + 1 ? "-" + std::to_string(index - 1) : std::string()) +
                      " are missing)");
        }
        // Moves on after a gap too, so each gap is reported once and not again for every later
        // line.
        previous = index;
        auto last = story->lines.rbegin()->first;
        // True when the story has a line of that number; every branch target and label below is
        // tested with it.
        auto names = [&](int32_t target) { return story->lines.count(target) > 0; };
        if (!IsScreenEffect(line.SCREEN_EFFECT))
          ErrorAt(file, element, "SCREEN_EFFECT",
                  "SCREEN_EFFECT " + std::to_string(line.SCREEN_EFFECT) + " is no screen effect");
        if (line.STANDING_EFFECT < 0 || line.STANDING_EFFECT > 3)
          ErrorAt(file, element, "STANDING_EFFECT",
                  "STANDING_EFFECT " + std::to_string(line.STANDING_EFFECT) +
                      " is no entry effect (0-3)");
        // Face 0 is let through before the enum is asked. The mark below has no such exception, so
        // its 0 has to be a member of kEMOTION.
        if (line.CHA_FACE != 0 &&
            !Tirvex::IsEnumMember(static_cast<CharacterExpressions::kFACE>(line.CHA_FACE)))
          ErrorAt(file, element, "CHA_FACE",
                  "CHA_FACE " + std::to_string(line.CHA_FACE) + " is no face (1-12)");
        if (!Tirvex::IsEnumMember(static_cast<CharacterExpressions::kEMOTION>(line.CHA_MARK)))
          ErrorAt(file, element, "CHA_MARK",
                  "CHA_MARK " + std::to_string(line.CHA_MARK) + " is no emotion mark (0-14)");
        if (line.SELECT_TYPE != 0 && line.SELECT_CRITICAL_TYPE != 0)
          ErrorAt(file, element, "SELECT_TYPE",
                  "line " + std::to_string(index) +
                      " opens both a choice and a critical situation; only one can be answered");
        if (line.SELECT_CRITICAL_TYPE != 0) {
          auto critical = std::find_if(m_Criticals.begin(), m_Criticals.end(), [&](const auto& c) {
            return c.CRITICAL_CODE == line.SELECT_CRITICAL_TYPE;
          });
          if (critical == m_Criticals.end()) {
            ErrorAt(file, element, "SELECT_CRITICAL_TYPE",
                    "critical situation " + std::to_string(line.SELECT_CRITICAL_TYPE) +
                        " is not in Scripts/SELECT_CRITICAL.json, so nothing opens");
          } else {
            // ReadTable keeps one row per array element, so the position in m_Criticals is also
            // the element number in the file. A bad target is therefore reported at the critical's
            // own row, not at the story line that opens it.
            size_t at = static_cast<size_t>(critical - m_Criticals.begin());
            for (auto [key, target] :
                 {std::pair<const char*, int32_t>{"SUCCESS_INDEX", critical->SUCCESS_INDEX},
                  {"FAIL_INDEX", critical->FAIL_INDEX}}) {
              if (!names(target))
                ErrorAt(criticalFile, at, key,
                        "critical situation " + std::to_string(critical->CRITICAL_CODE) + ": " +
                            key + " " + std::to_string(target) + " is no line of " + use.direction +
                            " (its lines run to " + std::to_string(last) +
                            "), so the story stops there");
            }
          }
        }
        if (line.SELECT_TYPE != 0 &&
            checkedChoices.insert({use.direction, line.SELECT_TYPE}).second) {
          ++choiceCount;
          // any means that some row of the choice leads to a line; timeAttack means that some row
          // has a TIME above 0.
          bool any = false, timeAttack = false;
          // The first row in table order without a TIME, which is the one a time-out takes.
          const Tirvex::SELECT_DATA* firstUntimed = nullptr;
          for (size_t s = 0; s < m_Selects.size(); ++s) {
            const Tirvex::SELECT_DATA& option = m_Selects[s];
            if (option.SELECT_CODE != line.SELECT_TYPE) continue;
            if (option.TIME > 0) timeAttack = true;
            if (option.TIME == 0 && !firstUntimed) firstUntimed = &option;
            std::string what = "choice " + std::to_string(option.SELECT_CODE);
            // Tested before the rows with INDEX 0 are skipped, so a head row needs an existing
            // label line too.
            if (!names(option.INDEX_BUTTON))
              ErrorAt(selectFile, s, "INDEX_BUTTON",
                      what + ": INDEX_BUTTON " + std::to_string(option.INDEX_BUTTON) +
                          " is no line of " + use.direction + ", so the option has no label");
            // INDEX 0 marks a head row, which leads nowhere and does not count as an option.
            if (option.INDEX == 0) continue;
            any = true;
            if (!names(option.INDEX))
              ErrorAt(selectFile, s, "INDEX",
                      what + ": the option goes to line " + std::to_string(option.INDEX) +
                          ", which " + use.direction + " does not have (its lines run to " +
                          std::to_string(last) + "), so the story stops there");
          }
          // Reached when the code has no row at all, and also when it has nothing but head rows.
          if (!any)
            ErrorAt(file, element, "SELECT_TYPE",
                    "choice " + std::to_string(line.SELECT_TYPE) +
                        " has no options in Scripts/SELECT.json, so the story stops here");
          if (timeAttack && firstUntimed && firstUntimed->INDEX == 0)
            ErrorAt(file, element, "SELECT_TYPE",
                    "choice " + std::to_string(line.SELECT_TYPE) +
                        " is a time attack whose time-out takes its head row, which goes to no "
                        "line; give the head row a TIME too");
        }
      }
      // The nickname is asked at a fixed line of a fixed episode.
      for (const auto& row : m_Catalogue) {
        // The rule applies only when the catalogue row with the fixed INDEX names the story being
        // checked.
        if (row.INDEX == Constants::kNICK_INPUT_DIRECTION_INDEX &&
            row.DIRECTION_FILE == use.direction &&
            !story->lines.count(Constants::kNICK_INPUT_SCRIPT_INDEX))
          Error(file, 0,
                "the nickname is asked at line " +
                    std::to_string(Constants::kNICK_INPUT_SCRIPT_INDEX) + " of episode " +
                    std::to_string(row.INDEX) + ", and this story has no such line");
      }
    }
    if (!story) continue;
    // Scripts: every folder the game reads, and the same spoken lines in each.
    std::map<std::string, const std::map<int32_t, std::string>*> scripts;
    // The path is noted in m_ScriptsOfStory even when the script cannot be read. An unreadable
    // script stays out of the comparison, so it is not reported again as silent on every line.
    for (const std::string& folder : use.folders) {
      const auto* script = ReadScript(folder, use.script, use.namedBy);
      m_ScriptsOfStory[use.direction].insert("Scripts/" + folder + "/" + use.script + ".json");
      if (script) scripts[folder] = script;
    }
    // The union of the lines that have text in at least one folder. If Korean speaks 1, 2 and 3
    // while English has 1, 3 and an empty 2, the set is 1, 2, 3 and English is silent on 2. With a
    // single folder nothing can be silent.
    std::set<int32_t> spoken;
    for (const auto& [folder, script] : scripts)
      for (const auto& [index, text] : *script)
        if (!text.empty()) spoken.insert(index);
    for (const auto& [folder, script] : scripts) {
      std::vector<int32_t> silent, stray;
      for (int32_t index : spoken) {
        auto it = script->find(index);
        if (it == script->end() || it->second.empty()) silent.push_back(index);
      }
      // Stray lines are measured against the direction file, not the other languages, and count
      // even when their text is empty.
      for (const auto& [index, text] : *script)
        if (!story->lines.count(index)) stray.push_back(index);
      const SourceFile* file =
          Open("scripts", "Scripts/" + folder + "/" + use.script + ".json", false);
      if (!silent.empty())
        Error(file, 0,
              "no text for line" + std::string(silent.size() > 1 ? "s " : " ") + ListOf(silent) +
                  ", which other languages speak");
      if (!stray.empty())
        Error(file, 0,
              "text for line" + std::string(stray.size() > 1 ? "s " : " ") + ListOf(stray) +
                  ", which " + use.direction + " does not have");
    }
  }
  // m_Scripts holds an entry for every path asked for, so the last number includes scripts that
  // could not be read.
  m_Report.summary.push_back("stories: " + std::to_string(checkedStories.size()) +
                             " direction files, " + std::to_string(lineCount) + " lines, " +
                             std::to_string(choiceCount) + " choices, " +
                             std::to_string(m_Scripts.size()) + " script files");
}

}  // namespace content
