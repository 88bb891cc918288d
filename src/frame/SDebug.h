#pragma once
// The game's debug log: printed only in debug builds (built without NDEBUG).
//
// LogFormat takes a format with numbered places, "{0}", "{1}", ..., filled with the
// arguments in order ("{{" and "}}" stand for braces); a place without an argument is kept as
// it stands.
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Ombrelune {

class SDebug {
 public:
  SDebug() = delete;

#ifdef NDEBUG
  static constexpr bool isDebugBuild = false;
#else
  static constexpr bool isDebugBuild = true;
#endif

  static void Log(const std::string& message);
  static void LogError(const std::string& message);
  static void LogWarning(const std::string& message);

  template <typename... Args>
  static void LogFormat(std::string_view format, const Args&... args) {
    if (!isDebugBuild) return;
    Log(Format(format, {ToText(args)...}));
  }

  // Throws std::logic_error with `message` when `condition` is false.
  static void Assert(const std::string& message, bool condition);

  // The format with its numbered places filled.
  static std::string Format(std::string_view format, const std::vector<std::string>& args);

 private:
  template <typename T>
  static std::string ToText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
      return value ? "True" : "False";
    } else {
      std::ostringstream out;
      out << value;
      return out.str();
    }
  }
};

}  // namespace Ombrelune
