#pragma once
// The content checker: reads a content source folder the way the game reads the built bundles
// and tells the author what would go wrong for a player, before a player finds it.
//
// Rule groups, one source file each:
// - tables (ContentCheckerTables.cpp): every table and story file binds to the game's own
//   record with no unknown key, no value of the wrong type and no missing key the record needs;
// - stories (ContentCheckerStories.cpp): direction lines run 1, 2, 3, ... with no gap; every
//   choice option, critical branch and button line names a line of the story that opens it;
//   script files exist in every language folder the game reads;
// - chats (ContentCheckerChats.cpp): every chat's script binds, ends on an escaping line, and
//   offers choice lists that exist, on lines the player sends, labelled by its own lines;
// - texts (ContentCheckerTexts.cpp): every text code that content or the game names resolves
//   in every language the language list offers, in the bundle or built-in text table;
// - templates (ContentCheckerTemplates.cpp): every label of the game's screen templates names
//   a text code that speaks every offered language, or says that its screen sets its text;
// - assets (ContentCheckerAssets.cpp): every picture, atlas sprite and sound that content
//   names exists in the source folder or in one of the asset folders (the generated pictures
//   and sounds, laid out like the source);
// - routes (ContentCheckerRoutes.cpp, RouteFinder.h): every ending and the true ending can be
//   reached from the prologue by some sequence of choices; the shortest one is reported.
//
// Problems are errors with the file (relative to the source folder) and line they belong to.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "JsonLines.h"
#include "content/records/CardData.h"
#include "content/records/CostumeTableData.h"
#include "content/records/DLCTableData.h"
#include "content/records/DMData.h"
#include "content/records/EventData.h"
#include "content/records/ItemTableData.h"
#include "content/records/LobbyBannerData.h"
#include "content/records/MEMORY_DATA.h"
#include "content/records/QuestData.h"
#include "content/records/ShopData.h"
#include "content/records/ValueTableData.h"
#include "platform/Json.h"
#include "story/StoryData.h"

namespace content {

struct CheckOptions {
  // The content source folder (<bundle>/<resource path>, as `ombrelune-content build` reads).
  std::filesystem::path source;
  // Folders laid out like the source that hold the pictures and sounds generated for it
  // (`ombrelune-gen --content DIR`). Without any, the asset rules are skipped.
  std::vector<std::filesystem::path> assetDirs;
};

struct CheckProblem {
  std::string file;  // relative to the source folder, or a built-in resource's path
  int line = 0;      // 0 = the file as a whole
  std::string message;
  std::string Text() const;
};

struct CheckReport {
  std::vector<CheckProblem> problems;
  // What was checked (printed on success too).
  std::vector<std::string> summary;
  // The shortest route to each ending.
  std::vector<std::string> routes;
  bool Ok() const { return problems.empty(); }
};

class ContentChecker {
 public:
  explicit ContentChecker(CheckOptions options);
  ~ContentChecker();
  CheckReport Run();

  // One JSON file of the source, parsed, with the lines of its elements.
  struct SourceFile {
    std::string name;  // "scripts/Scripts/ITEM.json"
    platform::Json json;
    JsonLines lines;
    bool ok = false;  // parsed
  };

  // A direction file with its lines by INDEX, and the place it was named from.
  struct Story {
    const SourceFile* file = nullptr;
    std::map<int32_t, Tirvex::EPISODE_DATA> lines;
    std::map<int32_t, size_t> elementOf;  // line INDEX -> element of the file
  };

 private:
  // --- loading
  // The file at `path` inside the bundle folder `bundle` of the source; null when it is absent
  // (reported when `required`, with `namedBy` saying who asks for it).
  const SourceFile* Open(const std::string& bundle, const std::string& path, bool required,
                         const std::string& namedBy = {});
  template <typename T>
  std::vector<T> ReadTable(const std::string& path, const std::vector<std::string>& required,
                           bool requiredFile = true);
  const Story* ReadStory(const std::string& directionFile, const std::string& namedBy);
  // The script lines of a story in a language folder: INDEX -> text; null when absent.
  const std::map<int32_t, std::string>* ReadScript(const std::string& folder,
                                                   const std::string& scriptFile,
                                                   const std::string& namedBy);

  // --- reporting
  void Error(const SourceFile* file, int line, const std::string& message);
  void ErrorAt(const SourceFile* file, size_t element, const std::string& key,
               const std::string& message);

  // --- rule groups
  void CheckTables();
  void CheckStories();
  void CheckChats();
  void CheckTexts();
  void CheckTemplates();
  void CheckAssets();
  void CheckRoutes();

  // --- helpers of the rule groups
  // The language folders a catalogue row's script is read from, one per offered language.
  std::vector<std::string> ScriptFolders(const Tirvex::DIRECTION_SEQ_DATA& row) const;
  bool HasAsset(const std::string& bundle, const std::string& path) const;
  // The sprite names of an atlas (descriptor "Atlas/<name>.prefab" or ".asset"); null when
  // the atlas is in no folder.
  const std::set<std::string>* AtlasSprites(const std::string& name) const;

  CheckOptions m_Options;
  CheckReport m_Report;
  std::map<std::string, std::unique_ptr<SourceFile>> m_Files;
  std::map<std::string, std::unique_ptr<Story>> m_Stories;
  std::map<std::string, std::unique_ptr<std::map<int32_t, std::string>>> m_Scripts;
  mutable std::map<std::string, std::optional<std::set<std::string>>> m_Atlases;
  // Direction file -> the script files read with it.
  std::map<std::string, std::set<std::string>> m_ScriptsOfStory;

  // The offered languages: folder names ("English") and text columns ("ENGLISH").
  std::vector<std::string> m_LanguageNames;
  std::vector<std::string> m_LanguageColumns;

  // The tables, bound with the game's records.
  std::vector<Tirvex::DIRECTION_SEQ_DATA> m_Catalogue;
  std::vector<Tirvex::SELECT_DATA> m_Selects;
  std::vector<Tirvex::SELECT_CRITICAL_DATA> m_Criticals;
  std::vector<ItemTableData> m_Items;
  std::vector<CostumeTableData> m_Costumes;
  std::vector<ValueTableData> m_Values;
  std::vector<QuestData> m_Quests;
  std::vector<SHOP_DATA> m_Shop;
  std::vector<GachaRewardTableData> m_Gacha;
  std::vector<Ombrelune::EventData> m_Events;
  std::vector<DLCTableData> m_DLC;
  std::vector<LobbyBannerData> m_Banners;
  std::vector<DMCharacterData> m_DMCharacters;
  std::vector<DMStorySeqData> m_DMStories;
  std::vector<DMSelectData> m_DMSelects;
  std::vector<DMAffectionData> m_DMAffection;
  std::vector<DMTutorialData> m_DMTutorial;
  std::vector<CardCharacterData> m_CardCharacters;
  std::vector<CardInfoData> m_CardInfo;
  std::vector<CardMaterialData> m_CardMaterials;
  std::vector<CardStorySeqData> m_CardStories;
  std::vector<CardTutorialData> m_CardTutorial;
  std::vector<Tirvex::MEMORY_DATA> m_Memory;
  // The text tables: code -> column -> text, and where each code is written.
  struct TextTable {
    const SourceFile* file = nullptr;
    std::string name;
    std::map<int32_t, std::map<std::string, std::string>> texts;
    std::map<int32_t, size_t> elementOf;
  };
  TextTable m_BundleTexts;
  TextTable m_LocalTexts;
  std::unique_ptr<SourceFile> m_LocalTextFile;
};

}  // namespace content
