#pragma once
// Reading the loosely typed parts of the server's JSON: integers that come as numbers or as
// decimal text, object keys that are decimal codes, and containers that are objects or arrays.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Json.h"

namespace server_json {

// A decimal integer text ("120", "-3"), nothing else; nullopt when it is not one or does not
// fit 64 bits.
inline std::optional<int64_t> Int64Key(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The same within 32 bits (item, character and episode codes).
inline std::optional<int32_t> IntegerKey(std::string_view text) {
  auto value = Int64Key(text);
  if (!value || *value < std::numeric_limits<int32_t>::min() ||
      *value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(*value);
}

// A whole number given as a JSON number or as decimal text; nullopt otherwise.
inline std::optional<int64_t> IntegerValue(const platform::Json& v) {
  using Json = platform::Json;
  switch (v.type()) {
    case Json::value_t::number_integer:
      return *v.get_ptr<const Json::number_integer_t*>();
    case Json::value_t::number_unsigned: {
      uint64_t x = *v.get_ptr<const Json::number_unsigned_t*>();
      if (x > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
      return static_cast<int64_t>(x);
    }
    case Json::value_t::number_float: {
      double x = *v.get_ptr<const Json::number_float_t*>();
      if (!std::isfinite(x) || std::trunc(x) != x || std::fabs(x) >= 9.2e18) return std::nullopt;
      return static_cast<int64_t>(x);
    }
    case Json::value_t::string:
      return Int64Key(*v.get_ptr<const Json::string_t*>());
    default:
      return std::nullopt;
  }
}

// The members of an object or the items of an array, in order; nothing for anything else.
inline std::vector<const platform::Json*> Children(const platform::Json& container) {
  std::vector<const platform::Json*> out;
  if (!container.is_object() && !container.is_array()) return out;
  out.reserve(container.size());
  for (const auto& child : container) out.push_back(&child);
  return out;
}

}  // namespace server_json
