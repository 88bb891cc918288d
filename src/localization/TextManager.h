#pragma once
// Every fixed interface text, by numeric text code, in the current language. Two tables:
// - the local table, built into the application ("Scripts/STRING_LOCAL"), there from the very
//   start, for the screens shown before any content exists;
// - the bundle table, from the downloaded content ("Scripts/STRING_SERVER.json" of bundle
//   Scripts), filled once content is ready; until then every bundle text reads "".
//
// A table file is a JSON array of {"INDEX": code, "SCRIPT": {"ENGLISH": "...", "KOREAN": ...}}
// objects (other members are ignored). Loading keeps only the column of the current language;
// an element whose SCRIPT lacks that column still defines the code, with an empty text. An
// element without SCRIPT is skipped. A code that no element defines reads "". The first
// element of a code wins; later duplicates are reported. Text that is not a JSON array, and
// elements that do not read, are reported with the table's name and position and leave the
// table empty or the element out.
//
// A language change restarts the game, which loads both tables again; they are never
// switched in place. The tables also remember which language columns they carry, so the
// language screen offers only languages that have texts.
//
// A scene-object singleton (second family); while it exists it answers the frame's text
// lookups (popups, toasts).
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "content/Enums.h"
#include "frame/SingletonSceneObject.h"
#include "localization/Language.h"

class TextManager : public Tirvex::NewSingletonSceneObject<TextManager> {
 public:
  static constexpr const char* kLOCAL_TEXT_PATH = "Scripts/STRING_LOCAL";
  static constexpr const char* kBUNDLE_TEXT_PATH = "Scripts/STRING_SERVER.json";

  std::unordered_map<int32_t, std::string> m_DicLocalText;
  std::unordered_map<int32_t, std::string> m_DicBundleText;

  ~TextManager() override;

  // --- lookups ("" for an unknown code)
  std::string GetLocalText(int32_t code) const;
  std::string GetBundleText(int32_t code) const;
  // A code drawn uniformly from [min, max] (both inclusive, in either order).
  std::string GetRandomLocalText(int32_t min, int32_t max) const;
  std::string GetRandomBundleText(int32_t min, int32_t max) const;

  // --- loading (each clears its table first)
  void LoadJson(const std::string& json, bool isLocal);
  // The built-in text resource at `path` ("Scripts/STRING_LOCAL"; ".json" is tried too).
  void LoadLocalTextFile(const std::string& path);
  void LoadBundleTextFile(const std::string& json);
  // The text entry `path` ("Scripts/STRING_SERVER.json") of a content bundle; `extension` is
  // not used. A missing entry is reported and leaves the bundle table empty.
  void LoadBundleTextFile(kBUNDLE_NAME bundleName, const std::string& path,
                          const std::string& extension);

  // --- languages the tables carry
  // Whether the local table, and the bundle table once it holds texts, have a column for
  // `language` in some element.
  bool CarriesLanguage(Language language) const;
  bool IsBundleTextLoaded() const { return m_BundleLoaded; }
  // Counts table loads, so that labels showing table texts can tell they are stale.
  uint64_t Generation() const { return s_Generation; }

  void OnAttach() override;
  void DisposeObject() override;

 private:
  void Fill(std::unordered_map<int32_t, std::string>& table, std::set<std::string>& columns,
            const std::string& json, const std::string& source);

  std::set<std::string> m_LocalColumns;
  std::set<std::string> m_BundleColumns;
  bool m_BundleLoaded = false;
  // Across instances, so a new manager never repeats an old count.
  static inline uint64_t s_Generation = 0;
};
