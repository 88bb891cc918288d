#pragma once
// JSON helpers of the backend: parsing with size and depth limits, and the strict number and
// key forms that requests must use.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

using Json = nlohmann::ordered_json;

// Parses text that must be at most maxBytes long and nest containers at most maxDepth deep
// (the outermost object or array is level 1). Depth is checked before the tree is built, so a
// hostile text cannot exhaust the stack or memory. Returns nullopt and sets error otherwise.
std::optional<Json> ParseLimited(std::string_view text, size_t maxBytes, int maxDepth,
                                 std::string* error);

// A JSON integer that fits int64 (floats, booleans and text are not integers).
std::optional<int64_t> AsInt64(const Json& value);

// Decimal text in canonical form: optional "-", digits without leading zeros, within int64.
std::optional<int64_t> ParseDecimal(std::string_view text);

// An integer given as a JSON integer or as canonical decimal text.
std::optional<int64_t> AsInt64OrDecimal(const Json& value);

// A key that is the canonical decimal text of an int32 (item codes, list positions).
std::optional<int32_t> ParseIntKey(std::string_view key);

// Valid UTF-8; counts code points into *length when given.
bool IsValidUtf8(std::string_view text, size_t* length = nullptr);

// A member of an object, or null (also when the value is no object).
const Json& Member(const Json& object, const char* key);

// True when the text holds a control character (U+0000-U+001F, U+007F-U+009F). Assumes UTF-8.
bool HasControlCharacter(std::string_view text);

}  // namespace backend
