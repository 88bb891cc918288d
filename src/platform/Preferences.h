#pragma once
// Persisted key-value preferences of texts and integers, in "preferences.json" of the data
// folder. Every change is written through at once, atomically, so a crash never loses or
// corrupts what was stored before. A file edited by hand into something unreadable is
// reported, set aside as "preferences.json.bad", and the store starts empty.
//
// The file is one JSON object: a text is a JSON string, an integer a JSON integer
// ({"CONFIG_DATA": "{...}", "Tutorial": 1}). Texts and integers are distinct: GetString of a key
// holding an integer returns the fallback, and the other way round. An entry of any other type
// (a fraction, a boolean, a number beyond int) is reported and ignored, and the file as it was is
// copied to "preferences.json.bad". The file is owner-only (0600).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace platform {

class Preferences {
 public:
  explicit Preferences(std::filesystem::path file);
  // The store in the data folder.
  static Preferences& Instance();
  static void ResetInstanceForTest();

  bool HasKey(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

 private:
  void Load();
  void Save() const;
  std::filesystem::path m_File;
  std::map<std::string, std::variant<std::string, int>> m_Values;
};

}  // namespace platform
