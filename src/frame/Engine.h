#pragma once
// Access to the host that drives the game (time, input, the scene), set once at start-up.
// The game's managers reach the engine through here the way the phone client reaches its
// engine's static services.
namespace platform {
class Host;
}
#include <functional>

namespace ui {
class Node;
class Scene;
}  // namespace ui

namespace Tirvex {

void SetHost(platform::Host* host);
platform::Host& Host();
bool HasHost();
ui::Scene& Scene();

// Called with the root of every screen or pooled object built from a template, before its
// screen object initialises (the text binding of labels hooks in here).
void SetTemplateBuiltHook(std::function<void(ui::Node*)> hook);
void TemplateBuilt(ui::Node* root);

}  // namespace Tirvex
