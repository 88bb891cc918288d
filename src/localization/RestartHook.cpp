/*
 * Keeps one process-wide action; Request calls a copy, so an action that calls Set does not
 * destroy the callable while it runs.
 */
#include "localization/RestartHook.h"

#include "platform/Log.h"

namespace Tirvex {

namespace {
RestartHook::Action g_Action;
}

void RestartHook::Set(Action action) {
  g_Action = std::move(action);
}

bool RestartHook::Request() {
  if (!g_Action) {
    platform::LogWarning("restart requested, but no restart is connected");
    return false;
  }
  Action action = g_Action;  // the restart may replace the hook
  action();
  return true;
}

}  // namespace Tirvex
