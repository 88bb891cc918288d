#pragma once
// The pictures the generator draws. Each function is pure: the same call draws the same
// pixels.
#include <vector>

#include "AtlasPacker.h"
#include "Canvas.h"

namespace gen {

// Frames, panels, buttons, bars, spinner, toast, slots and tabs of the "Common" atlas.
void AddCommonUiSprites(std::vector<Sprite>& sprites);
// Currency and reward icons, particles and small glyphs of the "Common" atlas.
void AddIconSprites(std::vector<Sprite>& sprites);
// All sprites of the "Common" atlas, in descriptor order.
std::vector<Sprite> CommonSprites();

// The crescent moon emblem, its outer ring of radius `radius` centred at (cx, cy).
void DrawMoonEmblem(Canvas& canvas, float cx, float cy, float radius);

// 720 x 1280 night sky behind the demo screens.
Canvas DemoBackground();
// 512 x 256 plate for the logo screen; the game draws the title text over its right half.
Canvas LogoPlate();

// The application icon, `size` pixels square, and the sizes the icon theme gets.
Canvas AppIcon(int size);
const std::vector<int>& AppIconSizes();

}  // namespace gen
