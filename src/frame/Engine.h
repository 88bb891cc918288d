#pragma once
// Access to the host that drives the game (time, input, the scene), set once at start-up.
// The game's managers reach the engine through here the way the phone client reaches its
// engine's static services.
namespace platform {
class Host;
}
namespace ui {
class Scene;
}

namespace Tirvex {

void SetHost(platform::Host* host);
platform::Host& Host();
bool HasHost();
ui::Scene& Scene();

}  // namespace Tirvex
