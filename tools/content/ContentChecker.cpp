/*
 * Runs the rule groups over a content source folder and gathers what they find in one sorted
 * report. Run checks the folders, collects the offered languages and then calls the groups in
 * turn; they share the member state and the caches. Open parses a JSON file once and keeps it with
 * its line positions, which Error and ErrorAt use to place a problem. The lookups for script
 * folders, assets and atlas sprites report nothing themselves and leave the verdict to their
 * caller.
 */
#include "ContentChecker.h"

#include <algorithm>

#include "localization/Language.h"
#include "localization/LocalizationSettings.h"
#include "platform/Resources.h"
#include "story/StoryManager.h"

namespace content {

namespace fs = std::filesystem;

std::string CheckProblem::Text() const {
  if (line > 0) return file + ": line " + std::to_string(line) + ": " + message;
  if (!file.empty()) return file + ": " + message;
  return message;
}

ContentChecker::ContentChecker(CheckOptions options) : m_Options(std::move(options)) {}

ContentChecker::~ContentChecker() = default;

// Bad folders end the run before the rule groups, which would otherwise report file after file as
// missing.
CheckReport ContentChecker::Run() {
  m_Report = {};
  std::error_code ec;
  if (!fs::is_directory(m_Options.source, ec)) {
    m_Report.problems.push_back(
        {m_Options.source.string(), 0, "is not a folder (the content source)"});
    return m_Report;
  }
  for (const fs::path& dir : m_Options.assetDirs) {
    if (!fs::is_directory(dir, ec))
      m_Report.problems.push_back({dir.string(), 0, "is not a folder (an asset folder)"});
  }
  if (!m_Report.problems.empty()) return m_Report;

  // The languages the game offers are those of its built-in language list.
  for (const LocalizationData& entry : LocalizationSettings::Instance().GetLanguageList()) {
    std::string name = localization::LanguageName(entry.m_Language);
    // Entries sharing a name are kept once. Names and columns are appended together, so the same
    // index means the same language in both lists.
    if (std::find(m_LanguageNames.begin(), m_LanguageNames.end(), name) != m_LanguageNames.end())
      continue;
    m_LanguageNames.push_back(name);
    m_LanguageColumns.push_back(localization::ColumnKey(entry.m_Language));
  }

  CheckTables();
  CheckStories();
  CheckChats();
  CheckTexts();
  CheckTemplates();
  CheckAssets();
  CheckRoutes();

  std::string languages;
  for (const std::string& name : m_LanguageNames)
    languages += (languages.empty() ? "" : ", ") + name;
  // Goes to the front but is built last, because the file count is known only after the groups
  // have opened their files.
  m_Report.summary.insert(
      m_Report.summary.begin(),
      std::to_string(m_Files.size()) + " files read; languages offered: " + languages);
  std::stable_sort(m_Report.problems.begin(), m_Report.problems.end(),
                   [](const CheckProblem& a, const CheckProblem& b) {
                     return a.file != b.file ? a.file < b.file : a.line < b.line;
                   });
  return m_Report;
}

// Null means the file is absent. An unreadable or malformed file still comes back, with ok false,
// so callers must test both.
const ContentChecker::SourceFile* ContentChecker::Open(const std::string& bundle,
                                                       const std::string& path, bool required,
                                                       const std::string& namedBy) {
  std::string name = bundle + "/" + path;
  auto found = m_Files.find(name);
  // Parse problems are reported once, as later calls end here. Absent files are not stored, so
  // each required request reports again with its own namedBy.
  if (found != m_Files.end()) return found->second.get();
  fs::path full = m_Options.source / bundle / path;
  std::error_code ec;
  if (!fs::is_regular_file(full, ec)) {
    if (required)
      m_Report.problems.push_back(
          {name, 0, "missing" + (namedBy.empty() ? std::string() : " (named by " + namedBy + ")")});
    return nullptr;
  }
  auto file = std::make_unique<SourceFile>();
  file->name = name;
  std::optional<std::string> text = platform::ReadTextFile(full);
  if (!text) {
    m_Report.problems.push_back({name, 0, "cannot be read"});
  } else {
    std::string error;
    size_t byte = 0;
    file->json = platform::ParseJsonBounded(*text, &error, &byte);
    if (file->json.is_discarded()) {
      if (byte > 0) {
        int line = 0, column = 0;
        // The parser counts bytes from 1 and Position from 0, so byte 1 becomes offset 0. Byte 0
        // means no position and takes the other branch.
        JsonLines::Position(*text, byte - 1, line, column);
        m_Report.problems.push_back(
            {name, line, "column " + std::to_string(column) + ": malformed JSON"});
      } else {
        m_Report.problems.push_back({name, 0, error});
      }
    } else {
      file->lines = JsonLines::Scan(*text);
      file->ok = true;
    }
  }
  return m_Files.emplace(name, std::move(file)).first->second.get();
}

void ContentChecker::Error(const SourceFile* file, int line, const std::string& message) {
  m_Report.problems.push_back({file ? file->name : std::string(), line, message});
}

void ContentChecker::ErrorAt(const SourceFile* file, size_t element, const std::string& key,
                             const std::string& message) {
  int line = 0;
  if (file)
    line = key.empty() ? file->lines.ElementLine(element) : file->lines.KeyLine(element, key);
  Error(file, line, message);
}

std::vector<std::string> ContentChecker::ScriptFolders(
    const Tirvex::DIRECTION_SEQ_DATA& row) const {
  // The folders the story player reads for each offered language.
  std::vector<std::string> folders;
  for (const std::string& language : m_LanguageNames) {
    std::string folder =
        StoryManager::ScriptFolder(static_cast<Tirvex::kEPISODE_TYPE>(row.EP_TYPE), language);
    // Several languages can share one folder, which is then listed once, in language order.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  return folders;
}

bool ContentChecker::HasAsset(const std::string& bundle, const std::string& path) const {
  std::error_code ec;
  if (fs::is_regular_file(m_Options.source / bundle / path, ec)) return true;
  for (const fs::path& dir : m_Options.assetDirs)
    if (fs::is_regular_file(dir / bundle / path, ec)) return true;
  return false;
}

// A cached empty optional means the atlas was looked for and not found, and gives null; an atlas
// without sprites gives an empty set. Sprites are merged over all roots.
const std::set<std::string>* ContentChecker::AtlasSprites(const std::string& name) const {
  auto found = m_Atlases.find(name);
  if (found != m_Atlases.end()) return found->second ? &*found->second : nullptr;
  std::optional<std::set<std::string>> sprites;
  std::vector<fs::path> roots{m_Options.source};
  roots.insert(roots.end(), m_Options.assetDirs.begin(), m_Options.assetDirs.end());
  for (const fs::path& root : roots) {
    for (const char* extension : {".prefab", ".asset"}) {
      fs::path descriptor = root / "atlas" / "Atlas" / (name + extension);
      std::optional<std::string> text = platform::ReadTextFile(descriptor);
      if (!text) continue;
      platform::Json json = platform::Json::parse(*text, nullptr, false);
      if (!json.is_object() || !json.contains("sprites") || !json["sprites"].is_array()) continue;
      // Created before the loop, so a descriptor with an empty list still counts as an atlas.
      if (!sprites) sprites.emplace();
      for (const platform::Json& sprite : json["sprites"])
        if (sprite.is_object() && sprite.contains("name") && sprite["name"].is_string())
          sprites->insert(sprite["name"].get<std::string>());
    }
    // A folder of pictures that the content tool packs into the atlas.
    std::error_code ec;
    fs::path folder = root / "atlas" / "Atlas" / name;
    if (fs::is_directory(folder, ec)) {
      if (!sprites) sprites.emplace();
      for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".png") sprites->insert(entry.path().stem().string());
    }
  }
  auto& slot = m_Atlases[name];
  slot = std::move(sprites);
  return slot ? &*slot : nullptr;
}

}  // namespace content
