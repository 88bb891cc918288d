#pragma once
// Binding between JSON objects and plain records, driven by one field list per record.
//
// A record is a plain struct of public fields. It declares its fields once, right after its
// definition, with TX_RECORD (at namespace scope) or TX_RECORD_IN_CLASS (inside a class that
// owns a nested record); the JSON key of each field is the field's own name, letter case and
// all:
//
//   struct ITEM_DATA { int ITEM_CODE = 0; int QTY = 0; };
//   TX_RECORD(ITEM_DATA, ITEM_CODE, QTY)
//
// A record that extends another lists the base's fields too, in the order they are written.
//
// Field types: 32- and 64-bit integers, floats and doubles, bools, texts, enumerations (as
// their numbers, members or not), other records (nested objects), std::vector of any of these
// (arrays), std::array<T, N> (arrays of exactly N values) and platform::Json (any value, kept
// as it is).
//
// Bind(json, record, context) fills the fields whose keys the object holds:
// - a key that is absent, or holds null, leaves its field at its initial value;
// - keys that match no field are ignored;
// - a value of the wrong type (text for a number, a fraction or an out-of-range number for an
//   integer, a number for a bool, an object for a list, ...) leaves the field at its initial
//   value and is reported through the context; a list with one bad element keeps its initial
//   value as a whole, while a record inside a list only loses its own bad fields.
// ToJson(record) writes every field in declaration order.
//
// The context names the file and the element (row) being bound, and reports each problem once
// per file and field, with the first position where it occurred and how often it did.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "frame/EnumName.h"
#include "platform/Json.h"

namespace Tirvex {

// --- field lists

template <typename T, typename M>
struct FieldInfo {
  using Record = T;
  using Member = M;
  std::string_view name;
  M T::*member;
};

template <typename T, typename M>
constexpr FieldInfo<T, M> Field(std::string_view name, M T::*member) {
  return {name, member};
}

// A record is any type with a field list (found by argument-dependent lookup, so records may
// live in any namespace).
template <typename T>
concept BoundRecord = std::is_class_v<T> && requires(const T* p) {
  TxRecordFields(p);
};

template <BoundRecord T>
constexpr auto RecordFields() {
  return TxRecordFields(static_cast<const T*>(nullptr));
}

// --- where binding is and what went wrong

class BindContext {
 public:
  static constexpr size_t kNoElement = static_cast<size_t>(-1);

  // `file` names the source in reports ("Scripts/ITEM.json", "preference CONFIG_DATA").
  explicit BindContext(std::string file);
  // Reports what has not been reported yet.
  ~BindContext();
  BindContext(const BindContext&) = delete;
  BindContext& operator=(const BindContext&) = delete;

  const std::string& File() const { return m_File; }

  // The element (row) of the table being bound; kNoElement for a lone record.
  void SetElement(size_t index) { m_Element = index; }
  size_t Element() const { return m_Element; }

  // The key path inside the element, kept while binding nested values.
  void PushKey(std::string_view key) { m_Path.push_back({key, kNoElement}); }
  void PushIndex(size_t index) { m_Path.push_back({{}, index}); }
  void Pop() { m_Path.pop_back(); }

  // A value at the current path that does not fit its field; `expected` says what would.
  void WrongValue(const platform::Json& value, const char* expected);
  // A problem of the document itself (not valid JSON, a root that is not an array, an element
  // that is not an object). `kind` groups repeats: one report per kind.
  void Problem(const std::string& kind, const std::string& message);

  // Distinct problems seen so far (each reported once, however often it occurred).
  size_t ProblemCount() const { return m_Problems.size(); }
  bool HasProblems() const { return !m_Problems.empty(); }
  // The report lines, as they are (or will be) logged.
  std::vector<std::string> Messages() const;
  // Logs the problems not logged yet, as warnings.
  void Flush();

 private:
  struct PathPart {
    std::string_view key;
    size_t index;
  };
  struct Entry {
    std::string kind;     // the grouping key: field path without indices, or a document kind
    std::string message;  // what and where, at the first occurrence
    size_t count = 1;
    bool logged = false;
  };
  std::string PathText(bool withIndices) const;
  std::string Position() const;
  std::string Format(const Entry& entry) const;

