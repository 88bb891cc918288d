// Tables: every table and story file binds to the game's record with no unknown key, no value
// of the wrong type and no missing key that the record needs.
#include <functional>

#include "ContentChecker.h"
#include "dm/DMStoryData.h"
#include "RecordKeys.h"
#include "platform/Resources.h"

namespace content {

namespace {

// The bundle that the tables, stories and scripts are all opened from.
const char* kScripts = "scripts";

// The files that no record of the game reads through a field list; they only have to be
// valid JSON, which Open checks.
const char* kUnboundFiles[] = {"Scripts/ACHIEVEMENT.json", "Scripts/EVENT_REWARD.json"};

}  // namespace

// Returns one row per array element in file order, so callers can use a row's position as the
// element number in ErrorAt. The result is empty when the file did not open, did not parse or has
// no array at its root. The body lives in this source file, so a record type used only from
// another one needs an explicit instantiation at the end.
template <typename T>
std::vector<T> ContentChecker::ReadTable(const std::string& path,
                                         const std::vector<std::string>& required,
                                         bool requiredFile) {
  std::vector<T> rows;
  const SourceFile* file = Open(kScripts, path, requiredFile, "the game's tables");
  // No message is added here, and the caller cannot tell this case from a table without rows.
  if (!file || !file->ok) return rows;
  if (!file->json.is_array()) {
    Error(file, 1, "the root is " + std::string(file->json.type_name()) + ", not an array");
    return rows;
  }
  // Rows are bound as the game binds them, so the other rules see what a player would get
  // (the game's binding also logs a wrong value once more, without its line).
  Tirvex::BindContext context(file->name);
  for (size_t i = 0; i < file->json.size(); ++i) {
    const platform::Json& element = file->json[i];
    if (!element.is_object()) {
      ErrorAt(file, i, "", "the element is " + std::string(element.type_name()) +
                               ", not an object");
      // A default row keeps the numbering in step: if element 2 of four is a bare number, element
      // 3 must still land in rows[3]. The other rules do see this default row.
      rows.emplace_back();
      continue;
    }
    // Key problems are reported but do not stop the binding, so a row that lacks a required key
    // still reaches the other rules.
    for (const KeyIssue& issue : CheckRecordKeys<T>(element, required))
      ErrorAt(file, i, issue.topKey, issue.message);
    // Has to come before Bind, so that what the binding reports belongs to this element and not
    // the previous one.
    context.SetElement(i);
    Tirvex::Bind(element, rows.emplace_back(), context);
  }
  return rows;
}

// Reads a direction file once and keeps it in m_Stories under its name, so later rows that name
// the same file get the same object without repeating its messages. The pointer stays valid while
// the map holds the entry, because the map owns the story through a unique_ptr.
const ContentChecker::Story* ContentChecker::ReadStory(const std::string& directionFile,
                                                        const std::string& namedBy) {
  auto found = m_Stories.find(directionFile);
  if (found != m_Stories.end()) return found->second.get();
  auto story = std::make_unique<Story>();
  const std::string path = "Scripts/" + directionFile + ".json";
  story->file = Open(kScripts, path, true, namedBy);
  std::vector<Tirvex::EPISODE_DATA> lines;
  if (story->file && story->file->ok)
    lines = ReadTable<Tirvex::EPISODE_DATA>(path, {"INDEX"});
  for (size_t i = 0; i < lines.size(); ++i) {
    // emplace leaves an existing entry as it is, which gives the same result as the game: the
    // first line of a number wins.
    if (!story->lines.emplace(lines[i].INDEX, lines[i]).second) {
      ErrorAt(story->file, i, "INDEX",
              "line " + std::to_string(lines[i].INDEX) +
                  " is written twice; the game keeps the first");
      continue;
    }
    // Filled only for lines that were kept, so each number in lines has its element here and the
    // at() calls of the other rules cannot throw. Numbers 1, 2, 2, 3 give elements 0, 1 and 3.
    story->elementOf.emplace(lines[i].INDEX, i);
  }
  const Story* result = story->file ? story.get() : nullptr;
  m_Stories.emplace(directionFile, std::move(story));
  return result;
}

// Returns the texts of one script by line number, cached by full path. A script that could not be
// read is cached as null, so later callers get null at once and the failure is not reported again
// for each row that names it.
const std::map<int32_t, std::string>* ContentChecker::ReadScript(const std::string& folder,
                                                                 const std::string& scriptFile,
                                                                 const std::string& namedBy) {
  const std::string path = "Scripts/" + folder + "/" + scriptFile + ".json";
  auto found = m_Scripts.find(path);
  if (found != m_Scripts.end()) return found->second.get();
  std::unique_ptr<std::map<int32_t, std::string>> script;
  if (const SourceFile* file = Open(kScripts, path, true, namedBy); file && file->ok) {
    // Created only for a parsed file. Null therefore means unreadable, while an empty map means a
    // script without lines, which CheckStories still compares with the other languages.
    script = std::make_unique<std::map<int32_t, std::string>>();
    auto rows = ReadTable<Tirvex::SCRIPT_DATA>(path, {"INDEX", "SCRIPT"});
    for (size_t i = 0; i < rows.size(); ++i)
      if (!script->emplace(rows[i].INDEX, rows[i].SCRIPT).second)
        ErrorAt(file, i, "INDEX",
                "line " + std::to_string(rows[i].INDEX) +
                    " is written twice; the game keeps the first");
  }
  // The map takes ownership, and the caller gets a pointer into it that later insertions do not
  // move.
  return m_Scripts.emplace(path, std::move(script)).first->second.get();
}

namespace {

// A text table: INDEX and a SCRIPT object of texts by language column.
void ReadTextTable(const ContentChecker::SourceFile* file,
                   std::map<int32_t, std::map<std::string, std::string>>& texts,
                   std::map<int32_t, size_t>& elementOf,
                   const std::function<void(size_t, const std::string&, const std::string&)>& error) {
  // The columns are open-ended, one per language, so the table is read by hand and not through a
  // record. Messages go through the callback, because this free function has no access to the
  // checker's members.
  if (!file || !file->ok) return;
  if (!file->json.is_array()) {
    error(0, "", "the root is not an array");
    return;
  }
  for (size_t i = 0; i < file->json.size(); ++i) {
    const platform::Json& element = file->json[i];
    if (!element.is_object()) {
      error(i, "", "the element is not an object");
      continue;
    }
    auto index = element.find("INDEX");
    int32_t code = 0;
    // A missing key is tested first, since the end iterator must not be dereferenced. On success
    // ReadInteger has put the number into code.
    if (index == element.end() || !Tirvex::binding_detail::ReadInteger(*index, code)) {
      error(i, "INDEX", "missing or bad key \"INDEX\" (a whole number)");
      continue;
    }
    auto script = element.find("SCRIPT");
    // Tested before anything is stored, so a row without usable texts leaves no entry for its
    // code.
    if (script == element.end() || !script->is_object()) {
      error(i, "SCRIPT", "missing key \"SCRIPT\" (an object of texts by language)");
      continue;
    }
    // Must precede texts[code], which would create the entry. The first row wins whole: columns of
    // a repeated row are not merged into it.
    if (texts.count(code)) {
      error(i, "INDEX", "text " + std::to_string(code) + " is written twice");
      continue;
    }
    // An empty SCRIPT object still registers the code, with no columns.
    auto& columns = texts[code];
    elementOf[code] = i;
    for (const auto& [column, value] : script->items()) {
      // Only the bad column is dropped. With a text under "Korean" and a number under "English",
      // the Korean text is kept and one error is reported.
      if (!value.is_string()) {
        error(i, "SCRIPT", "text " + std::to_string(code) + ": \"" + column + "\" is not a text");
        continue;
      }
      columns[column] = value.get<std::string>();
    }
  }
}

}  // namespace

// Loads the members that the other checks work on, so it has to run before them. A table that
// cannot be read leaves its vector empty and the loading goes on, so one run reports the problems
// of all tables.
void ContentChecker::CheckTables() {
  // The keys each table needs: the ones its rows are found by, and the ones without which a
  // row means nothing. Records nested in a row are spelled out whole.
  m_Events = ReadTable<Ombrelune::EventData>("Scripts/EVENT.json",
                                              {"STDT", "EDDT", "TITLE_INDEX", "ACTION", "LANGUAGE"});
  m_Quests = ReadTable<QuestData>("Scripts/QUEST.json", {"INDEX", "PROB", "REWARD"});
  m_Shop = ReadTable<SHOP_DATA>("Scripts/SHOP.json",
                                {"CODE", "TAB", "PAY_WAY", "ACTIVE", "TYPE", "PRICE", "ITEM"});
  m_Values = ReadTable<ValueTableData>("Scripts/VALUE.json", {"INDEX", "VALUE"});
  m_Gacha = ReadTable<GachaRewardTableData>("Scripts/GACHA_REWARD.json",
                                            {"GACHA_ITEM_CODE", "PROB", "ITEM_CODE", "QTY"});
  m_Items = ReadTable<ItemTableData>("Scripts/ITEM.json", {"ITEM_CODE", "TYPE"});
  m_Costumes = ReadTable<CostumeTableData>("Scripts/COSTUME.json", {"ITEM_CODE", "PAY"});
  m_DLC = ReadTable<DLCTableData>(
      "Scripts/DLC.json",
      {"STRING_TITLE", "STRING_SYNOPSIS", "PID", "DIRECTION_FILE", "SCRIPT_FILE", "LANGUAGE"});
  m_Banners = ReadTable<LobbyBannerData>("Scripts/LOBBY_BANNER.json", {"TYPE", "IMAGE_NAME"});
  m_DMCharacters = ReadTable<DMCharacterData>("Scripts/DM/DM_CHARACTER.json", {"CHAR_CODE"});
  m_DMStories = ReadTable<DMStorySeqData>("Scripts/DM/DM_STORY_SEQ.json",
                                          {"INDEX", "TYPE", "STORY_NAME", "GROUP", "ORDER"});
  m_DMSelects = ReadTable<DMSelectData>("Scripts/DM/DM_SELECT.json",
                                        {"SELECT_INDEX", "GROUP_CODE", "BUTTON_INDEX"});
  m_DMAffection = ReadTable<DMAffectionData>("Scripts/DM/DM_AFFECTION.json", {"INDEX", "MAX"});
  // The final false marks the file as optional; when it is absent the vector simply stays empty.
  m_DMTutorial = ReadTable<DMTutorialData>("Scripts/DM/DM_TUTORIAL.json", {"INDEX"}, false);
  m_CardCharacters =
      ReadTable<CardCharacterData>("Scripts/Card/CARD_CHARACTER.json", {"CHAR_CODE", "IMAGE_NAME"});
  // The names are compared with the JSON keys as written, so RAREITY has to keep the spelling that
  // the record and the table use.
  m_CardInfo = ReadTable<CardInfoData>("Scripts/Card/CARD_INFO.json",
                                       {"ITEM_CODE", "CHARACTER", "RAREITY", "MAX", "EXP"});
  m_CardMaterials =
      ReadTable<CardMaterialData>("Scripts/Card/CARD_MATERIAL.json", {"INDEX", "MATERIAL"});
  m_CardStories = ReadTable<CardStorySeqData>(
      "Scripts/Card/CARD_STORY_SEQ.json", {"INDEX", "STORY_NAME", "SCRIPT_NAME", "GROUP"});
  m_CardTutorial = ReadTable<CardTutorialData>("Scripts/Card/CARD_TUTORIAL.json", {"INDEX"}, false);
  m_Memory = ReadTable<Tirvex::MEMORY_DATA>("Scripts/MEMORY.json", {"CHAR_CODE"});
  // Without the lobby tutorial's file the tutorial ends at once.
  m_Tutorial = ReadTable<TUTORIAL_DATA>("Scripts/TUTORIAL.json", {"DIRECTION", "SCRIPT"}, false);
  // These rows, with those of DLC and CARD_STORY_SEQ, name the direction and script files that
  // CheckStories goes on to read.
  m_Catalogue = ReadTable<Tirvex::DIRECTION_SEQ_DATA>(
      "Scripts/DIRECTION_SEQ.json", {"INDEX", "DIRECTION_FILE", "SCRIPT_FILE", "EP_TYPE"});
  m_Selects = ReadTable<Tirvex::SELECT_DATA>("Scripts/SELECT.json",
                                             {"INDEX", "SELECT_CODE", "INDEX_BUTTON"});
  m_Criticals = ReadTable<Tirvex::SELECT_CRITICAL_DATA>(
      "Scripts/SELECT_CRITICAL.json", {"CRITICAL_CODE", "ITEM_CODE", "SUCCESS_INDEX", "FAIL_INDEX"});
  for (const char* path : kUnboundFiles) Open(kScripts, path, false);

  // The bundle text table, and the built-in one that the game reads before any bundle.
  m_BundleTexts.file = Open(kScripts, "Scripts/STRING_SERVER.json", true, "the game's texts");
  m_BundleTexts.name = "Scripts/STRING_SERVER.json";
  // The helper reports only element, key and message; the lambda adds the file they belong to.
  ReadTextTable(m_BundleTexts.file, m_BundleTexts.texts, m_BundleTexts.elementOf,
                [&](size_t element, const std::string& key, const std::string& message) {
                  ErrorAt(m_BundleTexts.file, element, key, message);
                });
  const std::string local = "Scripts/STRING_LOCAL.json";
  // The built-in table does not come from a bundle, so Open is not used and its SourceFile is put
  // together here by hand.
  std::filesystem::path where = platform::Resources::Instance().LocateBuiltin(local);
  // When the file is not found, the relative path serves as the name in messages.
  m_LocalTexts.name = where.empty() ? local : where.string();
  // m_LocalTextFile owns the object and m_LocalTexts.file merely points to it, so the owner must
  // stay in place as long as the texts are used.
  m_LocalTextFile = std::make_unique<SourceFile>();
  m_LocalTextFile->name = m_LocalTexts.name;
  if (auto text = platform::Resources::Instance().ReadBuiltinText(local)) {
    m_LocalTextFile->json = platform::ParseJsonBounded(*text);
    // A parse failure comes back as a discarded value, not as an exception, so it has to be asked
    // for.
    if (m_LocalTextFile->json.is_discarded()) {
      Error(m_LocalTextFile.get(), 0, "malformed JSON");
    } else {
      // Scanned from the same text that was parsed, so that an element number can be turned into a
      // line. ok is set last and only on this path, and ReadTextTable reads nothing without it.
      m_LocalTextFile->lines = JsonLines::Scan(*text);
      m_LocalTextFile->ok = true;
    }
  } else {
    Error(m_LocalTextFile.get(), 0, "the built-in text table is missing");
  }
  // Set even when the table is missing or malformed, so messages about built-in texts still have a
  // file to name.
  m_LocalTexts.file = m_LocalTextFile.get();
  ReadTextTable(m_LocalTexts.file, m_LocalTexts.texts, m_LocalTexts.elementOf,
                [&](size_t element, const std::string& key, const std::string& message) {
                  ErrorAt(m_LocalTexts.file, element, key, message);
                });

  // Default rows that stand for elements of the wrong kind are counted too.
  size_t rows = m_Events.size() + m_Quests.size() + m_Shop.size() + m_Values.size() +
                m_Gacha.size() + m_Items.size() + m_Costumes.size() + m_DLC.size() +
                m_Banners.size() + m_DMCharacters.size() + m_DMStories.size() + m_DMSelects.size() +
                m_DMAffection.size() + m_DMTutorial.size() + m_CardCharacters.size() +
                m_CardInfo.size() + m_CardMaterials.size() + m_CardStories.size() +
                m_CardTutorial.size() + m_Memory.size() + m_Tutorial.size() + m_Catalogue.size() +
                m_Selects.size() + m_Criticals.size();
  // The 24 is written by hand and matches the vectors summed above. A new table needs its
  // ReadTable call, its term in the sum and a new number here.
  m_Report.summary.push_back("tables: 24 bound with the game's records, " + std::to_string(rows) +
                             " rows; texts: " + std::to_string(m_BundleTexts.texts.size()) +
                             " bundle codes, " + std::to_string(m_LocalTexts.texts.size()) +
                             " built-in codes");
}

// The chat scripts are read by the chats rules.
template std::vector<DMStoryData> ContentChecker::ReadTable<DMStoryData>(
    const std::string& path, const std::vector<std::string>& required, bool requiredFile);

}  // namespace content
