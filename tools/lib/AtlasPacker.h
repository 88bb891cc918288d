#pragma once
// Packs single pictures (PNG files) into one sprite atlas: the sheet (PNG) and its descriptor,
// laid out by AtlasLayout.h; each sprite's edge pixels are repeated halfway into the padding so
// that filtering never picks up a neighbour. The same pictures always give the same bytes; the
// descriptor lists the sprites in the order given.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/AtlasLayout.h"

namespace platform {

class AtlasPacker {
 public:
  static constexpr int kMaxSheetSize = atlas::kMaxSheetSize;

  struct Sprite {
    std::string name;
    std::vector<uint8_t> picture;  // an encoded picture (PNG)
    std::array<int, 4> border{};   // left, bottom, right, top
  };
  struct Result {
    std::vector<uint8_t> png;
    std::string descriptor;  // JSON text
    int width = 0, height = 0;
  };

  // Nothing, with one line per problem in `errors`, when a picture cannot be decoded, a border
  // does not fit its sprite, names repeat, or the sprites do not fit the largest sheet.
  static std::optional<Result> Pack(const std::string& textureName,
                                    const std::vector<Sprite>& sprites,
                                    std::vector<std::string>& errors, int padding = 2);
};

}  // namespace platform
