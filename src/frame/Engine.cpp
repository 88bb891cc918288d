/*
 * Holds the process-wide host pointer and the template hook; SetHost must run before Host or Scene
 * is used.
 */
#include "frame/Engine.h"

#include <cassert>

#include "platform/Host.h"

namespace Tirvex {

namespace {
platform::Host* g_Host = nullptr;
}

void SetHost(platform::Host* host) {
  g_Host = host;
}
bool HasHost() {
  return g_Host != nullptr;
}

platform::Host& Host() {
  assert(g_Host && "the host is set at start-up");
  return *g_Host;
}

ui::Scene& Scene() {
  return Host().Scene();
}

namespace {
std::function<void(ui::Node*)>& BuiltHook() {
  // Built on first use, so the hook can be set even during static initialisation.
  static std::function<void(ui::Node*)> hook;
  return hook;
}
}  // namespace

void SetTemplateBuiltHook(std::function<void(ui::Node*)> hook) { BuiltHook() = std::move(hook); }

void TemplateBuilt(ui::Node* root) {
  if (BuiltHook() && root) BuiltHook()(root);
}

}  // namespace Tirvex
