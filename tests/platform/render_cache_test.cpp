// The software renderer's cached copies (stretched or mirrored picture parts, one-colour
// stretches drawn as fills) must draw exactly what a direct draw does, and must never show a
// picture, size or text that has changed since the copy was made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Texture.h"

namespace {

using platform::Color;
using platform::Vec2;

// An offscreen canvas set up as the headless host sets up its own: ARGB pixels, a software
// renderer told their layout, a scene mapped 1:1.
struct Canvas {
  Canvas(int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<ui::Renderer>(sdl, surface->format->format);
    scene = std::make_unique<ui::Scene>();
    scene->SetUiSize({static_cast<float>(w), static_cast<float>(h)});
    scene->SetPixelSize({static_cast<float>(w), static_cast<float>(h)});
  }
  ~Canvas() {
    scene.reset();
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  // One frame over a coloured ground; the output as RGBA bytes.
  std::vector<uint8_t> Frame() {
    renderer->Clear(Color{0.2f, 0.4f, 0.6f, 1});
    scene->Draw(*renderer);
    std::vector<uint8_t> pixels(static_cast<size_t>(surface->w) * surface->h * 4);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), surface->w * 4);
    return pixels;
  }
  ui::Texture* AddPicture(std::shared_ptr<ui::Image> image, Vec2 size) {
    ui::Node* node = scene->Root().AddChild("Picture");
    node->size = size;
    auto* texture = node->AddComponent<ui::Texture>();
    texture->SetImage(std::move(image));
    return texture;
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<ui::Renderer> renderer;
  std::unique_ptr<ui::Scene> scene;
};

// A picture whose every pixel differs, with varying transparency (or none), or one colour.
enum class Kind { Gradient, OpaqueGradient, OneColour, OneTranslucentColour };
std::shared_ptr<ui::Image> MakePicture(Kind kind, int w, int h, int seed = 0) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      if (kind == Kind::OneColour || kind == Kind::OneTranslucentColour) {
        bool opaque = kind == Kind::OneColour;
        p[0] = opaque ? 255 : 10;
        p[1] = opaque ? 255 : 5;
        p[2] = opaque ? 255 : 20;
        p[3] = opaque ? 255 : 150;
        continue;
      }
      p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
      p[2] = static_cast<uint8_t>((x * 7 + y * 13 + seed * 91) % 256);
      p[3] = kind == Kind::OpaqueGradient ? 255 : static_cast<uint8_t>(60 + (x + y) * 9 % 196);
    }
  return ui::Image::FromSurface(s);
}

