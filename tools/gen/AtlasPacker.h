#pragma once
// Packs named sprites into one power-of-two sheet and writes its descriptor, with the layout of
// the content tools' atlas packer (tools/lib/AtlasLayout.h): the built-in atlases and an
// author's atlases are packed the same way. The sprite's edge pixels are copied halfway into
// the padding so that filtering never samples a neighbour.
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

struct AtlasSheet {
  Canvas picture{1, 1};
  std::string descriptor;  // JSON text
  bool ok = false;
};

AtlasSheet BuildAtlas(const std::string& textureName, const std::vector<Sprite>& sprites,
                      int padding = 2);

}  // namespace gen
