/*
 * Plain texts and integers go straight to the platform's store, and records are layered on the
 * text calls. Saving optionally encodes the JSON and stores it as text; loading undoes the steps
 * in reverse, text, then Base64, then JSON, and gives nothing at the first one that fails. The
 * encoding is not stored beside the record, so a record has to be loaded with the same kTYPE it
 * was saved with.
 */
#include "frame/PreferenceManager.h"

#include "platform/Log.h"
#include "platform/Preferences.h"

namespace Tirvex {

void PreferenceManager::SaveString(const std::string& key, const std::string& value) {
  platform::Preferences::Instance().SetString(key, value);
}

std::string PreferenceManager::LoadString(const std::string& key,
                                          const std::string& defaultValue) const {
  return platform::Preferences::Instance().GetString(key, defaultValue);
}

void PreferenceManager::SaveInt(const std::string& key, int value) {
  platform::Preferences::Instance().SetInt(key, value);
}

int PreferenceManager::LoadInt(const std::string& key, int defaultValue) const {
  return platform::Preferences::Instance().GetInt(key, defaultValue);
}

bool PreferenceManager::HasKey(const std::string& key) const {
  return platform::Preferences::Instance().HasKey(key);
}

void PreferenceManager::SaveRecordText(std::string_view key, const std::string& json, kTYPE type) {
  std::string text = type == kTYPE::Base64 ? EncryptManager::Instance().EncryptBase64(json) : json;
  SaveString(std::string(key), text);
}

std::optional<platform::Json> PreferenceManager::LoadRecordJson(const std::string& key,
                                                                kTYPE type) const {
  std::string text = LoadString(key, {});
  // An absent key reads as the empty default, so it ends here just like a stored empty text,
  // without a warning.
  if (text.empty()) return std::nullopt;
  if (type == kTYPE::Base64) {
    auto decoded = EncryptManager::Instance().DecryptBase64(text);
    if (!decoded) {
      ReportBadRecord(key, "is not valid Base64");
      return std::nullopt;
    }
    text = std::move(*decoded);
  }
  // With exceptions turned off, a parse error comes back as a discarded value, which is tested
  // next.
  platform::Json json = platform::Json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    ReportBadRecord(key, "is not valid JSON");
    return std::nullopt;
  }
  return json;
}

void PreferenceManager::ReportBadRecord(const std::string& key, const std::string& why) const {
  // The stored text itself stays out of the log: records may hold tokens.
  platform::LogWarning("preferences: the record \"" + key + "\" " + why +
                       "; using its initial values");
}

}  // namespace Tirvex