TEST(RenderCache, CachedCopiesDrawWhatTheDirectDrawDrew) {
  struct Case {
    const char* name;
    Kind kind;
    Vec2 size, position, scale;
    Color tint;
  } cases[] = {
      {"stretched, tinted, translucent", Kind::Gradient, {50.5f, 37.3f}, {3.2f, -1.7f}, {1, 1},
       {1, 0.8f, 0.6f, 0.7f}},
      {"shrunk", Kind::Gradient, {9, 5}, {-20, 10}, {1, 1}, {1, 1, 1, 1}},
      {"mirrored at its own size", Kind::Gradient, {16, 12}, {0, 0}, {-1, 1}, {1, 1, 1, 1}},
      {"mirrored both ways and stretched", Kind::Gradient, {40, 30}, {5, 5}, {-1, -1},
       {0.9f, 1, 1, 0.8f}},
      {"partly off the canvas", Kind::Gradient, {150, 90}, {60, 30}, {1, 1}, {1, 1, 1, 1}},
      {"opaque, stretched", Kind::OpaqueGradient, {70, 50}, {0, 0}, {1, 1}, {1, 1, 1, 1}},
      {"opaque, stretched, tinted", Kind::OpaqueGradient, {70, 50}, {0, 0}, {1, 1},
       {0.5f, 0.7f, 1, 1}},
      {"one colour over everything, dimming", Kind::OneColour, {128, 108}, {0, 0}, {1, 1},
       {0.1f, 0.05f, 0.14f, 0.52f}},
      {"one colour, opaque", Kind::OneColour, {60, 20}, {-7.5f, 3}, {1, 1}, {0.3f, 0.6f, 0.9f, 1}},
      {"one translucent colour over everything", Kind::OneTranslucentColour, {128, 108}, {0, 0},
       {1, 1}, {1, 1, 1, 1}},
      {"one translucent colour, fading", Kind::OneTranslucentColour, {50, 40}, {0, 0}, {1, 1},
       {1, 1, 1, 0.6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(120, 100);
    ui::Texture* texture =
        canvas.AddPicture(MakePicture(c.kind, c.kind >= Kind::OneColour ? 8 : 16, 12), c.size);
    texture->color = c.tint;
    texture->GetNode()->position = c.position;
    texture->GetNode()->scale = c.scale;
    std::vector<uint8_t> direct = canvas.Frame();
    EXPECT_TRUE(canvas.Frame() == direct);
    EXPECT_EQ(canvas.renderer->ScaledCopyCount(), 0u);  // the first draws are direct
    std::vector<uint8_t> cached = canvas.Frame();
    EXPECT_EQ(canvas.renderer->ScaledCopyCount(), 1u);
    EXPECT_TRUE(cached == direct);
    EXPECT_TRUE(canvas.Frame() == direct);
  }
}

// What a fresh canvas draws for a picture at a size: the direct draw, with nothing cached.
std::vector<uint8_t> Reference(std::shared_ptr<ui::Image> image, Vec2 size, Vec2 scale = {1, 1}) {
  Canvas canvas(120, 100);
  canvas.AddPicture(std::move(image), size)->GetNode()->scale = scale;
  return canvas.Frame();
}

TEST(RenderCache, ANewSizeOrANewPictureNeverShowsTheOldCopy) {
  Canvas canvas(120, 100);
  auto first = MakePicture(Kind::Gradient, 16, 12, 1);
  ui::Texture* texture = canvas.AddPicture(first, {40, 30});
  for (int i = 0; i < 3; ++i) canvas.Frame();
  ASSERT_EQ(canvas.renderer->ScaledCopyCount(), 1u);

  // Another size: drawn at that size at once, then from a copy of its own.
  texture->GetNode()->size = {20, 60};
  std::vector<uint8_t> resized = Reference(first, {20, 60});
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(canvas.Frame() == resized) << "frame " << i;
  EXPECT_EQ(canvas.renderer->ScaledCopyCount(), 2u);
  // Mirrored at the size already cached.
  texture->GetNode()->scale = {-1, 1};
  std::vector<uint8_t> mirrored = Reference(first, {20, 60}, {-1, 1});
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(canvas.Frame() == mirrored) << "frame " << i;
  texture->GetNode()->scale = {1, 1};

  // Another picture of the same size in the same place, the first one gone: its own pixels.
  auto second = MakePicture(Kind::Gradient, 16, 12, 2);
  std::vector<uint8_t> expected = Reference(second, {20, 60});
  first.reset();
  texture->SetImage(second);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(canvas.Frame() == expected) << "frame " << i;
  EXPECT_FALSE(expected == Reference(MakePicture(Kind::Gradient, 16, 12, 1), {20, 60}));
}

TEST(RenderCache, AScaledLabelDrawsItsNewText) {
  // At this scale the text is drawn stretched from its rendered runs, through the copies.
  auto draw = [](Canvas& canvas, ui::Label*& label, const std::string& text) {
    if (!label) {
      ui::Node* node = canvas.scene->Root().AddChild("Label");
      node->scale = {1.5f, 1.5f};
      label = node->AddComponent<ui::Label>();
      label->SetFontSize(20);
    }
    label->SetText(text);
    return canvas.Frame();
  };
  auto fresh = [&](const std::string& text) {
    Canvas canvas(120, 100);
    ui::Label* label = nullptr;
    return draw(canvas, label, text);
  };
  Canvas canvas(120, 100);
  ui::Label* label = nullptr;
  std::vector<uint8_t> morning = draw(canvas, label, "Morning");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(draw(canvas, label, "Morning") == morning);
  EXPECT_GT(canvas.renderer->ScaledCopyCount(), 0u);
  std::vector<uint8_t> evening = fresh("Evening");
  EXPECT_FALSE(evening == morning);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(draw(canvas, label, "Evening") == evening) << i;
  EXPECT_TRUE(draw(canvas, label, "Morning") == morning);
}

}  // namespace
