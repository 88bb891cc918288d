#pragma once
// Binds every screen class of the game to the class names its templates use.
namespace app {
void RegisterGameScreens();
}