  std::string m_File;
  size_t m_Element = kNoElement;
  std::vector<PathPart> m_Path;
  std::vector<Entry> m_Problems;
};

// --- binding

template <BoundRecord T>
bool Bind(const platform::Json& json, T& record, BindContext& context);

namespace binding_detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsStdArray : std::false_type {};
template <typename T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <typename I>
bool ReadInteger(const platform::Json& v, I& out) {
  using Limits = std::numeric_limits<I>;
  switch (v.type()) {
    case platform::Json::value_t::number_integer: {
      int64_t x = *v.get_ptr<const platform::Json::number_integer_t*>();
      if constexpr (std::is_signed_v<I>) {
        if (x < static_cast<int64_t>(Limits::min()) || x > static_cast<int64_t>(Limits::max()))
          return false;
      } else {
        if (x < 0 || static_cast<uint64_t>(x) > static_cast<uint64_t>(Limits::max())) return false;
      }
      out = static_cast<I>(x);
      return true;
    }
    case platform::Json::value_t::number_unsigned: {
      uint64_t x = *v.get_ptr<const platform::Json::number_unsigned_t*>();
      if (x > static_cast<uint64_t>(Limits::max())) return false;
      out = static_cast<I>(x);
      return true;
    }
    case platform::Json::value_t::number_float: {
      // A whole number written with a fraction part or an exponent (3.0, 1e3) is still an
      // integer; a real fraction is not.
      double x = *v.get_ptr<const platform::Json::number_float_t*>();
      if (!std::isfinite(x) || std::trunc(x) != x) return false;
      // Limits::max() + 1 is a power of two, so exact in a double.
      if (x < static_cast<double>(Limits::min()) || x >= static_cast<double>(Limits::max()) + 1.0)
        return false;
      out = static_cast<I>(x);
      return true;
    }
    default:
      return false;
  }
}

template <typename I>
constexpr const char* IntegerName() {
  if constexpr (sizeof(I) > 4)
    return "a whole number (64-bit)";
  else
    return "a whole number (32-bit)";
}

// Binds one value into `out`; false (after reporting) when it does not fit, `out` untouched.
template <typename M>
bool BindValue(const platform::Json& v, M& out, BindContext& context) {
  using platform::Json;
  if constexpr (std::is_same_v<M, platform::Json>) {
    out = v;  // kept as it is
    return true;
  } else if constexpr (std::is_same_v<M, bool>) {
    if (!v.is_boolean()) {
      context.WrongValue(v, "true or false");
      return false;
    }
    out = *v.get_ptr<const Json::boolean_t*>();
    return true;
  } else if constexpr (std::is_enum_v<M>) {
    std::underlying_type_t<M> n{};
    if (!ReadInteger(v, n)) {
      context.WrongValue(v, "a whole number (enumeration)");
      return false;
    }
    out = static_cast<M>(n);
    return true;
  } else if constexpr (std::is_integral_v<M>) {
    if (!ReadInteger(v, out)) {
      context.WrongValue(v, IntegerName<M>());
      return false;
    }
    return true;
  } else if constexpr (std::is_floating_point_v<M>) {
    if (!v.is_number()) {
      context.WrongValue(v, "a number");
      return false;
    }
    out = static_cast<M>(v.get<double>());
    return true;
  } else if constexpr (std::is_same_v<M, std::string>) {
    if (!v.is_string()) {
      context.WrongValue(v, "a text");
      return false;
    }
    out = *v.get_ptr<const Json::string_t*>();
    return true;
  } else if constexpr (IsVector<M>::value) {
    if (!v.is_array()) {
      context.WrongValue(v, "an array");
      return false;
    }
    const auto& items = *v.get_ptr<const Json::array_t*>();
    M list;
    list.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      context.PushIndex(i);
      bool ok = BindValue(items[i], list[i], context);
      context.Pop();
      if (!ok) return false;
    }
    out = std::move(list);
    return true;
  } else if constexpr (IsStdArray<M>::value) {
    if (!v.is_array() || v.size() != std::tuple_size_v<M>) {
      context.WrongValue(v, "an array of the right length");
      return false;
    }
    M values = out;
    for (size_t i = 0; i < values.size(); ++i) {
      context.PushIndex(i);
      bool ok = BindValue(v[i], values[i], context);
      context.Pop();
      if (!ok) return false;
    }
    out = values;
    return true;
  } else if constexpr (BoundRecord<M>) {
    if (!v.is_object()) {
      context.WrongValue(v, "an object");
      return false;
    }
    M record{};
    Bind(v, record, context);
    out = std::move(record);
    return true;
  } else {
    static_assert(sizeof(M) == 0, "this field type cannot be bound from JSON");
  }
}

template <typename T>
using FieldBinder = void (*)(const platform::Json&, T&, BindContext&);

template <typename T>
struct FieldEntry {
  std::string_view name;
  FieldBinder<T> bind;
};

template <typename T, size_t I>
void BindField(const platform::Json& v, T& record, BindContext& context) {
  constexpr auto field = std::get<I>(RecordFields<T>());
  context.PushKey(field.name);
  BindValue(v, record.*(field.member), context);
  context.Pop();
}

template <typename T, size_t... I>
constexpr auto MakeFieldTable(std::index_sequence<I...>) {
  return std::array<FieldEntry<T>, sizeof...(I)>{
      FieldEntry<T>{std::get<I>(RecordFields<T>()).name, &BindField<T, I>}...};
}

template <typename T>
inline constexpr auto kFieldTable =
    MakeFieldTable<T>(std::make_index_sequence<std::tuple_size_v<decltype(RecordFields<T>())>>());

// Shortest decimal form of a float, read back as a double, so 0.7f is written as 0.7.
double FloatForJson(float value);

