#pragma once
// How screens outside the frame ask for a restart of the game (every screen, pool and table
// rebuilt, then validation again). The start-up object connects its RestartGame here; until
// then a request is only reported.
#include <functional>

namespace Tirvex {

class RestartHook {
 public:
  using Action = std::function<void()>;
  // Replaces the action; an empty one disconnects it.
  static void Set(Action action);
  // Runs the action; false (after a report) when none is connected.
  static bool Request();
};

}  // namespace Tirvex
