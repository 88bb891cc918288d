#pragma once
// The full name of a C++ type as the registry and the scene-object singletons name it
// ("Tirvex.UIToast": namespaces joined by dots).
#include <string>
#include <string_view>

namespace Tirvex {

template <typename T>
const std::string& TypeName() {
  // Read here, not inside the lambda below, whose own name does not carry T.
  static constexpr std::string_view f = __PRETTY_FUNCTION__;  // "... [with T = Tirvex::UIToast]"
  static const std::string name = [] {
    size_t start = f.find("T = ") + 4;
    size_t end = f.find_first_of(";]", start);
    std::string_view full = f.substr(start, end - start);
    std::string n;
    n.reserve(full.size());
    for (size_t i = 0; i < full.size(); ++i) {
      if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
        n.push_back('.');
        ++i;
      } else {
        n.push_back(full[i]);
      }
    }
    return n;
  }();
  return name;
}

}  // namespace Tirvex
