#pragma once
// A screenshot read back, for pixel probes: a test of a drawn screen checks what was drawn
// where (a region that changes when the screen opens, two languages that draw differently),
// not only that a file was written.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"

namespace test_support {

class Picture {
 public:
  // Empty when the file is not a picture SDL_image can read.
  static std::optional<Picture> Load(const std::filesystem::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Picture picture;
    picture.m_Width = rgba->w;
    picture.m_Height = rgba->h;
    picture.m_Pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
      const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x) {
        const uint8_t* p = row + 4 * x;
        picture.m_Pixels[static_cast<size_t>(y * rgba->w + x)] =
            uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[2]};
      }
    }
    SDL_FreeSurface(rgba);
    return picture;
  }

  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  // 0xRRGGBB of the pixel at (x, y), from the top left.
  uint32_t At(int x, int y) const { return m_Pixels[static_cast<size_t>(y * m_Width + x)]; }

  // The pixels of the rectangle (clipped to both pictures) that differ from `other`'s.
  size_t Differences(const Picture& other, SDL_Rect area) const {
    size_t n = 0;
    for (int y = std::max(area.y, 0); y < std::min({area.y + area.h, m_Height, other.m_Height});
         ++y)
      for (int x = std::max(area.x, 0); x < std::min({area.x + area.w, m_Width, other.m_Width});
           ++x)
        if (At(x, y) != other.At(x, y)) ++n;
    return n;
  }
  size_t Differences(const Picture& other) const {
    return Differences(other, {0, 0, m_Width, m_Height});
  }

 private:
  int m_Width = 0;
  int m_Height = 0;
  std::vector<uint32_t> m_Pixels;
};

// The square of pixels, `half` on each side, around the centre of a node as the scene draws it
// (the scene's pixels count up from the bottom, as input does; a picture's rows from the top).
inline SDL_Rect AroundNode(const ui::Scene& scene, const ui::Node& node, int half = 12) {
  platform::Vec2 centre = scene.UiToPixel(node.WorldPosition());
  centre.y = scene.PixelSize().y - centre.y;
  return {static_cast<int>(centre.x) - half, static_cast<int>(centre.y) - half, 2 * half, 2 * half};
}

}  // namespace test_support
