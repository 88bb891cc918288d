#pragma once
// Where sprites go on an atlas sheet, and the sheet's descriptor, in the format ui::Atlas reads:
//
//   {"texture": "<Name>.png",
//    "sprites": [{"name": "button", "rect": [x, y, w, h], "border": [left, bottom, right, top]}]}
//
// Rectangles are in pixels of the sheet with the origin at its top-left corner. Sprites go onto
// shelves, tallest first (then widest, then in the order given), with `padding` pixels between
// them and around the edge. The sheet is the smallest power-of-two rectangle that holds them
// (of two the same size, the squarer), at most `maxSize` on a side.
//
// This part has no dependencies, so that the build-time generator (which draws the built-in
// pictures) and the content builder (which packs an author's pictures) share it: one packer
// whose compositing each does in its own picture type.
#include <array>
#include <string>
#include <vector>

namespace atlas {

constexpr int kMaxSheetSize = 4096;

struct Box {
  std::string name;
  int width = 0, height = 0;
  std::array<int, 4> border{};  // left, bottom, right, top
};

struct Layout {
  int width = 0, height = 0;               // zero when the sprites do not fit in maxSize x maxSize
  std::vector<std::array<int, 2>> places;  // top-left corners, in the order of the boxes
};

Layout PackShelves(const std::vector<Box>& boxes, int padding, int maxSize = kMaxSheetSize);

// The descriptor text, one sprite per line so that diffs stay small.
std::string Descriptor(const std::string& textureName, const std::vector<Box>& boxes,
                       const Layout& layout);

}  // namespace atlas
