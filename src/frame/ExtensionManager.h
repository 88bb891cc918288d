#pragma once
// Small operations on date-times, texts and enumerations, shared by the whole game.
//
// Parse<T> turns a value into enumeration T: a member of another enumeration by its name (so
// two enumerations that share member names translate into each other), an integer by its
// number, a text by a member name or a decimal number. Names need T to declare them
// (frame/EnumName.h). TryParse answers nothing when the value has no meaning in T; Parse then
// reports it and answers T's zero value.
#include <charconv>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "frame/DateTime.h"
#include "frame/EnumName.h"

namespace Tirvex {

class ExtensionManager {
 public:
  ExtensionManager() = delete;

  // --- date-times
  // Milliseconds since 1970-01-01 UTC of `dateTime` taken as local time (a reading whose
  // kind is Utc is already universal and is taken as such).
  static int64_t ParseToEpoch(const DateTime& dateTime);
  // Milliseconds since 1970-01-01 UTC of `dateTime` taken as universal time.
  static int64_t ParseToEpochUniversal(const DateTime& dateTime);
  static DateTime ParseToLocalTime(int64_t ms);
  static DateTime ParseToUniversalTime(int64_t ms);

  // --- texts
  // An integer text with its digits in groups of three ("1234567" -> "1,234,567"); any other
  // text unchanged.
  static std::string ParseToCashFormat(const std::string& text);
  // The part after the last "/" (the whole text when there is none).
  static std::string LastOfSlashString(const std::string& text);
  // The text with a trailing "/" added when missing; empty stays empty.
  static std::string AppendLastSlash(const std::string& text);
  template <typename... Parts>
  static std::string Append(std::string text, const Parts&... parts) {
    (text.append(std::string_view(parts)), ...);
    return text;
  }
  // Whether the text holds at least one ASCII letter and at least one digit.
  static bool IsEnglishAndNumber(std::string_view text);
  static void Clear(std::string& builder) { builder.clear(); }
  static void Clear(std::ostringstream& builder);

  // --- enumerations
  template <typename T, typename V>
  requires std::is_enum_v<T>
  static std::optional<T> TryParse(const V& value) {
    if constexpr (std::is_enum_v<V>) {
      if constexpr (NamedEnum<T> && NamedEnum<V>) {
        std::string_view name = EnumToName(value);
        if (!name.empty()) return EnumFromName<T>(name);
      }
      return FromNumber<T>(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::is_integral_v<V>) {
      return FromNumber<T>(value);
    } else {
      std::string_view text(value);
      if constexpr (NamedEnum<T>) {
        if (auto member = EnumFromName<T>(text)) return member;
      }
      int64_t number = 0;
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
      }
      return FromNumber<T>(number);
    }
  }

  template <typename T, typename V>
  requires std::is_enum_v<T>
  static T Parse(const V& value) {
    if (auto parsed = TryParse<T>(value)) return *parsed;
    if constexpr (std::is_enum_v<V>) {
      ReportUnparsed(std::to_string(static_cast<std::underlying_type_t<V>>(value)));
    } else if constexpr (std::is_integral_v<V>) {
      ReportUnparsed(std::to_string(value));
    } else {
      ReportUnparsed("\"" + std::string(std::string_view(value)) + "\"");
    }
    return T{};
  }

 private:
  template <typename T, std::integral N>
  static std::optional<T> FromNumber(N number) {
    using U = std::underlying_type_t<T>;
    if (!std::in_range<U>(number)) return std::nullopt;
    return static_cast<T>(number);
  }
  static void ReportUnparsed(const std::string& value);
};

}  // namespace Tirvex
