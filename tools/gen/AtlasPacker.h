#pragma once
// Packs named sprites into one power-of-two sheet and writes its descriptor:
//   {"texture": "Common.png",
//    "sprites": [{"name": "frame", "rect": [x, y, w, h], "border": [left, bottom, right, top]}]}
// Rectangles are in pixels with the origin at the sheet's top-left corner; a border is the
// 9-slice inset of a sliced sprite (all zero for a plain one).
//
// Sprites go onto shelves, tallest first, with `padding` pixels around each; the sprite's edge
// pixels are copied halfway into the padding so that filtering never samples a neighbour.
#include <string>
#include <vector>

#include "Canvas.h"

namespace gen {

struct Border {
  int left = 0, bottom = 0, right = 0, top = 0;
};

struct Sprite {
  std::string name;
  Canvas picture;
  Border border;
};

struct Size {
  int w = 0, h = 0;
};

struct Placement {
  int x = 0, y = 0;
};

struct SheetLayout {
  int width = 0, height = 0;      // zero when the sprites do not fit in maxSize x maxSize
  std::vector<Placement> places;  // in the order of the sizes given
};

SheetLayout PackShelves(const std::vector<Size>& sizes, int padding, int maxSize = 4096);

struct AtlasSheet {
  Canvas picture{1, 1};
  std::string descriptor;  // JSON text
  bool ok = false;
};

AtlasSheet BuildAtlas(const std::string& textureName, const std::vector<Sprite>& sprites,
                      int padding = 2);

}  // namespace gen
