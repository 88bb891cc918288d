/*
 * Holds a flat map from key to text or int and mirrors it to one JSON file. The constructor loads
 * the file once; after that, lookups are answered from the map alone, while each setter rewrites
 * the whole file before it returns, even if the value did not change. The shared instance is built
 * on first use at the data folder Resources reports at that moment, so a different data folder has
 * to be set before then.
 */
#include "platform/Preferences.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <system_error>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

std::unique_ptr<Preferences> g_Instance;

// Accepts only whole numbers that fit an int; 3000000000 or 1.5 gives false and leaves `out`
// untouched. The unsigned test must come first, because is_number_integer() is also true for
// unsigned values, and 18446744073709551615 read as int64_t would turn into -1 and pass the range
// check.
bool ReadInt(const Json& value, int& out) {
  if (value.is_number_unsigned()) {
    uint64_t number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(number);
    return true;
  }
  if (value.is_number_integer()) {
    int64_t number = value.get<int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
      return false;
    }
    out = static_cast<int>(number);
    return true;
  }
  return false;
}

}  // namespace

Preferences::Preferences(fs::path file) : m_File(std::move(file)) {
  Load();
}

Preferences& Preferences::Instance() {
  if (!g_Instance) {
    g_Instance =
        std::make_unique<Preferences>(Resources::Instance().DataDir() / "preferences.json");
  }
  return *g_Instance;
}

void Preferences::ResetInstanceForTest() {
  // References handed out by Instance() dangle after this; the next call to Instance() builds a
  // new object and reads the file again.
  g_Instance.reset();
}

void Preferences::Load() {
  m_Values.clear();
  std::error_code ec;
  // No file is the ordinary first run, so the map stays empty and nothing is logged.
  if (!fs::exists(m_File, ec)) return;

  auto text = ReadTextFile(m_File);
  if (!text) {
    LogError("preferences: cannot read " + m_File.string() + "; starting empty");
    return;
  }
  // With exceptions switched off, bad syntax comes back as a discarded value; an empty file counts
  // as bad syntax too.
  Json root = Json::parse(*text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    // Keep the unreadable file for whoever edited it, out of the way of the next write.
    fs::path aside = m_File;
    aside += ".bad";
    fs::rename(m_File, aside, ec);
    LogError(
        "preferences: " + m_File.string() + " is not a JSON object; " +
        (ec ? "could not set it aside (" + ec.message() + ")" : "set aside as " + aside.string()) +
        "; starting empty");
    return;
  }

  bool skipped = false;
  for (auto it = root.begin(); it != root.end(); ++it) {
    const Json& value = *it;
    int number = 0;
    if (value.is_string()) {
      m_Values[it.key()] = value.get<std::string>();
    } else if (ReadInt(value, number)) {
      m_Values[it.key()] = number;
    } else {
      LogError("preferences: " + m_File.string() + ": value of \"" + it.key() +
               "\" is neither a text nor an integer; ignored");
      skipped = true;
    }
  }
  if (skipped) {
    // The next write drops the unreadable entries; keep a copy of the file as it was.
    fs::path aside = m_File;
    aside += ".bad";
    fs::copy_file(m_File, aside, fs::copy_options::overwrite_existing, ec);
  }
}

void Preferences::Save() const {
  Json root = Json::object();
  for (const auto& [key, value] : m_Values) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      root[key] = *text;
    } else {
      root[key] = std::get<int>(value);
    }
  }
  std::string text;
  try {
    text = root.dump(2);
  } catch (const Json::type_error&) {
    // A text that is not UTF-8 cannot be stored as such; keep everything else.
    LogError("preferences: a stored text is not valid UTF-8; its invalid bytes are replaced");
    text = root.dump(2, ' ', false, Json::error_handler_t::replace);
  }
  // Mode 0600 leaves the file readable and writable by its owner only.
  WriteFileAtomic(m_File, text + "\n", 0600);
}

bool Preferences::HasKey(const std::string& key) const {
  return m_Values.count(key) != 0;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) return fallback;
  // No conversion takes place: a key that holds an int yields the fallback here, just as GetInt
  // does for a text.
  const auto* text = std::get_if<std::string>(&it->second);
  return text ? *text : fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) return fallback;
  const int* number = std::get_if<int>(&it->second);
  return number ? *number : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  m_Values[key] = value;
  Save();
}

void Preferences::SetInt(const std::string& key, int value) {
  m_Values[key] = value;
  Save();
}

void Preferences::DeleteKey(const std::string& key) {
  // Removing a key that is not there costs no disk write.
  if (m_Values.erase(key) != 0) Save();
}

void Preferences::DeleteAll() {
  m_Values.clear();
  Save();
}

}  // namespace platform
