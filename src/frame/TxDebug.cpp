/*
 * Log messages go to the platform log in debug builds, and on-screen messages go through two
 * replaceable hooks. Toast calls its hook and, in debug builds, logs as well; ShowPopup logs only
 * when no hook is set. Assert throws in every build.
 */
#include "frame/TxDebug.h"

#include <execinfo.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/ui/Node.h"

namespace Tirvex {

namespace {

// The function-local static is built on first use, so a hook can be set even during another file's
// static initialization.
std::function<void(const std::string&)>& ToastHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

std::function<void(const std::string&)>& PopupHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

constexpr const char* kSymbol = "[ TxDebug ] ";
constexpr const char* kDev = "[ Dev ] ";

}  // namespace

void TxDebug::Log(const std::string& message, bool printSymbol) {
  if (!isDebugBuild) return;
  platform::LogInfo(printSymbol ? kSymbol + message : message);
}

void TxDebug::Log(const std::string& message, const ui::Node* context) {
  if (!isDebugBuild) return;
  platform::LogInfo(context ? message + " (" + context->Path() + ")" : message);
}

void TxDebug::LogError(const std::string& message) {
  if (!isDebugBuild) return;
  platform::LogError(message);
}

void TxDebug::LogWarning(const std::string& message) {
  if (!isDebugBuild) return;
  platform::LogWarning(message);
  platform::LogInfo(kDev + StackTrace());
}

std::string TxDebug::StackTrace() {
  void* frames[64];
  // At most 64 frames are taken, so a deeper stack loses its outermost callers.
  int count = backtrace(frames, 64);
  char** symbols = backtrace_symbols(frames, count);
  std::string trace;
  // The first frame is this function.
  for (int i = 1; i < count; ++i) {
    if (!trace.empty()) trace += '\n';
    trace += symbols ? symbols[i] : "?";
  }
  // backtrace_symbols allocates the strings as one block, or returns null on failure, so one free
  // releases them all and null does no harm.
  std::free(symbols);
  return trace;
}

void TxDebug::Toast(const std::string& text) {
  std::string shown = kDev + text;
  if (const auto& hook = ToastHook()) hook(shown);
  if (isDebugBuild) platform::LogInfo(shown + "\n" + StackTrace());
}

void TxDebug::ShowPopup(const std::string& text) {
  if (const auto& hook = PopupHook()) {
    hook(text);
  } else if (isDebugBuild) {
    platform::LogInfo(kSymbol + text);
  }
}

void TxDebug::SetToastHook(std::function<void(const std::string&)> hook) {
  // Passing an empty function disconnects the toast again.
  ToastHook() = std::move(hook);
}

void TxDebug::SetPopupHook(std::function<void(const std::string&)> hook) {
  PopupHook() = std::move(hook);
}

void TxDebug::Assert(bool condition) {
  if (!condition) throw std::logic_error("assertion failed");
}

}  // namespace Tirvex
