/*
 * Builds one JSON tree out of layers and answers lookups by dotted key. Load merges the built-in
 * file, the user's file, an optional extra file and the environment in that order, so later layers
 * override earlier ones. Lookups and Set load the tree on first use if nobody has done so. Calling
 * Load again starts from an empty tree and so drops whatever Set had stored. Load also passes a
 * configured folder list on to Resources, which affects later resource lookups.
 */
#include "platform/Settings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/Log.h"
#include "platform/Resources.h"

extern char** environ;

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr const char* kEnvPrefix = "OMBRELUNE_";

std::string Upper(std::string text) {
  // The cast matters because toupper() is undefined for negative values, which a plain char can
  // hold for non-ASCII bytes.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Objects merge key by key; anything else is replaced whole, arrays included. Merging
// {"a":{"y":3}} into {"a":{"x":1,"y":2}} keeps x at 1 and sets y to 3, while a list [3] laid over
// [1,2] leaves just [3].
void DeepMerge(Json& target, const Json& layer) {
  for (auto it = layer.begin(); it != layer.end(); ++it) {
    auto found = target.find(it.key());
    if (found != target.end() && found->is_object() && it->is_object()) {
      DeepMerge(*found, *it);
    } else {
      target[it.key()] = *it;
    }
  }
}

// Parses one settings file; `quietIfMissing` for the optional user file.
void MergeFile(Json& root, const fs::path& path, bool quietIfMissing) {
  auto text = ReadTextFile(path);
  if (!text) {
    if (!quietIfMissing) LogError("settings: cannot read " + path.string());
    return;
  }
  Json layer = Json::parse(*text, nullptr, false);
  if (layer.is_discarded()) {
    LogError("settings: " + path.string() + " is not valid JSON; skipped");
    return;
  }
  if (!layer.is_object()) {
    LogError("settings: " + path.string() + " is not a JSON object; skipped");
    return;
  }
  DeepMerge(root, layer);
}

// An empty path means there is no usable configuration folder, and Load then leaves out this
// layer.
fs::path UserSettingsFile() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
    return fs::path(xdg) / "ombrelune" / "settings.json";
  }
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return fs::path(home) / ".config" / "ombrelune" / "settings.json";
}

// Puts one environment value in place. The name's parts after the prefix are matched against
// existing keys ignoring case, descending into objects, so OMBRELUNE_FONTS_LATINBOLD reaches
// fonts.latinBold and OMBRELUNE_ANALYTICS_COLLECTOR_URL reaches analytics.collector_url. A name
// that matches nothing becomes a new lower-case key under the section its first part names.
void ApplyEnvironmentValue(Json& root, const std::string& name, const Json& value) {
  Json* node = &root;
  std::string rest = Upper(name);
  // Tells whether a section has been entered yet. A name unmatched at the root still has to supply
  // a section, while below the root the whole remainder becomes one key.
  bool atRoot = true;
  while (!rest.empty()) {
    std::string exact;
    std::string prefix;
    // An exact match ends the search; otherwise the longest fitting object key wins. With sections
    // "a" and "a_b", the name A_B_C enters "a_b" and goes on with "C". The size test makes sure at
    // least one character remains after the underscore.
    for (auto it = node->begin(); it != node->end(); ++it) {
      std::string key = Upper(it.key());
      if (key == rest) {
        exact = it.key();
        break;
      }
      if (it->is_object() && rest.size() > key.size() + 1 &&
          rest.compare(0, key.size(), key) == 0 && rest[key.size()] == '_' &&
          key.size() > prefix.size()) {
        prefix = it.key();
      }
    }
    if (!exact.empty()) {
      Json& slot = (*node)[exact];
      if (slot.is_object() && value.is_object()) {
        DeepMerge(slot, value);
      } else {
        slot = value;
      }
      return;
    }
    if (!prefix.empty()) {
      node = &(*node)[prefix];
      rest = rest.substr(prefix.size() + 1);
      atRoot = false;
      continue;
    }
    if (atRoot) {
      // Splits at the first underscore only, so NEW_SOME_KEY becomes "some_key" in section "new".
      // Names without an underscore, or with nothing before or after it, are refused.
      size_t split = rest.find('_');
      if (split == std::string::npos || split == 0 || split + 1 == rest.size()) {
        LogWarning("settings: environment variable " + std::string(kEnvPrefix) + name +
                   " names no section and key; ignored");
        return;
      }
      Json& section = (*node)[Lower(rest.substr(0, split))];
      // A section that was just created is null, and an existing one may hold a plain value; both
      // are replaced by an object so that the key can be added.
      if (!section.is_object()) section = Json::object();
      section[Lower(rest.substr(split + 1))] = value;
      return;
    }
    (*node)[Lower(rest)] = value;
    return;
  }
}

