// Full pictures: the moon emblem, the demo background and the logo plate.
#include <cmath>
#include <cstdint>

#include "Generators.h"
#include "Palette.h"

namespace gen {

namespace {

using namespace shape;
namespace pal = palette;

// A small deterministic generator (xorshift32), so star fields are the same on every build
// and every standard library.
class Random {
 public:
  // A zero seed becomes 1, because the shifts and XORs in Next() turn a zero state into zero again
  // and the sequence would never leave it.
  explicit Random(uint32_t seed) : m_State(seed ? seed : 1) {}
  float Next() {  // [0, 1)
    m_State ^= m_State << 13;
    m_State ^= m_State >> 17;
    m_State ^= m_State << 5;
    // Dropping the low 8 bits leaves 24, which a float holds exactly. The largest result is
    // 16777215 / 16777216, so rounding cannot lift it to 1.
    return static_cast<float>(m_State >> 8) / 16777216.f;
  }

 private:
  // Never zero: the constructor excludes it, and the steps in Next() are reversible, so a nonzero
  // state stays nonzero.
  uint32_t m_State;
};

// Rounds outwards and adds one more pixel at the right and bottom. With cx = 10 and r = 2.5 the
// box runs in x from 7 to 14. Callers add their margin for blur to r themselves.
Box Around(float cx, float cy, float r) {
  return {static_cast<int>(std::floor(cx - r)), static_cast<int>(std::floor(cy - r)),
          static_cast<int>(std::ceil(cx + r)) + 1, static_cast<int>(std::ceil(cy + r)) + 1};
}

}  // namespace

// Sizes and offsets are written for a radius of 112 and multiplied by k, so the proportions hold
// at other sizes: LogoPlate() passes 92, which gives k of about 0.82. Layers go from back to
// front, so the order of the fills matters.
void DrawMoonEmblem(Canvas& c, float cx, float cy, float radius) {
  const float k = radius / 112.f;
  const Box all = Around(cx, cy, radius + 4 * k);
  c.FillWithin(all, Circle(cx, cy, radius),
               paint::Radial(cx, cy, radius,
                             {{0, WithAlpha(pal::Cream(), 0.22f)},
                              {0.7f, WithAlpha(pal::Cream(), 0.08f)},
                              {1, WithAlpha(pal::Cream(), 0)}}));
  c.FillWithin(all, Outline(Circle(cx, cy, radius - 2 * k), 1.1f * k),
               paint::Solid(WithAlpha(pal::Gold(), 0.85f)));
  c.FillWithin(all, Outline(Circle(cx, cy, radius - 9 * k), 0.6f * k),
               paint::Solid(WithAlpha(pal::Gold(), 0.45f)));
  // Diamonds where the ring meets the four directions.
  for (int i = 0; i < 4; ++i) {
    // Comparisons count as 0 or 1, so i = 0 to 3 yields (0, -1), (1, 0), (0, 1) and (-1, 0): up,
    // right, down and left, as y grows downwards.
    float dx = (i == 1) - (i == 3), dy = (i == 2) - (i == 0);
    float px = cx + dx * (radius - 2 * k), py = cy + dy * (radius - 2 * k);
    c.FillWithin(all, Glint(px, py, 6.5f * k), paint::Solid(pal::GoldLight()));
  }

  // The cutting disc's centre lies about 42 units from the moon's. With its radius of 66 it
  // reaches 108, past the rim at 76, so the cut breaks the rim open and leaves a crescent that is
  // thickest at the lower left.
  Shape moon =
      Subtract(Circle(cx - 10 * k, cy + 2 * k, 76 * k), Circle(cx + 26 * k, cy - 20 * k, 66 * k));
  c.FillWithin(all, Grow(moon, 6 * k), paint::Solid(WithAlpha(pal::GoldLight(), 0.35f)), 10 * k);
  c.FillWithin(all, moon,
               paint::Radial(cx - 52 * k, cy + 18 * k, 90 * k,
                             {{0, Hex(0xFFF9E6)}, {0.55f, Hex(0xF8E0A0)}, {1, Hex(0xEDB95E)}}));
  c.FillWithin(all, Outline(Grow(moon, -0.6f * k), 0.6f * k),
               paint::Solid(WithAlpha(pal::GoldDeep(), 0.5f)));
  const Rgba star = Hex(0xFFF4D8);
  c.FillWithin(all, Glint(cx + 46 * k, cy - 2 * k, 14 * k), paint::Solid(star));
  c.FillWithin(all, Glint(cx + 66 * k, cy + 40 * k, 8 * k), paint::Solid(star));
  c.FillWithin(all, Glint(cx + 26 * k, cy + 50 * k, 5.5f * k),
               paint::Solid(WithAlpha(star, 0.85f)));
  c.FillWithin(all, Circle(cx + 70 * k, cy - 30 * k, 2.2f * k),
               paint::Solid(WithAlpha(star, 0.8f)));
}

Canvas DemoBackground() {
  const int w = 720, h = 1280;
  Canvas c(w, h);
  const std::vector<paint::Stop> sky = {
      {0, Hex(0x11153A)}, {0.45f, Hex(0x261C4C)}, {0.8f, Hex(0x44285A)}, {1, Hex(0x633761)}};
  for (int y = 0; y < h; ++y) {
    Rgba row = paint::Sample(sky, (y + 0.5f) / h);
    for (int x = 0; x < w; ++x) c.Set(x, y, row);
  }
  // Warm light rising from below the horizon and a few veils of cloud.
  c.FillWithin({0, 800, w, h}, Ellipse(360, 1330, 640, 420),
               paint::Glow(360, 1330, 640, 420, WithAlpha(Hex(0xF0A090), 0.42f)));
  const Rgba veil = WithAlpha(Hex(0xB89AD0), 1);
  struct Cloud {
    float x, y, rx, ry, a;
  };
  for (Cloud cl : {Cloud{170, 520, 260, 36, 0.07f}, Cloud{600, 430, 220, 26, 0.06f},
                   Cloud{420, 900, 330, 44, 0.06f}, Cloud{90, 1060, 260, 40, 0.05f}}) {
    c.FillWithin(Around(cl.x, cl.y, cl.rx + 60), Ellipse(cl.x, cl.y, cl.rx, cl.ry),
                 paint::Solid(WithAlpha(veil, cl.a)), 36);
  }

  const float mx = 520, my = 260, mr = 62;
  Random rng(0x5EED1E5u);
  for (int i = 0; i < 140; ++i) {
    float x = rng.Next() * w;
    // The exponent crowds stars towards the top: a draw of 0.5 lands at y of about 407 instead of
    // 576.
    float y = std::pow(rng.Next(), 1.5f) * h * 0.9f;
    float size = rng.Next(), bright = 0.35f + 0.65f * rng.Next(), tint = rng.Next();
    // The skip comes after all five draws of this round, so a star dropped near the moon does not
    // shift the numbers used by later stars. The bare zone has a radius of 62 * 2.2, about 136
    // pixels.
    if (std::hypot(x - mx, y - my) < mr * 2.2f) continue;
    // Cubing keeps most stars small: a size of 0.5 gives a radius of about 0.61, while the upper
    // limit is 1.7.
    float r = 0.45f + 1.25f * size * size * size;
    Rgba col = tint < 0.3f ? Hex(0xFFE9C8) : tint < 0.55f ? Hex(0xDCD0FF) : pal::White();
    float fade = 1 - 0.6f * y / h;  // stars thin out towards the horizon glow
    c.FillWithin(Around(x, y, r * 5 + 2), Circle(x, y, r * 1.5f),
                 paint::Solid(WithAlpha(col, 0.22f * bright * fade)), r * 3.5f);
    c.FillWithin(Around(x, y, r + 2), Circle(x, y, r), paint::Solid(WithAlpha(col, bright * fade)));
    // About 6% of the draws pass. With r below 1.7 the glint's size of 6.5 * r stays under 11.05,
    // which fits the box of 12.
    if (size > 0.94f)
      c.FillWithin(Around(x, y, 12), Glint(x, y, 6.5f * r, 0.16f),
                   paint::Solid(WithAlpha(col, 0.75f * fade)));
  }

  // The moon with its halo and soft seas.
  c.FillWithin(Around(mx, my, 320), Circle(mx, my, 320),
               paint::Glow(mx, my, 320, 320, WithAlpha(Hex(0xEADCF2), 0.22f)));
  c.FillWithin(Around(mx, my, 130), Circle(mx, my, 130),
               paint::Glow(mx, my, 130, 130, WithAlpha(Hex(0xFFF1DC), 0.35f)));
  const Box moonBox = Around(mx, my, mr + 12);
  c.FillWithin(moonBox, Circle(mx, my, mr + 2), paint::Solid(WithAlpha(Hex(0xFFF6E4), 0.5f)), 5);
  Shape disc = Circle(mx, my, mr);
  c.FillWithin(moonBox, disc,
               paint::Radial(mx - 20, my - 22, mr * 1.9f,
                             {{0, Hex(0xFFFCF2)}, {0.6f, Hex(0xF1E8D6)}, {1, Hex(0xD9CCBA)}}));
  struct Sea {
    float x, y, rx, ry, a;
  };
  for (Sea s : {Sea{-18, -14, 17, 12, 0.07f}, Sea{14, 8, 21, 14, 0.065f},
                Sea{-6, 26, 11, 8, 0.055f}, Sea{26, -22, 9, 7, 0.05f}}) {
    c.FillWithin(moonBox, Intersect(Ellipse(mx + s.x, my + s.y, s.rx, s.ry), disc),
                 paint::Solid(WithAlpha(Hex(0x8C7B90), s.a)), 3);
  }
  return c;
}

Canvas LogoPlate() {
  Canvas c(512, 256);
  Shape plate = RoundRect(10, 12, 492, 228, 44);
  c.Shadow(plate, 0, 4, 7, WithAlpha(pal::Ink(), 0.45f));
  // The gradient's ends, 12 and 240, are the plate's top and bottom (12 + 228), so they have to
  // move with it.
  c.Fill(plate, paint::Vertical(12, WithAlpha(pal::Plum(), 0.94f), 240,
                                WithAlpha(pal::PlumDeep(), 0.94f)));
  c.Fill(Outline(Grow(plate, -1), 0.7f), WithAlpha(pal::PlumLight(), 0.9f));
  c.Fill(Outline(Grow(plate, -7), 0.9f), WithAlpha(pal::Gold(), 0.8f));
  c.Fill(Outline(Grow(plate, -11), 0.5f), WithAlpha(pal::Gold(), 0.4f));
  DrawMoonEmblem(c, 130, 126, 92);
  // An ornament under the title's place: a gold rule fading at both ends, a diamond at its
  // middle.
  const float y = 172, x0 = 250, x1 = 474, mid = (x0 + x1) / 2;
  // Captures by value, so the paint holds its own copies of the ends and the middle. t is 1 at mid
  // and 0 at x0 and x1; the factor 1.6 keeps full strength while t is at least 0.625. At x = 306,
  // t is 0.5 and the alpha is 0.8 * 0.9 = 0.72.
  Paint rule = [=](float x, float) {
    float t = 1 - std::abs(x - mid) / ((x1 - x0) / 2);
    return WithAlpha(pal::Gold(), Clamp01(t * 1.6f) * 0.9f);
  };
  c.Fill(Segment({x0, y}, {x1, y}, 0.9f), rule);
  c.Fill(Glint(mid, y, 9), pal::GoldLight());
  for (float dx : {-18.f, 18.f}) c.Fill(Circle(mid + dx, y, 2), pal::GoldLight());
  for (Vec p : {Vec{270, 62}, Vec{452, 84}, Vec{478, 48}, Vec{300, 206}, Vec{440, 204}})
    c.Fill(Glint(p.x, p.y, 4.5f), WithAlpha(Hex(0xFFF4D8), 0.8f));
  return c;
}

}  // namespace gen
