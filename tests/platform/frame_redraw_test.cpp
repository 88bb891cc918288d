// Frames drawn only where they changed must show what a whole redraw shows, and a frame that
// changes nothing must draw and present nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Texture.h"

namespace {

using platform::Color;
using platform::Vec2;

constexpr int kW = 160, kH = 120;
const Color kGround{0.2f, 0.4f, 0.6f, 1};

// An offscreen surface with its software renderer, as the headless host has.
struct Output {
  explicit Output(bool keeps) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<ui::Renderer>(sdl, surface->format->format, keeps);
  }
  ~Output() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  std::vector<uint8_t> Pixels() const {
    auto* p = static_cast<const uint8_t*>(surface->pixels);
    return {p, p + static_cast<size_t>(surface->pitch) * surface->h};
  }
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  std::unique_ptr<ui::Renderer> renderer;
};

std::shared_ptr<ui::Image> Gradient(int w, int h, int seed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
      p[2] = static_cast<uint8_t>((x * 7 + y * 13 + seed * 91) % 256);
      p[3] = static_cast<uint8_t>(90 + (x + y) * 9 % 166);
    }
  return ui::Image::FromSurface(s);
}

struct Frames : ::testing::Test {
  Frames() : kept(true), whole(false) {
    scene.SetUiSize({kW, kH});
    scene.SetPixelSize({kW, kH});
    back = AddPicture(&scene.Root(), "Back", Gradient(16, 12, 1), {150, 110}, {0, 0});
    ui::Node* panel = scene.Root().AddChild("Panel");
    panel->size = {80, 50};
    clip = panel->AddComponent<ui::Panel>();
    clip->depth = 5;
    clip->clipping = true;
    // At its own size: a clipped stretch is cut to whole source pixels by SDL's software drawing,
    // so a whole redraw would not be a fixed reference for it.
    inside = AddPicture(panel, "Inside", Gradient(40, 40, 2), {40, 40}, {30, 0});
    mover = AddPicture(&scene.Root(), "Mover", Gradient(8, 6, 3), {20, 15}, {-50, 30});
    ui::Node* text = scene.Root().AddChild("Text");
    text->position = {0, -40};
    label = text->AddComponent<ui::Label>();
    label->SetFontSize(14);
    label->SetText("Evening at the academy");
  }

  ui::Texture* AddPicture(ui::Node* parent, const std::string& name,
                          std::shared_ptr<ui::Image> image, Vec2 size, Vec2 position) {
    ui::Node* node = parent->AddChild(name);
    node->size = size;
    node->position = position;
    auto* texture = node->AddComponent<ui::Texture>();
    texture->SetImage(std::move(image));
    return texture;
  }

  // One frame as the hosts draw it; whether it presented.
  bool Frame() {
    scene.Update(platform::FrameTime{});
    kept.renderer->BeginFrame(kGround);
    scene.Draw(*kept.renderer);
    return kept.renderer->EndFrame();
  }
  // The whole scene drawn afresh.
  std::vector<uint8_t> Whole() {
    whole.renderer->Clear(kGround);
    scene.Draw(*whole.renderer);
    return whole.Pixels();
  }

  ui::Scene scene;
  Output kept, whole;
  ui::Texture *back, *inside, *mover;
  ui::Panel* clip;
  ui::Label* label;
};

