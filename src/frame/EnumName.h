#pragma once
// Names of enumeration members, for enumerations whose member names are data: preference keys
// ("Tutorial"), notification values read by name, tags.
//
// An enumeration declares its names once, right after its definition, with TX_ENUM_NAMES (at
// namespace scope) or TX_ENUM_NAMES_IN_CLASS (inside the class that owns a nested enumeration):
//
//   enum class kLOCAL_DATA { Tutorial = 0, SuccessDistractor = 1, FailurDistractor = 2 };
//   TX_ENUM_NAMES(kLOCAL_DATA, Tutorial, SuccessDistractor, FailurDistractor)
//
// The macro defines a function TxEnumNames(E) returning the (value, name) pairs; it is found by
// argument-dependent lookup, so it works for enumerations in any namespace and for members of
// classes alike. Values need not be contiguous. A value that is not a member has no name;
// EnumToString then gives its number, as a key text would read for it.
#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tirvex {

template <typename E>
struct EnumEntry {
  E value;
  std::string_view name;
};

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  {TxEnumNames(e)};
};

// The member's name, or empty when `value` is not a member.
template <NamedEnum E>
constexpr std::string_view EnumToName(E value) {
  for (const auto& entry : TxEnumNames(E{})) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

// The member's name, or its number in decimal when it is not a member.
template <NamedEnum E>
std::string EnumToString(E value) {
  std::string_view name = EnumToName(value);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The member of that exact name (letter case matters).
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& entry : TxEnumNames(E{})) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

template <NamedEnum E>
constexpr bool IsEnumMember(E value) {
  return !EnumToName(value).empty();
}

}  // namespace Tirvex

// --- declaration macros (a for-each over up to 256 member names)
// clang-format off
#define TX_ENUM_PARENS ()
#define TX_ENUM_EXPAND(...) \
  TX_ENUM_EXPAND4(TX_ENUM_EXPAND4(TX_ENUM_EXPAND4(TX_ENUM_EXPAND4(__VA_ARGS__))))
#define TX_ENUM_EXPAND4(...) \
  TX_ENUM_EXPAND3(TX_ENUM_EXPAND3(TX_ENUM_EXPAND3(TX_ENUM_EXPAND3(__VA_ARGS__))))
#define TX_ENUM_EXPAND3(...) \
  TX_ENUM_EXPAND2(TX_ENUM_EXPAND2(TX_ENUM_EXPAND2(TX_ENUM_EXPAND2(__VA_ARGS__))))
#define TX_ENUM_EXPAND2(...) \
  TX_ENUM_EXPAND1(TX_ENUM_EXPAND1(TX_ENUM_EXPAND1(TX_ENUM_EXPAND1(__VA_ARGS__))))
#define TX_ENUM_EXPAND1(...) __VA_ARGS__
#define TX_ENUM_ENTRY(E, member) ::Tirvex::EnumEntry<E>{E::member, #member}
#define TX_ENUM_FOR_EACH(E, ...) __VA_OPT__(TX_ENUM_EXPAND(TX_ENUM_FOR_EACH_HELPER(E, __VA_ARGS__)))
#define TX_ENUM_FOR_EACH_HELPER(E, member, ...) \
  TX_ENUM_ENTRY(E, member) __VA_OPT__(, TX_ENUM_FOR_EACH_AGAIN TX_ENUM_PARENS (E, __VA_ARGS__))
#define TX_ENUM_FOR_EACH_AGAIN() TX_ENUM_FOR_EACH_HELPER

#define TX_ENUM_NAMES(E, ...)                            \
  constexpr auto TxEnumNames(E) {                        \
    return std::array{TX_ENUM_FOR_EACH(E, __VA_ARGS__)}; \
  }
#define TX_ENUM_NAMES_IN_CLASS(E, ...)                   \
  friend constexpr auto TxEnumNames(E) {                 \
    return std::array{TX_ENUM_FOR_EACH(E, __VA_ARGS__)}; \
  }
// clang-format on
