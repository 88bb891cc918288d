#pragma once
// The frame library's debug log. Messages are printed only in debug builds (built without
// NDEBUG); warnings come with the stack trace that led to them.
//
// Toast and ShowPopup put a message on screen for the developer through the shared toast and
// message popup, once the screens connect them (SetToastHook / SetPopupHook); until then the
// message is only logged. They show in every build.
#include <functional>
#include <string>

#include "platform/Geometry.h"

namespace ui {
class Node;
}

namespace Tirvex {

class TxDebug {
 public:
  TxDebug() = delete;

#ifdef NDEBUG
  static constexpr bool isDebugBuild = false;
#else
  static constexpr bool isDebugBuild = true;
#endif

  // --- log
  // With `printSymbol` the message is prefixed "[ TxDebug ] ".
  static void Log(const std::string& message, bool printSymbol = true);
  // The message with the path of the object it concerns.
  static void Log(const std::string& message, const ui::Node* context);
  static void LogError(const std::string& message);
  // The message, then the current stack trace prefixed "[ Dev ] ".
  static void LogWarning(const std::string& message);
  // The current stack trace, one frame a line.
  static std::string StackTrace();

  // --- on screen
  // A toast "[ Dev ] " + text; the text is logged with the stack trace.
  static void Toast(const std::string& text);
  // The message popup with `text` and a confirm button.
  static void ShowPopup(const std::string& text);
  static void SetToastHook(std::function<void(const std::string&)> hook);
  static void SetPopupHook(std::function<void(const std::string&)> hook);

  // --- debug drawing (nothing is drawn in this build)
  static void DrawLine(platform::Vec2 /*from*/, platform::Vec2 /*to*/,
                       platform::Color /*color*/ = {}) {}
  static void DrawRay(platform::Vec2 /*from*/, platform::Vec2 /*direction*/,
                      platform::Color /*color*/ = {}) {}

  // Throws std::logic_error when `condition` is false.
  static void Assert(bool condition);
};

}  // namespace Tirvex