template <typename M>
platform::Json ValueToJson(const M& value) {
  if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, std::string> ||
                std::is_same_v<M, platform::Json>) {
    return platform::Json(value);
  } else if constexpr (std::is_enum_v<M>) {
    return platform::Json(static_cast<std::underlying_type_t<M>>(value));
  } else if constexpr (std::is_same_v<M, float>) {
    return platform::Json(FloatForJson(value));
  } else if constexpr (std::is_arithmetic_v<M>) {
    return platform::Json(value);
  } else if constexpr (IsVector<M>::value || IsStdArray<M>::value) {
    platform::Json array = platform::Json::array();
    for (const auto& item : value) array.push_back(ValueToJson(item));
    return array;
  } else if constexpr (BoundRecord<M>) {
    platform::Json object = platform::Json::object();
    std::apply(
        [&](const auto&... field) {
          (object.emplace(std::string(field.name), ValueToJson(value.*(field.member))), ...);
        },
        RecordFields<M>());
    return object;
  } else {
    static_assert(sizeof(M) == 0, "this field type cannot be written as JSON");
  }
}

}  // namespace binding_detail

// Binds the keys of `json` (an object) to the fields of `record`; false, with nothing changed
// and a report, when `json` is not an object. Fields absent from the object keep their values.
template <BoundRecord T>
bool Bind(const platform::Json& json, T& record, BindContext& context) {
  if (!json.is_object()) {
    context.WrongValue(json, "an object");
    return false;
  }
  constexpr auto& table = binding_detail::kFieldTable<T>;
  const auto& members = *json.get_ptr<const platform::Json::object_t*>();
  // Keys usually come in declaration order: try the field after the last match first.
  size_t next = 0;
  for (const auto& [key, value] : members) {
    if (value.is_null()) continue;  // null reads as absent
    size_t found = table.size();
    if (next < table.size() && table[next].name == key) {
      found = next;
    } else {
      for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].name == key) {
          found = i;
          break;
        }
      }
    }
    if (found == table.size()) continue;  // not a field of this record
    table[found].bind(value, record, context);
    next = found + 1;
  }
  return true;
}

// Every field, in declaration order.
template <BoundRecord T>
platform::Json ToJson(const T& record) {
  return binding_detail::ValueToJson(record);
}

// --- tables: a JSON array of objects, one object per record
// Each element is bound straight from the parsed document (never written back to text and
// parsed again), so reading a table costs little more than parsing it.

// Parses JSON text; on failure reports "not valid JSON" with the byte position, followed by
// `consequence`, and answers a discarded value.
platform::Json ParseJsonText(std::string_view text, BindContext& context,
                             std::string_view consequence = "read as an empty table");

// Appends one record per element of `root`, in order. A root that is not an array is reported
// and appends nothing; an element that is not an object is reported and skipped.
template <BoundRecord T>
void BindTable(const platform::Json& root, std::vector<T>& out, BindContext& context) {
  if (!root.is_array()) {
    if (!root.is_discarded())
      context.Problem("<root>", "the root is " + std::string(root.type_name()) +
                                    ", not an array; read as an empty table");
    return;
  }
  const auto& items = *root.get_ptr<const platform::Json::array_t*>();
  out.reserve(out.size() + items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    context.SetElement(i);
    if (!items[i].is_object()) {
      context.Problem("<element>", "the element is " + std::string(items[i].type_name()) +
                                       ", not an object; skipped");
      continue;
    }
    Bind(items[i], out.emplace_back(), context);
  }
  context.SetElement(BindContext::kNoElement);
}

// The records of a table text; empty (after a report) when the text is not a JSON array.
template <BoundRecord T>
std::vector<T> ParseTable(std::string_view text, BindContext& context) {
  std::vector<T> out;
  platform::Json root = ParseJsonText(text, context);
  BindTable(root, out, context);
  return out;
}

template <BoundRecord T>
std::vector<T> ParseTable(std::string_view text, const std::string& file) {
  BindContext context(file);
  return ParseTable<T>(text, context);
}

}  // namespace Tirvex

// --- declaration macros (the for-each of frame/EnumName.h, over up to 256 field names)
// clang-format off
#define TX_RECORD_FIELD(T, member) ::Tirvex::Field(#member, &T::member)
#define TX_RECORD_FOR_EACH(T, ...) \
  __VA_OPT__(TX_ENUM_EXPAND(TX_RECORD_FOR_EACH_HELPER(T, __VA_ARGS__)))
#define TX_RECORD_FOR_EACH_HELPER(T, member, ...) \
  TX_RECORD_FIELD(T, member) __VA_OPT__(, TX_RECORD_FOR_EACH_AGAIN TX_ENUM_PARENS (T, __VA_ARGS__))
#define TX_RECORD_FOR_EACH_AGAIN() TX_RECORD_FOR_EACH_HELPER

#define TX_RECORD(T, ...)                                   \
  constexpr auto TxRecordFields(const T*) {                 \
    return std::tuple{TX_RECORD_FOR_EACH(T, __VA_ARGS__)};  \
  }
#define TX_RECORD_IN_CLASS(T, ...)                          \
  friend constexpr auto TxRecordFields(const T*) {          \
    return std::tuple{TX_RECORD_FOR_EACH(T, __VA_ARGS__)};  \
  }
// clang-format on
