/*
 * Parses JSON text under size and depth limits and reads numbers, keys and text in strict forms.
 * ParseLimited sends the text through DepthChecker before it builds a tree. AsInt64 and
 * ParseDecimal are the two number readers: AsInt64OrDecimal picks one by the JSON type, and
 * ParseIntKey narrows the decimal one to int32. Malformed input is reported through nullopt, false
 * or a null value, not through an exception.
 */
#include "Json.h"

#include <limits>

namespace backend {
namespace {

// Counts nesting while the parser reads; returning false stops the parse at once.
class DepthChecker : public nlohmann::json_sax<Json> {
 public:
  explicit DepthChecker(int maxDepth) : m_MaxDepth(maxDepth) {}
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return Leave(); }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception&) override {
    m_Error = "malformed JSON at byte " + std::to_string(position);
    return false;
  }

  bool tooDeep = false;
  std::string m_Error;

 private:
  // Runs at each opening bracket: with a maximum of 2, [[1]] passes and [[[1]]] stops at the third
  // bracket. tooDeep tells this stop from a syntax error, since the parser does not call
  // parse_error when a handler returns false.
  bool Enter() {
    if (++m_Depth > m_MaxDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  }
  bool Leave() {
    --m_Depth;
    return true;
  }
  int m_MaxDepth;
  int m_Depth = 0;
};

}  // namespace

std::optional<Json> ParseLimited(std::string_view text, size_t maxBytes, int maxDepth,
                                 std::string* error) {
  if (text.size() > maxBytes) {
    *error = "larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  DepthChecker checker(maxDepth);
  bool ok = Json::sax_parse(text.begin(), text.end(), &checker);
  if (!ok) {
    *error = checker.tooDeep ? "nested deeper than " + std::to_string(maxDepth) + " levels"
                             : (checker.m_Error.empty() ? "malformed JSON" : checker.m_Error);
    return std::nullopt;
  }
  // Reads the text a second time, now building the tree. The last argument turns exceptions off,
  // so a failure comes back as a discarded value.
  Json value = Json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) {
    *error = "malformed JSON";
    return std::nullopt;
  }
  return value;
}

std::optional<int64_t> AsInt64(const Json& value) {
  // The unsigned test must come first: is_number_integer is also true for unsigned values, and one
  // above the int64 maximum would otherwise come out wrapped.
  if (value.is_number_unsigned()) {
    auto u = value.get<uint64_t>();
    if (u > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return int64_t(u);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  return std::nullopt;
}

std::optional<int64_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  size_t i = 0;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    i = 1;
  }
  // Refuses empty text, a lone "-" and more than 19 digits, the length of 9223372036854775807.
  if (i >= text.size() || text.size() - i > 19) return std::nullopt;
  if (text[i] == '0' && text.size() - i > 1) return std::nullopt;
  if (negative && text[i] == '0') return std::nullopt;  // "-0"
  uint64_t v = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + uint64_t(c - '0');  // 19 digits cannot overflow uint64
  }
  // The negative side reaches one further: 9223372036854775808 is accepted only after "-", and 0 -
  // v in unsigned arithmetic yields it without signed overflow.
  const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
  if (v > limit) return std::nullopt;
  return negative ? int64_t(0 - v) : int64_t(v);
}

std::optional<int64_t> AsInt64OrDecimal(const Json& value) {
  if (value.is_string()) return ParseDecimal(value.get_ref<const std::string&>());
  return AsInt64(value);
}

std::optional<int32_t> ParseIntKey(std::string_view key) {
  auto v = ParseDecimal(key);
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return int32_t(*v);
}

// The lead byte gives the sequence length and the first payload bits; each continuation byte adds
// six more. C0 80, for example, decodes to 0 from two bytes and is refused as overlong. *length is
// written only on success.
bool IsValidUtf8(std::string_view text, size_t* length) {
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    auto c = uint8_t(text[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) {
      n = 1;
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      n = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > text.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      auto cc = uint8_t(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += n;
    ++count;
  }
  if (length) *length = count;
  return true;
}

bool HasControlCharacter(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = uint8_t(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // U+0080-U+009F are encoded C2 80 .. C2 9F.
    if (c == 0xC2 && i + 1 < text.size() && uint8_t(text[i + 1]) >= 0x80 &&
        uint8_t(text[i + 1]) <= 0x9F) {
      return true;
    }
  }
  return false;
}

const Json& Member(const Json& object, const char* key) {
  // One shared null, returned by reference, lets callers chain lookups without testing each step.
  // An absent member and one that holds null look the same to them.
  static const Json none;
  if (!object.is_object()) return none;
  auto it = object.find(key);
  return it == object.end() ? none : *it;
}

}  // namespace backend