TEST_F(Frames, ChangedPartsRedrawnShowWhatAWholeRedrawShows) {
  ASSERT_TRUE(Frame());
  EXPECT_EQ(kept.renderer->RedrawnPixels(), kW * kH);  // the first frame is drawn whole
  EXPECT_TRUE(kept.Pixels() == Whole());
  // Repeated frames let the pictures' scaled copies be made, as in a running game.
  for (int i = 0; i < 3; ++i) {
    Frame();
    Whole();
  }

  struct Step {
    const char* what;
    std::function<void(Frames&)> change;
  } steps[] = {
      {"a picture moves",
       [](Frames& f) {
         f.mover->GetNode()->position = {-40, 25};
       }},
      {"letters appear", [](Frames& f) { f.label->SetMaxVisibleCharacters(7); }},
      {"more letters", [](Frames& f) { f.label->SetMaxVisibleCharacters(12); }},
      {"a clipped picture moves",
       [](Frames& f) {
         f.inside->GetNode()->position = {-5, 10};
       }},
      {"a panel fades", [](Frames& f) { f.clip->alpha = 0.5f; }},
      {"two pictures change places in the order", [](Frames& f) { f.mover->depth = -1; }},
      {"a picture is replaced", [](Frames& f) { f.inside->SetImage(Gradient(40, 40, 7)); }},
      {"a picture turns", [](Frames& f) { f.mover->GetNode()->rotation = 25; }},
      {"a picture goes", [](Frames& f) { f.mover->GetNode()->SetActive(false); }},
      {"the ground picture moves under everything",
       [](Frames& f) {
         f.back->GetNode()->position = {1, 0};
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(*this);
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(kept.Pixels() == Whole());
    // Nothing changed since: nothing is drawn and nothing presented.
    EXPECT_FALSE(Frame());
    EXPECT_EQ(kept.renderer->RedrawnPixels(), 0);
    EXPECT_TRUE(kept.Pixels() == Whole());
  }
}

TEST_F(Frames, ASmallChangeRedrawsLittleAndDrawingOverTheOutputRedrawsAll) {
  Frame();
  mover->GetNode()->position = {-48, 30};
  ASSERT_TRUE(Frame());
  EXPECT_GT(kept.renderer->RedrawnPixels(), 0);
  EXPECT_LT(kept.renderer->RedrawnPixels(), kW * kH / 4);
  // A screenshot draws over the kept pixels at once: the next frame cannot build on them.
  kept.renderer->Clear(Color{1, 0, 0, 1});
  EXPECT_TRUE(Frame());
  EXPECT_EQ(kept.renderer->RedrawnPixels(), kW * kH);
  EXPECT_TRUE(kept.Pixels() == Whole());
}

// A window that shows only the boxes each frame presents (as a GL window copying parts of its
// back buffer) shows every frame as a whole redraw would: the boxes cover all that changed.
TEST_F(Frames, AWindowShownOnlyThePresentedBoxesShowsEveryFrame) {
  SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 255, 0, 255));  // never shown
  long long shown = 0;
  kept.renderer->SetPresenter([&](const std::vector<ui::PixelBox>& boxes) {
    for (const ui::PixelBox& b : boxes) {
      for (int y = b.y0; y < b.y1; ++y)
        std::memcpy(static_cast<uint8_t*>(window->pixels) + y * window->pitch + b.x0 * 4,
                    static_cast<const uint8_t*>(kept.surface->pixels) + y * kept.surface->pitch +
                        b.x0 * 4,
                    static_cast<size_t>(b.x1 - b.x0) * 4);
      shown += b.Area();
    }
  });
  auto windowPixels = [&] {
    auto* p = static_cast<const uint8_t*>(window->pixels);
    return std::vector<uint8_t>(p, p + static_cast<size_t>(window->pitch) * window->h);
  };
  ASSERT_TRUE(Frame());
  EXPECT_EQ(shown, kW * kH);  // the first frame is shown whole
  EXPECT_TRUE(windowPixels() == Whole());
  std::function<void()> changes[] = {
      [&] {
        mover->GetNode()->position = {-40, 25};
      },
      [&] { label->SetMaxVisibleCharacters(7); },
      [&] { clip->alpha = 0.5f; },
      [&] { mover->GetNode()->rotation = 25; },
      [&] { mover->GetNode()->SetActive(false); },
  };
  for (auto& change : changes) {
    change();
    shown = 0;
    ASSERT_TRUE(Frame());
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, kW * kH);  // a part, not the whole window
    EXPECT_TRUE(windowPixels() == Whole());
    shown = 0;
    EXPECT_FALSE(Frame());
    EXPECT_EQ(shown, 0);  // nothing changed: nothing shown
  }
  // Uncovered, the window has lost its pixels: the next frame shows it whole.
  SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 255, 0, 255));
  kept.renderer->Invalidate();
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(windowPixels() == Whole());
  SDL_FreeSurface(window);
}

TEST(DrawListChanges, BoxesCoverWhatDiffersAndMerge) {
  ui::DrawList a, b;
  auto fill = [](int x, Color c) {
    ui::DrawCommand command;
    command.dst = {static_cast<float>(x), 0, 10, 10};
    command.tint = c;
    command.bounds = {x, 0, x + 10, 10};
    return command;
  };
  for (int x : {0, 20, 40}) a.Add(fill(x, {1, 1, 1, 1}));
  for (int x : {0, 20, 40}) b.Add(fill(x, {1, 1, 1, 1}));
  EXPECT_TRUE(ui::DrawList::Changes(a, b, 4).empty());
  b.Clear();
  for (int x : {0, 20, 40}) b.Add(fill(x, x == 20 ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1}));
  EXPECT_EQ(ui::DrawList::Changes(a, b, 4), (std::vector<ui::PixelBox>{{20, 0, 30, 10}}));
  // Two calls that swap places change everything between them.
  b.Clear();
  for (int x : {40, 20, 0}) b.Add(fill(x, {1, 1, 1, 1}));
  EXPECT_EQ(ui::DrawList::Changes(a, b, 4), (std::vector<ui::PixelBox>{{0, 0, 50, 10}}));
  // Overlapping boxes merge; past the limit the closest merge.
  EXPECT_EQ(ui::MergeBoxes({{0, 0, 10, 10}, {5, 5, 15, 15}, {100, 0, 110, 10}}, 4),
            (std::vector<ui::PixelBox>{{0, 0, 15, 15}, {100, 0, 110, 10}}));
  EXPECT_EQ(ui::MergeBoxes({{0, 0, 10, 10}, {20, 0, 30, 10}, {100, 0, 110, 10}}, 2),
            (std::vector<ui::PixelBox>{{0, 0, 30, 10}, {100, 0, 110, 10}}));
}

}  // namespace