void MergeEnvironment(Json& root) {
  const size_t prefixLength = std::char_traits<char>::length(kEnvPrefix);
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string pair = *entry;
    if (pair.compare(0, prefixLength, kEnvPrefix) != 0) continue;
    // The first equals sign ends the name, so the value may contain further ones.
    size_t equals = pair.find('=');
    if (equals == std::string::npos || equals == prefixLength) continue;
    std::string name = pair.substr(prefixLength, equals - prefixLength);
    std::string text = pair.substr(equals + 1);
    // A value that reads as JSON keeps its type (numbers, booleans, lists); anything else is text.
    Json value = Json::parse(text, nullptr, false);
    // 8080 stays a number and hello becomes text. To pass digits as text, the variable's value
    // must contain JSON quotes itself.
    if (value.is_discarded()) value = text;
    ApplyEnvironmentValue(root, name, value);
  }
}

}  // namespace

Settings& Settings::Instance() {
  static Settings instance;
  return instance;
}

void Settings::EnsureLoaded() const {
  if (!m_Loaded) const_cast<Settings*>(this)->Load({});
}

void Settings::Load(const std::string& extraFile) {
  // Set before anything else because Find, called further down, goes through EnsureLoaded; with
  // the flag still false it would call Load again without end.
  m_Loaded = true;
  Json root = Json::object();

  Resources& resources = Resources::Instance();
  fs::path builtin = resources.LocateBuiltin("settings.json");
  if (builtin.empty()) {
    LogWarning("settings: no built-in settings.json in the resource folders");
  } else {
    MergeFile(root, builtin, false);
  }
  if (fs::path user = UserSettingsFile(); !user.empty()) {
    std::error_code ec;
    // A missing user file is normal and stays quiet, but one that exists and cannot be read is
    // logged.
    MergeFile(root, user, !fs::exists(user, ec));
  }
  if (!extraFile.empty()) MergeFile(root, extraFile, false);
  MergeEnvironment(root);

  // Has to happen before the lookup below, since Find reads m_Root and not the local tree.
  m_Root = std::move(root);

  if (Find("resources.dirs")) {
    std::vector<fs::path> dirs;
    // A single text counts as one folder and is not split at colons; several folders need a JSON
    // list. The built-in settings file itself was already located with the previous folders.
    for (const std::string& dir : GetStrings("resources.dirs")) dirs.emplace_back(dir);
    if (!dirs.empty()) resources.SetResourceDirs(std::move(dirs));
  }
}

// Walks the dotted path and creates what is missing: setting "a.b" when "a" holds 5 replaces the 5
// with an object containing b. The change lives in memory only.
void Settings::Set(const std::string& dottedKey, const Json& value) {
  EnsureLoaded();
  Json* node = &m_Root;
  size_t start = 0;
  while (true) {
    size_t dot = dottedKey.find('.', start);
    std::string part = dottedKey.substr(start, dot == std::string::npos ? dot : dot - start);
    if (!node->is_object()) *node = Json::object();
    if (dot == std::string::npos) {
      (*node)[part] = value;
      return;
    }
    node = &(*node)[part];
    start = dot + 1;
  }
}

// Matches each part with its exact case and gives nullptr if a part is missing or its parent is
// not an object, so list items cannot be addressed. The pointer leads into the live tree and must
// not be kept across Set or Load.
const Json* Settings::Find(const std::string& dottedKey) const {
  EnsureLoaded();
  const Json* node = &m_Root;
  size_t start = 0;
  while (true) {
    size_t dot = dottedKey.find('.', start);
    std::string part = dottedKey.substr(start, dot == std::string::npos ? dot : dot - start);
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string::npos) return node;
    start = dot + 1;
  }
}

std::string Settings::GetString(const std::string& dottedKey, const std::string& fallback) const {
  const Json* value = Find(dottedKey);
  if (!value) return fallback;
  if (value->is_string()) return value->get<std::string>();
  // An environment value such as OMBRELUNE_BACKEND_PORT=8080 arrives as a number.
  if (value->is_number() || value->is_boolean()) return value->dump();
  return fallback;
}

double Settings::GetNumber(const std::string& dottedKey, double fallback) const {
  const Json* value = Find(dottedKey);
  // Text is not converted: a stored "5" in quotes gives the fallback.
  if (value && value->is_number()) return value->get<double>();
  return fallback;
}

bool Settings::GetBool(const std::string& dottedKey, bool fallback) const {
  const Json* value = Find(dottedKey);
  if (value && value->is_boolean()) return value->get<bool>();
  return fallback;
}

// A lone text is returned as a list of one. Items of a list that are not text are left out, and a
// missing key gives an empty list.
std::vector<std::string> Settings::GetStrings(const std::string& dottedKey) const {
  std::vector<std::string> out;
  const Json* value = Find(dottedKey);
  if (!value) return out;
  if (value->is_string()) {
    out.push_back(value->get<std::string>());
  } else if (value->is_array()) {
    for (const Json& item : *value) {
      if (item.is_string()) out.push_back(item.get<std::string>());
    }
  }
  return out;
}

}  // namespace platform
