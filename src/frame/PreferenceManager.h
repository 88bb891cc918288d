#pragma once
// The single front for the device-local preferences (texts and integers kept across runs).
//
// A key is a text or a member of an enumeration that declares its names (frame/EnumName.h);
// the member's name is then the key ("Tutorial" for kLOCAL_DATA::Tutorial). Records are kept
// as JSON under their type's short name, T::kTypeName, optionally Base64-encoded:
//
//   struct CONFIG_DATA { static constexpr const char* kTypeName = "CONFIG_DATA"; ... };
//   PreferenceManager::Instance().Save(config, EncryptManager::kTYPE::None);
//   CONFIG_DATA config = PreferenceManager::Instance().Load<CONFIG_DATA>();
//
// Loading never fails: a missing or empty key gives a newly constructed record, and so does a
// stored text that is not valid Base64 or JSON that does not bind to the record (reported as a
// warning). The MD5 encoding cannot be undone, so records treat it as None.
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "frame/EncryptManager.h"
#include "frame/EnumName.h"
#include "frame/JsonBinding.h"
#include "frame/SingletonObject.h"
#include "platform/Json.h"

namespace Tirvex {

template <typename T>
concept PreferenceRecord = std::default_initializable<T> && requires {
  { T::kTypeName } -> std::convertible_to<std::string_view>;
};

// --- record <-> JSON
// The one place where a record becomes JSON and back. A record with a field list
// (frame/JsonBinding.h) is written field by field in declaration order and bound by field
// name: absent keys keep their initial values, unknown keys are ignored, and a value of the
// wrong type is reported (as a warning naming the record and the key) and leaves its field at
// its initial value, so one bad field loses nothing else. Other records bind through to_json /
// from_json written for platform::Json; there a from_json that throws is a mismatch. A stored
// value that is not a JSON object, or a mismatch, makes RecordFromJson report it in `error` and
// return false instead of throwing.
template <typename T>
platform::Json RecordToJson(const T& record) {
  if constexpr (BoundRecord<T>) {
    return ToJson(record);
  } else {
    platform::Json json = record;
    return json;
  }
}

template <typename T>
bool RecordFromJson(const platform::Json& json, T& record, std::string& error) {
  if (!json.is_object()) {
    error = "not a JSON object";
    return false;
  }
  if constexpr (BoundRecord<T>) {
    BindContext context("preferences: the record \"" + std::string(T::kTypeName) + "\"");
    T bound{};
    Bind(json, bound, context);
    record = std::move(bound);
    return true;
  } else {
    try {
      T bound{};
      json.get_to(bound);
      record = std::move(bound);
      return true;
    } catch (const platform::Json::exception& e) {
      error = e.what();
      return false;
    }
  }
}

class PreferenceManager : public SingletonObject<PreferenceManager> {
 public:
  using kTYPE = EncryptManager::kTYPE;

  // --- texts and integers by text key
  void SaveString(const std::string& key, const std::string& value);
  std::string LoadString(const std::string& key, const std::string& defaultValue = {}) const;
  void SaveInt(const std::string& key, int value);
  int LoadInt(const std::string& key, int defaultValue = 0) const;
  bool HasKey(const std::string& key) const;

  // --- the same by enumeration member
  template <NamedEnum E>
  void SaveString(E key, const std::string& value) {
    SaveString(EnumToString(key), value);
  }
  template <NamedEnum E>
  std::string LoadString(E key, const std::string& defaultValue = {}) const {
    return LoadString(EnumToString(key), defaultValue);
  }
  template <NamedEnum E>
  void SaveInt(E key, int value) {
    SaveInt(EnumToString(key), value);
  }
  template <NamedEnum E>
  int LoadInt(E key, int defaultValue = 0) const {
    return LoadInt(EnumToString(key), defaultValue);
  }
  template <NamedEnum E>
  bool HasKey(E key) const {
    return HasKey(EnumToString(key));
  }

  // --- records under their type's name
  template <PreferenceRecord T>
  void Save(const T& record, kTYPE type = kTYPE::None) {
    SaveRecordText(T::kTypeName, RecordToJson(record).dump(), type);
  }

  template <PreferenceRecord T>
  T Load(kTYPE type = kTYPE::None) const {
    T record{};
    std::string key(T::kTypeName);
    auto json = LoadRecordJson(key, type);
    if (!json) return record;  // absent: the initial values
    std::string error;
    if (!RecordFromJson(*json, record, error)) {
      ReportBadRecord(key, "does not fit the record: " + error);
      return T{};
    }
    return record;
  }

  template <PreferenceRecord T>
  bool HasKey() const {
    return HasKey(std::string(T::kTypeName));
  }

 private:
  void SaveRecordText(std::string_view key, const std::string& json, kTYPE type);
  // The stored JSON of a record; nothing when the key is absent or empty, or when the text
  // does not decode or parse (reported).
  std::optional<platform::Json> LoadRecordJson(const std::string& key, kTYPE type) const;
  void ReportBadRecord(const std::string& key, const std::string& why) const;
};

}  // namespace Tirvex
