// Pictures of the full-screen story effects, 720 x 1280. The overlays are white with the
// effect in their alpha, so the game can tint them ("Highlighting" shows black for the
// spotlight and white for the flash); the doors are opaque pictures the door animation opens.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Art.h"
#include "BackgroundParts.h"
#include "ContentParts.h"

namespace gen {

namespace {

using namespace shape;
using art::BoxAround;
using art::Random;

constexpr int kW = 720, kH = 1280;

// A white sheet whose alpha grows from the middle outwards: a spotlight when tinted black.
Canvas Spotlight() {
  Canvas c(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float d =
          std::hypot((x + 0.5f - kW / 2.f) / (kW * 0.62f), (y + 0.5f - kH * 0.42f) / (kH * 0.55f));
      c.Set(x, y, WithAlpha(Hex(0xFFFFFF), 0.92f * Smoothstep(0.35f, 1.1f, d)));
    }
  return c;
}

// A warm sepia filter with darker corners, for memories and flashbacks.
Canvas Filter() {
  Canvas c(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float d =
          std::hypot((x + 0.5f - kW / 2.f) / (kW * 0.7f), (y + 0.5f - kH / 2.f) / (kH * 0.62f));
      Rgba col = Mix(Hex(0xE8C89A), Hex(0x7A5A3A), Smoothstep(0.5f, 1.2f, d));
      c.Set(x, y, WithAlpha(col, 0.38f + 0.3f * Smoothstep(0.5f, 1.2f, d)));
    }
  Random rng(404);
  for (int i = 0; i < 260; ++i) {
    float x = rng.Next() * kW, y = rng.Next() * kH, r = 0.6f + rng.Next() * 1.6f;
    c.FillWithin(BoxAround(x, y, r + 2, r + 2), Circle(x, y, r),
                 paint::Solid(WithAlpha(Hex(0xFFF4DC), 0.35f)));
  }
  return c;
}

// Speed lines across the screen, thinning towards a clear band in the middle.
Canvas Lines(bool horizontal) {
  Canvas c(kW, kH);
  Random rng(horizontal ? 17 : 23);
  const int count = horizontal ? 90 : 60;
  const float span = horizontal ? kH : kW, length = horizontal ? kW : kH;
  for (int i = 0; i < count; ++i) {
    float at = rng.Next() * span;
    float centre = std::abs(at - span / 2) / (span / 2);
    if (centre < 0.22f) continue;
    float w = (0.8f + 3.5f * rng.Next()) * centre;
    float l0 = rng.Next() * length * 0.3f, l1 = length - rng.Next() * length * 0.3f;
    Vec a = horizontal ? Vec{l0, at} : Vec{at, l0}, b = horizontal ? Vec{l1, at} : Vec{at, l1};
    Box box = art::BoxOf({a, b}, w + 3);
    c.FillWithin(art::Inflate(box, 3), Segment(a, b, w + 1.5f),
                 paint::Solid(WithAlpha(Hex(0x2B1839), 0.25f)), 2);
    c.FillWithin(box, Segment(a, b, w),
                 paint::Solid(WithAlpha(Hex(0xFFFFFF), 0.5f + 0.4f * centre)));
  }
  return c;
}

// Radial focus lines closing in on the middle; later frames are denser and reach further in.
// Drawn per pixel from the angle and distance, since the wedges span the whole screen.
Canvas Suspected(int frame) {
  Canvas c(kW, kH);
  struct Ray {
    float angle, halfWidth, inner;
  };
  std::vector<Ray> rays;
  Random rng(90 + frame);
  const int count = 70 + frame * 40;
  for (int i = 0; i < count; ++i)
    rays.push_back({static_cast<float>(rng.Next() * 2 * std::numbers::pi),
                    0.004f + 0.012f * rng.Next(),
                    (0.95f - frame * 0.17f) * (0.85f + 0.3f * rng.Next())});
  const float cx = kW / 2.f, cy = kH * 0.42f;
  const float tau = static_cast<float>(2 * std::numbers::pi);
  // Sorted by angle, with copies across the wrap, so each pixel looks only at its neighbours.
  const size_t base = rays.size();
  for (size_t i = 0; i < base; ++i) {
    rays.push_back({rays[i].angle + tau, rays[i].halfWidth, rays[i].inner});
    rays.push_back({rays[i].angle - tau, rays[i].halfWidth, rays[i].inner});
  }
  std::sort(rays.begin(), rays.end(), [](const Ray& l, const Ray& r) { return l.angle < r.angle; });
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float dx = (x + 0.5f - cx) / (kW * 0.6f), dy = (y + 0.5f - cy) / (kH * 0.5f);
      float d = std::hypot(dx, dy);
      float a = std::atan2(dy, dx);
      if (a < 0) a += tau;
      float cover = 0;
      auto from = std::lower_bound(rays.begin(), rays.end(), a - 0.02f,
                                   [](const Ray& r, float v) { return r.angle < v; });
      for (auto it = from; it != rays.end() && it->angle < a + 0.02f; ++it) {
        const Ray& r = *it;
        if (d < r.inner) continue;
        float da = std::abs(a - r.angle);
        // Wedges widen outwards from a point at their inner end.
        float width = r.halfWidth * Clamp01((d - r.inner) * 3);
        float px = da * d * kW * 0.6f, half = width * d * kW * 0.6f;
        cover = std::max(cover, Clamp01(half - px + 0.5f));
      }
      float veil = 0.35f * Smoothstep(0.6f, 1.3f, d) * (0.6f + frame * 0.2f);
      Rgba col = Mix(Hex(0x2B1839), Hex(0x1A0E24), cover);
      c.Set(x, y, WithAlpha(col, std::max(veil, 0.8f * cover)));
    }
  return c;
}

void Panel(Canvas& c, float x, float y, float w, float h, Rgba wood) {
  Shape p = RoundRect(x, y, w, h, 10);
  Box box = art::BoxOf({{x, y}, {x + w, y + h}}, 6);
  c.FillWithin(box, Grow(p, 4), paint::Solid(Darken(wood, 0.35f)));
  c.FillWithin(box, p, paint::Vertical(y, Lighten(wood, 0.1f), y + h, Darken(wood, 0.08f)));
  c.FillWithin(box, Outline(Grow(p, -10), 2), paint::Solid(WithAlpha(Darken(wood, 0.3f), 0.6f)));
}

// Double doors of the academy under a pointed arch, brass rings and the crescent in stained
// glass above.
Canvas GrandDoors() {
  Canvas c(kW, kH);
  art::VerticalGradient(c, {{0, Hex(0x3A2E48)}, {1, Hex(0x241C30)}});
  const Rgba stone = Hex(0xCBB8A0), wood = Hex(0x7A4A32);
  Shape arch = Union(RoundRect(60, 380, 600, 900, 0), Ellipse(360, 380, 300, 300));
  c.FillWithin({0, 0, kW, kH}, Grow(arch, 36),
               paint::Vertical(60, Lighten(stone, 0.1f), 1280, Darken(stone, 0.2f)));
  c.FillWithin({0, 0, kW, kH}, arch, paint::Solid(Darken(wood, 0.4f)));
  for (int side = 0; side < 2; ++side) {
    float x0 = side == 0 ? 76 : 364;
    Shape leaf = Intersect(arch, RoundRect(x0, 60, 280, 1220, 0));
    c.FillWithin({static_cast<int>(x0) - 4, 60, static_cast<int>(x0) + 284, kH}, Grow(leaf, -8),
                 paint::Linear({x0, 0}, {x0 + 280, 0},
                               {{0, Darken(wood, 0.1f)}, {0.5f, wood}, {1, Darken(wood, 0.15f)}}));
    for (int i = 0; i < 3; ++i) Panel(c, x0 + 30, 480 + i * 250.f, 220, 210, wood);
    float rx = side == 0 ? 330 : 390;
    c.FillWithin(BoxAround(rx, 760, 40, 40), Outline(Circle(rx, 780, 26), 5),
                 paint::Solid(Hex(0xE9B955)));
    c.FillWithin(BoxAround(rx, 750, 16, 16), Circle(rx, 752, 10), paint::Solid(Hex(0xC9943A)));
  }
  c.FillWithin({350, 0, 370, kH}, RoundRect(356, 100, 8, 1180, 2),
               paint::Solid(Darken(wood, 0.5f)));
  // The fanlight.
  Shape fan = Intersect(Ellipse(360, 380, 250, 250), RoundRect(100, 100, 520, 280, 0));
  c.FillWithin({100, 100, 620, 390}, fan,
               paint::Radial(360, 380, 260,
                             {{0, Hex(0xFFE8B0)}, {0.6f, Hex(0xB07AE0)}, {1, Hex(0x4A3A8A)}}));
  for (int i = 0; i <= 6; ++i) {
    double a = std::numbers::pi * (1 + i / 6.0);
    c.FillWithin({100, 100, 620, 390},
                 Intersect(Segment({360, 380},
                                   {360 + 260 * static_cast<float>(std::cos(a)),
                                    380 + 260 * static_cast<float>(std::sin(a))},
                                   3),
                           fan),
                 paint::Solid(Darken(wood, 0.4f)));
  }
  Shape moon = Subtract(Circle(360, 300, 46), Circle(382, 286, 40));
  c.FillWithin(BoxAround(360, 300, 50, 50), moon, paint::Solid(Hex(0xFFF4D8)));
  c.FillWithin({100, 380, 620, 400}, RoundRect(100, 376, 520, 12, 0),
               paint::Solid(Darken(wood, 0.4f)));
  return c;
}

// A bookshelf that is a secret door: shelves of books in a heavy frame, a gap of light along
// the edge where it will swing inwards.
Canvas BookshelfDoor() {
  Canvas c(kW, kH);
  art::VerticalGradient(c, {{0, Hex(0x3A2A26)}, {1, Hex(0x221816)}});
  c.FillWithin({40, 40, 680, kH}, RoundRect(40, 40, 640, 1240, 8),
               paint::Vertical(40, Hex(0x8A5A3E), 1280, Hex(0x5C3A2A)));
  bg::Shelf(c, 70, 650, 90, 1240, 707);
  c.FillWithin({660, 40, 690, kH}, RoundRect(664, 40, 12, 1240, 0),
               paint::Glow(670, 640, 40, 700, WithAlpha(Hex(0xFFE2A8), 0.9f)));
  c.FillWithin({30, 20, 690, 60}, RoundRect(30, 24, 660, 30, 6),
               paint::Vertical(24, Hex(0x9A6A4A), 54, Hex(0x6A4430)));
  return c;
}

}  // namespace

std::vector<std::string> ScreenEffectNames() {
  return {"Highlighting",      "Fillter",     "HighlightingLineH",
          "HighlightingLineV", "Suspected_1", "Suspected_2",
          "Suspected_3",       "Door1",       "Door2"};
}

Canvas DrawScreenEffect(const std::string& name) {
  if (name == "Highlighting") return Spotlight();
  if (name == "Fillter") return Filter();
  if (name == "HighlightingLineH") return Lines(true);
  if (name == "HighlightingLineV") return Lines(false);
  if (name.rfind("Suspected_", 0) == 0) return Suspected(std::clamp(name.back() - '0', 1, 3));
  if (name == "Door1") return GrandDoors();
  return BookshelfDoor();
}

}  // namespace gen
