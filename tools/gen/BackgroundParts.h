#pragma once
// Shared pieces of the background paintings: skies, windows, light, furniture, and the places
// themselves, each drawn into a 720 x 1280 canvas.
#include <cstdint>

#include "Art.h"
#include "Canvas.h"
#include "ContentParts.h"

namespace gen::bg {

Shape Quad(Vec a, Vec b, Vec c, Vec d);
void FillBox(Canvas& c, Box b, const Paint& p);
void FillQuad(Canvas& c, Vec a, Vec b, Vec d, Vec e, const Paint& p);
void Light(Canvas& c, float x, float y, float rx, float ry, Rgba color);
// The sky inside `area`, with its sun, moon, stars or clouds when `bodies` is set.
void Sky(Canvas& c, Box area, TimeOfDay t, uint32_t seed, bool bodies = true);
// The sky seen through `opening` (in `c`'s coordinates), painted over the w x h box at (x, y).
void SkyThrough(Canvas& c, const Shape& opening, float x, float y, float w, float h, TimeOfDay t,
                uint32_t seed);
// Darkens an interior for the evening or night.
void Grade(Canvas& c, TimeOfDay t);
void Vignette(Canvas& c, float strength);
void Motes(Canvas& c, uint32_t seed, int count, Rgba color);
void Window(Canvas& c, float x, float y, float w, float h, TimeOfDay t, uint32_t seed,
            bool arched = false);
void Curtain(Canvas& c, float x, float y, float w, float h, float side, Rgba color);
void Beam(Canvas& c, Vec a0, Vec a1, Vec b1, Vec b0, Rgba color);
void Planks(Canvas& c, float top, Vec vp, Rgba light, Rgba dark);
void Shelf(Canvas& c, float x0, float x1, float top, float bottom, uint32_t seed);
void AcademySilhouette(Canvas& c, float ground, Rgba wall, Rgba roof, Rgba window, uint32_t seed);
void Tree(Canvas& c, float x, float y, float s, Rgba leaf, Rgba trunk);
void Lantern(Canvas& c, float x, float y, float s, bool lit);

// Places drawn in Places.cpp.
void Archive(Canvas& c, TimeOfDay t);
void Balcony(Canvas& c, TimeOfDay t);
void Ballroom(Canvas& c, TimeOfDay t);
void BellTower(Canvas& c, TimeOfDay t);
void BellTop(Canvas& c, TimeOfDay t);
void Cliff(Canvas& c, TimeOfDay t);
void StoneCorridor(Canvas& c, TimeOfDay t);
void CouncilRoom(Canvas& c, TimeOfDay t);
void Dawn(Canvas& c, TimeOfDay t);
void FencingHall(Canvas& c, TimeOfDay t);
void Festival(Canvas& c, TimeOfDay t);
void Gate(Canvas& c, TimeOfDay t);
void HeadOffice(Canvas& c, TimeOfDay t);
void Memory(Canvas& c, TimeOfDay t);
void Observatory(Canvas& c, TimeOfDay t);
void Roofs(Canvas& c, TimeOfDay t);
// The great bronze bell with its crack, centred at (x, y) with width w.
void Bell(Canvas& c, float x, float y, float w, bool cracked);

}  // namespace gen::bg
