/*
 * Holds two code-to-text tables and answers lookups from them. The load functions hand their JSON
 * to Fill, which replaces one table with its set of language columns and raises the shared
 * generation counter that TextInitializer compares to find stale labels. Fill takes the language
 * from LocalizationSettings, so the language has to be set before a table is loaded. OnAttach
 * routes the frame's text lookups here, and DisposeObject or the destructor of the live instance
 * disconnects them.
 */
#include "localization/TextManager.h"

#include <limits>
#include <random>
#include <utility>

#include "content/ResourceManager.h"
#include "frame/FrameTexts.h"
#include "localization/LocalizationSettings.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace {

std::string Lookup(const std::unordered_map<int32_t, std::string>& table, int32_t code) {
  auto it = table.find(code);
  return it == table.end() ? std::string() : it->second;
}

int32_t Draw(int32_t min, int32_t max) {
  // std::uniform_int_distribution requires min <= max, so a call with 5 and 2 is swapped and can
  // give 2, 3, 4 or 5.
  if (min > max) std::swap(min, max);
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int32_t>(min, max)(engine);
}

}  // namespace

TextManager::~TextManager() {
  // Only the live instance answers the frame's lookups.
  if (Exists() && &Instance() == this) Tirvex::FrameTexts::SetLookup({});
}

void TextManager::OnAttach() {
  // The lambda captures nothing and fetches the instance on each call, so it never holds a pointer
  // to a manager that is gone.
  Tirvex::FrameTexts::SetLookup([](int code, bool isBundle) -> std::string {
    if (!TextManager::Exists()) return {};
    const TextManager& texts = TextManager::Instance();
    return isBundle ? texts.GetBundleText(code) : texts.GetLocalText(code);
  });
}

void TextManager::DisposeObject() {
  m_DicLocalText.clear();
  m_DicBundleText.clear();
  m_LocalColumns.clear();
  m_BundleColumns.clear();
  m_BundleLoaded = false;
  ++s_Generation;
  Tirvex::FrameTexts::SetLookup({});
  Tirvex::NewSingletonSceneObject<TextManager>::DisposeObject();
}

std::string TextManager::GetLocalText(int32_t code) const {
  return Lookup(m_DicLocalText, code);
}

std::string TextManager::GetBundleText(int32_t code) const {
  return Lookup(m_DicBundleText, code);
}

// The draw does not look at which codes exist: with only 10 and 12 defined, a range of 10 to 12
// can draw 11 and return an empty text.
std::string TextManager::GetRandomLocalText(int32_t min, int32_t max) const {
  return GetLocalText(Draw(min, max));
}

std::string TextManager::GetRandomBundleText(int32_t min, int32_t max) const {
  return GetBundleText(Draw(min, max));
}

void TextManager::LoadJson(const std::string& json, bool isLocal) {
  if (isLocal) {
    Fill(m_DicLocalText, m_LocalColumns, json, "the local text table");
  } else {
    Fill(m_DicBundleText, m_BundleColumns, json, "the bundle text table");
    // Set even when the JSON was empty or unreadable, so it tells that a load has run, not that
    // texts exist.
    m_BundleLoaded = true;
  }
}

void TextManager::LoadLocalTextFile(const std::string& path) {
  auto& resources = platform::Resources::Instance();
  auto text = resources.ReadBuiltinText(path);
  if (!text && !path.ends_with(".json")) text = resources.ReadBuiltinText(path + ".json");
  if (!text) {
    platform::LogError("texts: the built-in text table " + path + " is missing");
    // An empty text still goes through Fill, which clears the old table and returns before
    // parsing.
    text.emplace();
  }
  Fill(m_DicLocalText, m_LocalColumns, *text, path);
}

void TextManager::LoadBundleTextFile(const std::string& json) {
  LoadJson(json, false);
}

void TextManager::LoadBundleTextFile(kBUNDLE_NAME bundleName, const std::string& path,
                                     const std::string& /*extension*/) {
  auto text = Tirvex::ResourceManager::Instance().LoadBundle<std::string>(bundleName, path, "");
  if (!text) {
    platform::LogError("texts: the bundle text table " + path + " is missing from bundle " +
                       BundleName(bundleName));
    // Fill does not run on this path, so its clearing and generation step are done here;
    // m_BundleLoaded keeps its earlier value.
    m_DicBundleText.clear();
    m_BundleColumns.clear();
    ++s_Generation;
    return;
  }
  LoadJson(*text, false);
}

bool TextManager::CarriesLanguage(Language language) const {
  std::string column = localization::ColumnKey(language);
  if (!m_LocalColumns.count(column)) return false;
  // A bundle table without any text cannot tell; it is not held against a language.
  return m_BundleColumns.empty() || m_BundleColumns.count(column) != 0;
}

void TextManager::Fill(std::unordered_map<int32_t, std::string>& table,
                       std::set<std::string>& columns, const std::string& json,
                       const std::string& source) {
  // Cleared before parsing, so a failed load leaves no texts of the previous load behind, and
  // labels see a new generation either way.
  table.clear();
  columns.clear();
  ++s_Generation;
  if (json.empty()) return;
  // The last argument turns exceptions off: malformed input gives a discarded value, tested on the
  // next line.
  platform::Json root = platform::Json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_array()) {
    platform::LogError("texts: " + source + " is not a JSON array; it stays empty");
    return;
  }
  const std::string column =
      localization::ColumnKey(LocalizationSettings::Instance().GetCurrentLanguage());
  int duplicates = 0;
  for (size_t i = 0; i < root.size(); ++i) {
    const platform::Json& element = root[i];
    auto report = [&](const std::string& what) {
      platform::LogError("texts: " + source + "[" + std::to_string(i) + "] " + what + "; skipped");
    };
    if (!element.is_object()) {
      report("is not an object");
      continue;
    }
    auto script = element.find("SCRIPT");
    if (script == element.end()) continue;  // a row without texts defines no code
    if (!script->is_object()) {
      report("has a SCRIPT that is not an object");
      continue;
    }
    auto index = element.find("INDEX");
    // Compared as 64 bits, so that an index such as 2147483648 is rejected here and not narrowed
    // to a wrong code by the cast below.
    if (index == element.end() || !index->is_number_integer() ||
        index->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        index->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
      report("has no 32-bit integer INDEX");
      continue;
    }
    // Every key of the row is recorded, not just the current language's, and a key counts even if
    // its text is null or empty. CarriesLanguage relies on this to judge languages that are not
    // loaded.
    for (auto& [key, value] : script->items()) columns.insert(key);
    std::string text;
    if (auto it = script->find(column); it != script->end()) {
      if (it->is_string()) {
        text = it->get<std::string>();
      } else if (!it->is_null()) {
        platform::LogError("texts: " + source + "[" + std::to_string(i) + "] SCRIPT." + column +
                           " is not a text; it reads as empty");
      }
    }
    // emplace does not overwrite: with code 7 in three rows the first text stays and duplicates
    // ends at 2.
    if (!table.emplace(static_cast<int32_t>(index->get<int64_t>()), std::move(text)).second)
      ++duplicates;
  }
  if (duplicates > 0) {
    platform::LogWarning("texts: " + source + " defines " + std::to_string(duplicates) +
                         " code(s) more than once; the first definition is kept");
  }
}
