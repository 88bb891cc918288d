#pragma once
// The full name of a C++ type as the registry and the scene-object singletons name it
// ("Tirvex.UIToast": namespaces joined by dots).
#include <string>
#include <string_view>

namespace Tirvex {

template <typename T>
const std::string& TypeName() {
  static const std::string name = [] {
    std::string_view f = __PRETTY_FUNCTION__;  // "... [with T = Tirvex::UIToast; ...]"
    size_t start = f.find("T = ") + 4;
    size_t end = f.find_first_of(";]", start);
    std::string n(f.substr(start, end - start));
    for (size_t p; (p = n.find("::")) != std::string::npos;) n.replace(p, 2, ".");
    return n;
  }();
  return name;
}

}  // namespace Tirvex
