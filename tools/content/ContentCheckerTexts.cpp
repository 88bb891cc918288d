// Texts: every text code that content or the game names resolves in every offered language,
// every entry of both text tables has a text in each of them, and every option label line
// speaks in every language.
#include <algorithm>

#include "ContentChecker.h"
#include "content/Constants.h"

namespace content {

namespace {

// Codes the game reads from the built-in table, before any content is loaded or explicitly
// as local texts: button captions, the download and error popups, the support mail.
const std::pair<int32_t, const char*> kLocalCodes[] = {
    {600001, "the confirm button"},    {600002, "the cancel button"},
    {600021, "the download question"}, {600081, "the support mail address"},
    {600223, "the network error"},     {600246, "the new-version notice"},
    {600274, "the support mail body"}, {600275, "the support mail body"},
    {600276, "the support mail body"}, {600277, "the support mail body"},
    {600278, "the support mail body"}, {600279, "the support mail body"},
    {900034, "the download progress"}, {900035, "the loading progress"},
};

// Bundle codes the story screens read whenever the content has what they show.
const std::pair<int32_t, const char*> kStoryCodes[] = {
    {600037, "the give-up question"},         {600075, "the hint offer"},
    {600188, "the advertisement not loaded"}, {600043, "the first critical tip"},
    {600204, "the second critical tip"},      {600205, "the critical tip"},
    {600061, "the finished ending"},          {600063, "the finished ending tip"},
    {600085, "the finished ending talk"},     {600086, "the normal ending talk"},
    {600250, "the empty nickname"},           {600307, "the invalid nickname"},
};

}  // namespace

void ContentChecker::CheckTexts() {
  // Every entry of both tables speaks every offered language.
  for (TextTable* table : {&m_BundleTexts, &m_LocalTexts}) {
    for (const auto& [code, columns] : table->texts) {
      std::vector<std::string> missing;
      for (const std::string& column : m_LanguageColumns) {
        auto it = columns.find(column);
        if (it == columns.end() || it->second.empty()) missing.push_back(column);
      }
      if (missing.empty()) continue;
      std::string list;
      for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
      ErrorAt(table->file, table->elementOf.at(code), "SCRIPT",
              "text " + std::to_string(code) + " has no " + list + " text");
    }
  }

  // Codes named by content and by the game, each reported once where first named.
  struct Need {
    const SourceFile* file;
    size_t element;
    std::string key, why;
  };
  std::map<int32_t, Need> bundleNeeds;
  auto need = [&](int32_t code, const SourceFile* file, size_t element, const std::string& key,
                  const std::string& why) {
    if (code == 0) return;
    bundleNeeds.emplace(code, Need{file, element, key, why});
  };
  auto fileOf = [&](const char* path) { return Open("scripts", path, false); };

  for (const auto& [name, story] : m_Stories) {
    if (!story || !story->file || !story->file->ok) continue;
    for (const auto& [index, line] : story->lines)
      if (line.NAME_CODE != Constants::kREPLACE_USER_NICK)
        need(line.NAME_CODE, story->file, story->elementOf.at(index), "NAME_CODE",
             "a speaker's name");
  }
  // Walks a table file's rows; `names(row, name)` calls name(code, key, why) for each text the
  // row names, so a row's texts are needed in the order it names them.
  auto eachRow = [&](const char* path, const auto& rows, const auto& names) {
    const SourceFile* file = fileOf(path);
    for (size_t i = 0; i < rows.size(); ++i)
      names(rows[i], [&](int32_t code, const char* key, const std::string& why) {
        need(code, file, i, key, why);
      });
  };
  // A catalogue entry's name, and its description (code * 100 + 2) when that code exists.
  auto namedAndDescribed = [](const std::string& what) {
    return [what](const auto& row, const auto& name) {
      name(row.ITEM_CODE, "ITEM_CODE", what + "'s name");
      if (row.ITEM_CODE <= INT32_MAX / 100)
        name(row.ITEM_CODE * 100 + 2, "ITEM_CODE", what + "'s description");
    };
  };
  eachRow("Scripts/ITEM.json", m_Items, namedAndDescribed("an item"));
  eachRow("Scripts/COSTUME.json", m_Costumes, namedAndDescribed("a costume"));
  eachRow("Scripts/DLC.json", m_DLC, [](const auto& row, const auto& name) {
    name(row.STRING_TITLE, "STRING_TITLE", "a chapter's title");
    name(row.STRING_SYNOPSIS, "STRING_SYNOPSIS", "a chapter's synopsis");
  });
  eachRow("Scripts/EVENT.json", m_Events, [](const auto& row, const auto& name) {
    name(row.TITLE_INDEX, "TITLE_INDEX", "an event's title");
    name(row.DESC_INDEX, "DESC_INDEX", "an event's description");
    if (row.IMAGE_NAME.empty()) name(row.CONTENT_INDEX, "CONTENT_INDEX", "an event's text");
  });
  // Tables whose rows name one text each.
  auto oneText = [](auto code, const char* key, const char* why) {
    return [=](const auto& row, const auto& name) { name(row.*code, key, why); };
  };
  eachRow("Scripts/QUEST.json", m_Quests,
          oneText(&QuestData::INDEX, "INDEX", "a hallway place's name"));
  eachRow("Scripts/DM/DM_STORY_SEQ.json", m_DMStories,
          oneText(&DMStorySeqData::INDEX, "INDEX", "a chat's title"));
  eachRow("Scripts/DM/DM_CHARACTER.json", m_DMCharacters,
          oneText(&DMCharacterData::CHAR_CODE, "CHAR_CODE", "a chat character's name"));
  eachRow("Scripts/DM/DM_TUTORIAL.json", m_DMTutorial,
          oneText(&DMTutorialData::SCRIPT, "SCRIPT", "a tutorial page"));
  eachRow("Scripts/Card/CARD_TUTORIAL.json", m_CardTutorial,
          oneText(&CardTutorialData::SCRIPT, "SCRIPT", "a tutorial page"));
  eachRow("Scripts/TUTORIAL.json", m_Tutorial,
          oneText(&TUTORIAL_DATA::SCRIPT, "SCRIPT", "a lobby tutorial page"));
  eachRow("Scripts/Card/CARD_STORY_SEQ.json", m_CardStories,
          oneText(&CardStorySeqData::INDEX, "INDEX", "a card story's title"));
  eachRow("Scripts/Card/CARD_INFO.json", m_CardInfo,
          oneText(&CardInfoData::ITEM_CODE, "ITEM_CODE", "a card's name"));
  // The characters' names (code mod 10) of the endings and gifts.
  eachRow("Scripts/DIRECTION_SEQ.json", m_Catalogue, [](const auto& row, const auto& name) {
    int32_t code = row.CHAR_CODE;
    if (code >= 101 && code <= 105) name(code % 10, "CHAR_CODE", "a character's name");
  });
  for (const auto& [code, why] : kStoryCodes) need(code, nullptr, 0, "", why);

  size_t bundleCount = 0;
  for (const auto& [code, where] : bundleNeeds) {
    ++bundleCount;
    if (m_BundleTexts.texts.count(code)) continue;
    std::string message = "text " + std::to_string(code) + " (" + where.why +
                          ") is not in Scripts/STRING_SERVER.json";
    if (where.file)
      ErrorAt(where.file, where.element, where.key, message);
    else
      Error(m_BundleTexts.file, 0, message);
  }
  for (const auto& [code, why] : kLocalCodes) {
    if (!m_LocalTexts.texts.count(code))
      Error(m_LocalTexts.file, 0,
            "text " + std::to_string(code) + " (" + why + ") is not in the built-in table");
  }

  // Option labels are script lines: each must speak in every language folder read.
  const SourceFile* selects = fileOf("Scripts/SELECT.json");
  std::set<std::pair<std::string, int32_t>> labels;
  for (const auto& [name, story] : m_Stories) {
    if (!story) continue;
    for (const auto& [index, line] : story->lines) {
      if (line.SELECT_TYPE == 0) continue;
      for (size_t s = 0; s < m_Selects.size(); ++s) {
        const auto& option = m_Selects[s];
        if (option.SELECT_CODE != line.SELECT_TYPE || !story->lines.count(option.INDEX_BUTTON))
          continue;
        if (!labels.insert({name, option.INDEX_BUTTON}).second) continue;
        for (const std::string& path : m_ScriptsOfStory[name]) {
          const auto found = m_Scripts.find(path);
          if (found == m_Scripts.end() || !found->second) continue;
          const auto& script = found->second;
          auto text = script->find(option.INDEX_BUTTON);
          if (text == script->end() || text->second.empty())
            ErrorAt(selects, s, "INDEX_BUTTON",
                    "choice " + std::to_string(option.SELECT_CODE) + ": label line " +
                        std::to_string(option.INDEX_BUTTON) + " has no text in " + path);
        }
      }
    }
  }
  m_Report.summary.push_back("texts: " + std::to_string(bundleCount) + " bundle codes and " +
                             std::to_string(std::size(kLocalCodes)) +
                             " built-in codes needed, in " +
                             std::to_string(m_LanguageColumns.size()) + " languages");
}

}  // namespace content
