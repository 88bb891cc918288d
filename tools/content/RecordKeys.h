#pragma once
// Which keys of a JSON object a bound record (frame/JsonBinding.h) would not read: keys that
// name no field, values of the wrong type, and keys the record needs but the object lacks.
// The game's binding ignores the first and keeps defaults for the others, so content with
// such keys loads without a word; the checker asks the same field lists instead.
#include <string>
#include <vector>

#include "frame/JsonBinding.h"

namespace content {

struct KeyIssue {
  std::string topKey;  // the key of the element the issue lies under, for its line
  std::string message;
};

namespace record_keys {

inline std::string Describe(const platform::Json& v) {
  if (v.is_number()) return "the number " + v.dump();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  if (v.is_string()) return "the text " + v.dump();
  if (v.is_object()) return "an object";
  if (v.is_array()) return "an array";
  return v.type_name();
}

template <typename T>
void WalkRecord(const platform::Json& object, const std::string& prefix, const std::string& top,
                const std::vector<std::string>* required, std::vector<KeyIssue>& out);

template <typename M>
void WalkValue(const platform::Json& v, const std::string& path, const std::string& top,
               std::vector<KeyIssue>& out) {
  using namespace Tirvex::binding_detail;
  auto wrong = [&](const char* expected) {
    out.push_back({top, "key \"" + path + "\" holds " + Describe(v) + ", not " + expected});
  };
  if constexpr (std::is_same_v<M, platform::Json>) {
    return;
  } else if constexpr (std::is_same_v<M, bool>) {
    if (!v.is_boolean()) wrong("true or false");
  } else if constexpr (std::is_enum_v<M>) {
    std::underlying_type_t<M> n{};
    if (!ReadInteger(v, n)) wrong("a whole number");
  } else if constexpr (std::is_integral_v<M>) {
    M n{};
    if (!ReadInteger(v, n)) wrong(IntegerName<M>());
  } else if constexpr (std::is_floating_point_v<M>) {
    if (!v.is_number()) wrong("a number");
  } else if constexpr (std::is_same_v<M, std::string>) {
    if (!v.is_string()) wrong("a text");
  } else if constexpr (IsVector<M>::value) {
    if (!v.is_array()) return wrong("an array");
    for (size_t i = 0; i < v.size(); ++i)
      WalkValue<typename M::value_type>(v[i], path + "[" + std::to_string(i) + "]", top, out);
  } else if constexpr (IsStdArray<M>::value) {
    if (!v.is_array() || v.size() != std::tuple_size_v<M>)
      return wrong(("an array of " + std::to_string(std::tuple_size_v<M>) + " values").c_str());
    for (size_t i = 0; i < v.size(); ++i)
      WalkValue<typename M::value_type>(v[i], path + "[" + std::to_string(i) + "]", top, out);
  } else if constexpr (Tirvex::BoundRecord<M>) {
    if (!v.is_object()) return wrong("an object");
    WalkRecord<M>(v, path + ".", top, nullptr, out);
  }
}

// `required` null: every field is needed (a record nested in another is spelled out whole).
template <typename T>
void WalkRecord(const platform::Json& object, const std::string& prefix, const std::string& top,
                const std::vector<std::string>* required, std::vector<KeyIssue>& out) {
  constexpr auto fields = Tirvex::RecordFields<T>();
  for (const auto& [key, value] : object.items()) {
    const std::string& keyTop = top.empty() ? key : top;
    bool known = false;
    std::apply(
        [&](const auto&... field) {
          auto visit = [&](const auto& f) {
            if (known || f.name != key) return;
            known = true;
            using M = typename std::decay_t<decltype(f)>::Member;
            if (!value.is_null()) WalkValue<M>(value, prefix + key, keyTop, out);
          };
          (visit(field), ...);
        },
        fields);
    if (!known) out.push_back({keyTop, "unknown key \"" + prefix + key + "\""});
  }
  auto present = [&](std::string_view name) {
    auto it = object.find(std::string(name));
    return it != object.end() && !it->is_null();
  };
  std::apply(
      [&](const auto&... field) {
        auto visit = [&](const auto& f) {
          bool needed = !required;
          if (required)
            for (const std::string& r : *required) needed = needed || r == f.name;
          if (needed && !present(f.name))
            out.push_back({top, "missing key \"" + prefix + std::string(f.name) + "\""});
        };
        (visit(field), ...);
      },
      fields);
}

}  // namespace record_keys

// The issues of one element of a table of T records.
template <Tirvex::BoundRecord T>
std::vector<KeyIssue> CheckRecordKeys(const platform::Json& element,
                                      const std::vector<std::string>& required) {
  std::vector<KeyIssue> out;
  record_keys::WalkRecord<T>(element, "", "", &required, out);
  return out;
}

}  // namespace content
