#pragma once
// The JSON reader and writer of the whole program: keeps object key order and tells numbers,
// texts, booleans and null apart.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {
using Json = nlohmann::ordered_json;

// The deepest nesting of arrays and objects that text from outside may have (the outermost
// container is level 1): far more than any document of the game needs, and shallow enough that
// code walking a tree recursively (templates, writing JSON back) cannot exhaust the stack.
inline constexpr int kMaxJsonDepth = 512;

// Parses text from outside (content, server replies, stored files). On failure returns a
// discarded value and, when `error` is given, says what and where: "not valid JSON at byte N
// (...)", a number out of range ("1e400"), or nesting deeper than kMaxJsonDepth; `errorByte`,
// when given, receives the 1-based byte where reading stopped (0 when the error has no place).
// Never throws.
Json ParseJsonBounded(std::string_view text, std::string* error = nullptr,
                      size_t* errorByte = nullptr);
}  // namespace platform
