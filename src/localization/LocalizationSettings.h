#pragma once
// The game's language: one at a time, chosen from a fixed list of supported languages.
//
// The list is configuration, read once from the built-in resource "LocalizationSettings"
// (resources/LocalizationSettings.json) on first access:
//
//   {"languages": [
//     {"language": "English", "name": "English", "code": "en", "font": "latin", "default": true},
//     {"language": "Korean",  "name": "한국어",   "code": "ko", "font": "cjk"}, ...]}
//
// "language" is a member name of Language; "name" is how the language calls itself (the
// language screen shows it), "code" its BCP 47 tag, "font" the font family its texts prefer
// ("latin" or "cjk"). Exactly one entry should be the default. A file that is missing or does
// not read is reported and the list is English alone; entries that do not read are reported
// and left out; without a default entry the first one serves.
//
// The current language is, in this order: the stored choice (preference
// "Ombrelune_Localization", a member name; empty, or a name that is no language, counts as no
// choice), the first listed entry matching the device language (from LC_ALL, LC_MESSAGES or
// LANG, the first one set), the default entry. Nothing is cached, so a stored change is seen
// at once.
#include <string>
#include <vector>

#include "localization/Language.h"
#include "platform/Json.h"

struct LocalizationData {
  Language m_Language = Language::English;
  bool m_IsDefault = false;
  // How the language is presented (not consulted by the resolution order).
  std::string m_Name;
  std::string m_Code;
  std::string m_Font;
};

class LocalizationSettings {
 public:
  static constexpr const char* kPREFERENCE_KEY = "Ombrelune_Localization";
  static constexpr const char* kASSET_PATH = "Resources";
  static constexpr const char* kASSET_NAME = "LocalizationSettings";

  std::vector<LocalizationData> m_List;
  Language m_Language = Language::English;  // kept with the settings; no operation reads it

  static LocalizationSettings& Instance();

  // --- the current language
  Language GetCurrentLanguage() const;
  std::string GetCurrentLanguageToString() const;
  bool IsCurrentLanguage(Language language) const { return language == GetCurrentLanguage(); }
  // Stores `language` when it differs from the current one and is listed; otherwise nothing.
  void SetLanguage(Language language);
  std::string GetSaveData() const;
  void SaveData(Language language);

  // --- the list
  const std::vector<LocalizationData>& GetLanguageList() const { return m_List; }
  // The first entry of that language, or null.
  const LocalizationData* Find(Language language) const;
  const LocalizationData& DefaultEntry() const;

  // The device's language from the environment (Unknown when none is set or known).
  static Language GetDeviceLanguage();

  // Replaces the list from settings JSON text; `source` names it in reports. Start-up reads
  // the built-in resource; tests and tools call this directly.
  void LoadFromText(const std::string& text, const std::string& source);
  // Reads the built-in resource again.
  void Reload();

 private:
  LocalizationSettings();
  void Load(const platform::Json& root, const std::string& source);
};
