/*
 * Loads the list of supported languages and works out which one is current. Reload, LoadFromText
 * and Load form a chain from resource to JSON to entries, and each failure along it leaves an
 * English-only list, so the list is never empty after loading. The current language is resolved
 * anew on each request from the stored preference, the environment and that list. Only the stored
 * choice is ever written back.
 */
#include "localization/LocalizationSettings.h"

#include <cstdlib>

#include "frame/PreferenceManager.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace {

// The fixed fallback when the configuration cannot be read, so that a current language always
// exists.
LocalizationData EnglishDefault() {
  LocalizationData english;
  english.m_Language = Language::English;
  english.m_IsDefault = true;
  english.m_Name = "English";
  english.m_Code = "en";
  english.m_Font = "latin";
  return english;
}

}  // namespace

// The first call constructs the object, and the constructor loads the list, so callers find it
// filled.
LocalizationSettings& LocalizationSettings::Instance() {
  static LocalizationSettings instance;
  return instance;
}

LocalizationSettings::LocalizationSettings() {
  Reload();
}

void LocalizationSettings::Reload() {
  std::string file = std::string(kASSET_NAME) + ".json";
  auto text = platform::Resources::Instance().ReadBuiltinText(file);
  if (!text) {
    platform::LogError("localization: the built-in resource " + file +
                       " is missing; only English is offered");
    m_List = {EnglishDefault()};
    return;
  }
  LoadFromText(*text, file);
}

void LocalizationSettings::LoadFromText(const std::string& text, const std::string& source) {
  // With exceptions switched off, a syntax error comes back as a discarded value, which has to be
  // tested before the root is used.
  platform::Json root = platform::Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    platform::LogError("localization: " + source + " is not valid JSON; only English is offered");
    m_List = {EnglishDefault()};
    return;
  }
  Load(root, source);
}

// Rebuilds the list from scratch, so pointers obtained earlier from Find or DefaultEntry do not
// survive a load. Faulty entries are skipped one by one; the English fallback applies only when no
// entry is left.
void LocalizationSettings::Load(const platform::Json& root, const std::string& source) {
  m_List.clear();
  const platform::Json* list = nullptr;
  if (root.is_object()) {
    auto it = root.find("languages");
    if (it != root.end() && it->is_array()) list = &*it;
  }
  if (!list) {
    platform::LogError("localization: " + source +
                       " has no \"languages\" array; only English is offered");
    m_List = {EnglishDefault()};
    return;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const platform::Json& entry = (*list)[i];
    std::string where = source + ": languages[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      platform::LogError("localization: " + where + " is not an object; skipped");
      continue;
    }
    // A missing key gives an empty text silently, a value of the wrong type gives one with a
    // report. For "language" an empty text is no member name, so the entry is then skipped.
    auto text = [&](const char* key) -> std::string {
      auto it = entry.find(key);
      if (it == entry.end()) return {};
      if (!it->is_string()) {
        platform::LogError("localization: " + where + "." + key + " is not a text; ignored");
        return {};
      }
      return it->get<std::string>();
    };
    LocalizationData data;
    std::string name = text("language");
    if (!localization::LanguageFromName(name, data.m_Language)) {
      platform::LogError("localization: " + where + " names no language (\"" + name +
                         "\"); skipped");
      continue;
    }
    if (auto it = entry.find("default"); it != entry.end()) {
      if (it->is_boolean())
        data.m_IsDefault = it->get<bool>();
      else
        platform::LogError("localization: " + where + ".default is not a boolean; ignored");
    }
    data.m_Name = text("name");
    // The member name stands in for a missing display name, so m_Name is not empty for any loaded
    // entry.
    if (data.m_Name.empty()) data.m_Name = name;
    data.m_Code = text("code");
    data.m_Font = text("font");
    m_List.push_back(std::move(data));
  }
  if (m_List.empty()) {
    platform::LogError("localization: " + source + " lists no language; only English is offered");
    m_List = {EnglishDefault()};
    return;
  }
  // The count serves only the reports. DefaultEntry makes the choice itself: the first marked
  // entry, or the front of the list when none is marked.
  int defaults = 0;
  for (const auto& data : m_List) defaults += data.m_IsDefault ? 1 : 0;
  if (defaults == 0) {
    platform::LogError("localization: " + source + " marks no default language; using " +
                       localization::LanguageName(m_List.front().m_Language));
  } else if (defaults > 1) {
    platform::LogWarning("localization: " + source +
                         " marks several default languages; the first one is used");
  }
}

const LocalizationData* LocalizationSettings::Find(Language language) const {
  for (const auto& data : m_List)
    if (data.m_Language == language) return &data;
  return nullptr;
}

const LocalizationData& LocalizationSettings::DefaultEntry() const {
  for (const auto& data : m_List)
    if (data.m_IsDefault) return data;
  return m_List.front();  // never empty: loading keeps at least English
}

Language LocalizationSettings::GetCurrentLanguage() const {
  Language stored;
  // A stored name counts even if the list has no entry for it, so Find on the result may return
  // null.
  if (localization::LanguageFromName(GetSaveData(), stored)) return stored;
  // Load admits no entry for Unknown, so an unrecognised device language finds nothing here and
  // falls through to the default entry.
  if (const LocalizationData* device = Find(GetDeviceLanguage())) return device->m_Language;
  return DefaultEntry().m_Language;
}

std::string LocalizationSettings::GetCurrentLanguageToString() const {
  return localization::LanguageName(GetCurrentLanguage());
}

void LocalizationSettings::SetLanguage(Language language) {
  // The comparison is with the resolved language: if the device already yields Korean and nothing
  // is stored, choosing Korean writes nothing and the game goes on following the device.
  if (language == GetCurrentLanguage()) return;
  if (Find(language)) SaveData(language);
}

std::string LocalizationSettings::GetSaveData() const {
  return Tirvex::PreferenceManager::Instance().LoadString(kPREFERENCE_KEY);
}

// Writes without checking the list; SetLanguage makes that check before calling it.
void LocalizationSettings::SaveData(Language language) {
  Tirvex::PreferenceManager::Instance().SaveString(kPREFERENCE_KEY,
                                                   localization::LanguageName(language));
}

Language LocalizationSettings::GetDeviceLanguage() {
  // The POSIX order for messages: LC_ALL overrides LC_MESSAGES, which overrides LANG.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is set and not empty decides, even if its language is unknown:
    // LC_ALL "C" with LANG "ko_KR" gives Unknown, and LANG is not consulted.
    if (value && *value) return localization::LanguageFromLocale(value);
  }
  return Language::Unknown;
}
