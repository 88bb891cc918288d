// A renderer that frees pictures' pixels once they are uploaded (a GPU's) must draw them as
// before, and a picture that outlives the renderer must get its pixels back, exactly, so that
// the next renderer draws it too. The software renderer stands in for the GPU's here.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/ui/Renderer.h"

namespace {

using platform::Color;

constexpr int kW = 48, kH = 32;

struct Output {
  explicit Output(bool freePixels) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<ui::Renderer>(sdl, surface->format->format);
    renderer->SetFreePixelsOnUpload(freePixels);
    renderer->SetMapping({kW, kH}, {kW, kH});
  }
  ~Output() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  // The picture over a coloured ground, whole, at its own size, and stretched and mirrored.
  std::vector<uint8_t> Draw(ui::Image& image) {
    renderer->Clear(Color{0.2f, 0.4f, 0.6f, 1});
    renderer->DrawImage(image, {0, 0, image.Width(), image.Height()},
                        {-kW / 2.f, -kH / 2.f, static_cast<float>(image.Width()),
                         static_cast<float>(image.Height())},
                        Color{1, 1, 1, 1});
    renderer->DrawImage(image, {4, 2, 10, 8}, {0, 0, 20, 14}, Color{1, 0.5f, 1, 0.8f}, 0, nullptr,
                        true);
    auto* p = static_cast<const uint8_t*>(surface->pixels);
    return {p, p + static_cast<size_t>(surface->pitch) * surface->h};
  }
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  std::unique_ptr<ui::Renderer> renderer;
};

// Every pixel different, transparency varying down to none (colour under alpha 0 included).
std::shared_ptr<ui::Image> Gradient(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
      p[2] = static_cast<uint8_t>((x * 7 + y * 13) % 256);
      p[3] = static_cast<uint8_t>((x + y) * 23 % 256);
    }
  return ui::Image::FromSurface(s);
}

std::vector<uint8_t> PixelsOf(const ui::Image& image) {
  const SDL_Surface* s = image.Surface();
  std::vector<uint8_t> out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    out.insert(out.end(), row, row + static_cast<size_t>(s->w) * 4);
  }
  return out;
}

TEST(PicturePixels, FreedOnUploadDrawnAsBeforeAndReadBackWhenTheRendererGoes) {
  auto kept = Gradient(30, 20);
  auto freed = Gradient(30, 20);
  const std::vector<uint8_t> original = PixelsOf(*freed);

  std::vector<uint8_t> expected = Output(false).Draw(*kept);
  ASSERT_NE(kept->Surface(), nullptr) << "the software renderer draws from the pixels";
  {
    Output output(true);
    EXPECT_EQ(output.Draw(*freed), expected);
    EXPECT_EQ(freed->Surface(), nullptr) << "the texture alone holds the picture";
    EXPECT_EQ(output.Draw(*freed), expected) << "drawn again from its texture";
  }
  ASSERT_NE(freed->Surface(), nullptr) << "the renderer going gave the pixels back";
  EXPECT_EQ(PixelsOf(*freed), original);
  EXPECT_EQ(freed->Width(), 30);
  EXPECT_EQ(freed->Height(), 20);

  Output next(true);
  EXPECT_EQ(next.Draw(*freed), expected) << "the next renderer uploads it again";
}

}  // namespace
