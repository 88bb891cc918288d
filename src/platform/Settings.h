#pragma once
// Configuration: one JSON object of sections ({"fonts": {"latin": "..."}, "content": {...}}).
// Layers, later ones winning: the built-in "settings.json" resource, the user file
// $XDG_CONFIG_HOME/ombrelune/settings.json, a file given with --settings, then environment
// variables OMBRELUNE_<SECTION>_<KEY> (upper case; "fonts.latin" is OMBRELUNE_FONTS_LATIN).
// A file that is not a JSON object is reported and skipped. The environment's value is read as
// JSON when it parses (numbers, booleans, lists) and as text otherwise; its name's parts are
// matched against existing keys ignoring case ("OMBRELUNE_FONTS_LATINBOLD" sets fonts.latinBold).
// Loading the "resources.dirs" list replaces the resource folders.
//
// The store loads itself (without a --settings file) on first use; Load rebuilds it.
#include <string>
#include <vector>

#include "platform/Json.h"

namespace platform {

class Settings {
 public:
  static Settings& Instance();

  // Rebuilds the layers; `extraFile` (may be empty) is the --settings file.
  void Load(const std::string& extraFile);
  // Replaces one value (tests, command-line options).
  void Set(const std::string& dottedKey, const Json& value);

  std::string GetString(const std::string& dottedKey, const std::string& fallback = {}) const;
  double GetNumber(const std::string& dottedKey, double fallback = 0) const;
  bool GetBool(const std::string& dottedKey, bool fallback = false) const;
  // A list of texts; a single text counts as a list of one.
  std::vector<std::string> GetStrings(const std::string& dottedKey) const;
  const Json& Root() const {
    EnsureLoaded();
    return m_Root;
  }

 private:
  void EnsureLoaded() const;
  const Json* Find(const std::string& dottedKey) const;
  Json m_Root = Json::object();
  mutable bool m_Loaded = false;
};

}  // namespace platform
