// Story backgrounds: the places of the academy, painted flat with soft gradients and light,
// in the warm palette of the interface. Each place is drawn at any time of day; interiors
// darken at night and their lamps glow.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "Art.h"
#include "BackgroundParts.h"
#include "ContentParts.h"

namespace gen::bg {

using namespace shape;
using art::BoxAround;
using art::BoxOf;
using art::Path;
using art::Random;

// The corners must follow each other around the outline. Listing them row by row would make two
// sides cross.
Shape Quad(Vec a, Vec b, Vec c, Vec d) {
  return Polygon({a, b, c, d});
}

Box Full(const Canvas& c) {
  return {0, 0, c.Width(), c.Height()};
}

// A Box holds two opposite corners while RoundRect takes a corner and a size, hence the
// subtractions. Radius 0 keeps the corners square.
void FillBox(Canvas& c, Box b, const Paint& p) {
  c.FillWithin(b, RoundRect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, 0), p);
}

void FillQuad(Canvas& c, Vec a, Vec b, Vec d, Vec e, const Paint& p) {
  c.FillWithin(BoxOf({a, b, d, e}, 2), Quad(a, b, d, e), p);
}

// The box, the ellipse and the glow share one centre and one pair of radii, so they stay matched
// when a light is moved or resized.
void Light(Canvas& c, float x, float y, float rx, float ry, Rgba color) {
  c.FillWithin(BoxAround(x, y, rx, ry), Ellipse(x, y, rx, ry), paint::Glow(x, y, rx, ry, color));
}

// --- Skies ---------------------------------------------------------------------------------

std::vector<paint::Stop> SkyStops(TimeOfDay t) {
  // Offsets run from 0 at the top of the sky to 1 at its bottom. Sky samples this list once per
  // row, so the last colour is the one at the horizon.
  switch (t) {
    case TimeOfDay::Day:
      return {{0, Hex(0x7FBCEB)}, {0.6f, Hex(0xBFE0F5)}, {1, Hex(0xF4F1E6)}};
    case TimeOfDay::Evening:
      return {
          {0, Hex(0x5D4C9C)}, {0.45f, Hex(0xD27C8E)}, {0.8f, Hex(0xF6A97A)}, {1, Hex(0xFFE0A8)}};
    case TimeOfDay::Night:
      return {
          {0, Hex(0x11153A)}, {0.5f, Hex(0x281D4E)}, {0.85f, Hex(0x4A2B5E)}, {1, Hex(0x6A3A66)}};
  }
  return {};
}

void Cloud(Canvas& c, float x, float y, float w, Rgba color) {
  // A flat ellipse forms the base and three circles rise from it, all in proportion to w. The
  // highest point is the top of the middle circle, at y - 0.31w, while the base reaches down only
  // to y + 0.13w, which is why the fill box below is centred above y.
  Shape cloud = Union(
      Union(Ellipse(x, y, w * 0.5f, w * 0.13f), Circle(x - w * 0.18f, y - w * 0.08f, w * 0.15f)),
      Union(Circle(x + w * 0.08f, y - w * 0.12f, w * 0.19f),
            Circle(x + w * 0.3f, y - w * 0.03f, w * 0.12f)));
  c.FillWithin(BoxAround(x, y - w * 0.1f, w * 0.6f + 8, w * 0.35f + 8), cloud, paint::Solid(color),
               3);
}

// The sky inside `area` (a window or the open air), with its sun, moon, stars or clouds.
void Sky(Canvas& c, Box area, TimeOfDay t, uint32_t seed, bool bodies) {
  // The height is that of the whole area, even where it reaches past the canvas. The loops are
  // clipped to the canvas but the gradient is not squeezed, so a partly hidden sky keeps its
  // colours in place.
  const float h = static_cast<float>(area.y1 - area.y0);
  std::vector<paint::Stop> stops = SkyStops(t);
  for (int y = std::max(area.y0, 0); y < std::min(area.y1, c.Height()); ++y) {
    // The gradient is vertical, so one colour serves the whole row. It is sampled at the pixel's
    // centre: in an area 900 high the first row uses 0.5 / 900 and the last 899.5 / 900.
    Rgba row = paint::Sample(stops, (y - area.y0 + 0.5f) / h);
    for (int x = std::max(area.x0, 0); x < std::min(area.x1, c.Width()); ++x) c.Set(x, y, row);
  }
  // Stars and clouds take their places from this generator, so an added or removed draw moves
  // those that follow. The sun and moon use no draws, and only they depend on bodies; stars and
  // clouds are painted either way.
  Random rng(seed);
  const float w = static_cast<float>(area.x1 - area.x0);
  if (t == TimeOfDay::Night) {
    // The number of stars follows the area, so a window is no more crowded than the open sky: 720
    // x 900 gets 216 stars and 720 x 1280 gets 307.
    for (int i = 0; i < static_cast<int>(w * h / 3000); ++i) {
      // The power above 1 crowds the stars towards the top: a draw of 0.5 lands at about 0.3 of
      // the height. The factor 0.8 keeps the lowest fifth, near the horizon, free of them.
      float x = area.x0 + rng.Next() * w, y = area.y0 + std::pow(rng.Next(), 1.4f) * h * 0.8f;
      // Cubing the draw makes small stars common and large ones rare. Radii run from 0.5 to 1.9,
      // but a middle draw of 0.5 gives only 0.675.
      float r = 0.5f + 1.4f * std::pow(rng.Next(), 3.f), a = 0.4f + 0.6f * rng.Next();
      // The faint wide halo goes down first, so that the star itself stays bright on top of it.
      c.FillWithin(BoxAround(x, y, r * 4 + 2, r * 4 + 2), Circle(x, y, r * 1.6f),
                   paint::Solid(WithAlpha(Hex(0xE8E0FF), 0.2f * a)), r * 3);
      c.FillWithin(BoxAround(x, y, r + 2, r + 2), Circle(x, y, r),
                   paint::Solid(WithAlpha(Hex(0xFFF8F0), a)));
    }
    if (bodies) {
      // The moon's radius comes from the shorter side, so it also fits a narrow window; in a 720 x
      // 1280 sky it is about 65 pixels.
      float mx = area.x0 + w * 0.72f, my = area.y0 + h * 0.2f, mr = std::min(w, h) * 0.09f;
      Light(c, mx, my, mr * 5, mr * 5, WithAlpha(Hex(0xEADCF2), 0.25f));
      // The gradient's centre sits up and to the left of the disc's centre, so the moon looks lit
      // from that side and darkens towards the lower right.
      c.FillWithin(BoxAround(mx, my, mr + 2, mr + 2), Circle(mx, my, mr),
                   paint::Radial(mx - mr * 0.3f, my - mr * 0.3f, mr * 2,
                                 {{0, Hex(0xFFFCF2)}, {0.6f, Hex(0xF1E8D6)}, {1, Hex(0xD9CCBA)}}));
    }
  } else if (t == TimeOfDay::Evening) {
    if (bodies) {
      // The sun stands low, at 86% of the height, and its glow is twice as wide as it is tall, so
      // the light spreads along the horizon.
      float sx = area.x0 + w * 0.3f, sy = area.y0 + h * 0.86f, sr = std::min(w, h) * 0.12f;
      Light(c, sx, sy, sr * 6, sr * 3, WithAlpha(Hex(0xFFD9A0), 0.5f));
      c.FillWithin(BoxAround(sx, sy, sr + 2, sr + 2), Circle(sx, sy, sr),
                   paint::Solid(WithAlpha(Hex(0xFFF0C8), 0.95f)), 2);
    }
    for (int i = 0; i < 4; ++i)
      Cloud(c, area.x0 + rng.Next() * w, area.y0 + h * (0.2f + 0.5f * rng.Next()),
            w * (0.35f + 0.3f * rng.Next()), WithAlpha(Hex(0xF7B8B0), 0.55f));
  } else {
    for (int i = 0; i < 4; ++i)
      Cloud(c, area.x0 + rng.Next() * w, area.y0 + h * (0.15f + 0.55f * rng.Next()),
            w * (0.3f + 0.35f * rng.Next()), WithAlpha(Hex(0xFFFFFF), 0.85f));
  }
}

// Darkens an interior for the evening or night, keeping its lights.
void Grade(Canvas& c, TimeOfDay t) {
  // Daylight leaves the picture as it is. The tint works on what is already painted, so the
  // interiors call this before they add their lamp light, which would otherwise be dimmed along
  // with the walls.
  if (t == TimeOfDay::Night) art::Tint(c, Hex(0x6A78B8), 0.62f);
  if (t == TimeOfDay::Evening) art::Tint(c, Hex(0xFFC9A8), 0.35f);
}

// A soft darkening at the corners that draws the eye to the middle.
void Vignette(Canvas& c, float strength) {
  // The centre lies a little above the middle and the radii scale with the canvas, so the corners
  // get the same d at any size: about 0.84 at the top and 0.94 at the bottom. The lower corners
  // therefore darken more, and full strength, which needs 1.15, is not reached.
  const float cx = c.Width() / 2.f, cy = c.Height() * 0.45f;
  const float rx = c.Width() * 0.85f, ry = c.Height() * 0.75f;
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      float d = std::hypot((x - cx) / rx, (y - cy) / ry);
      float a = Smoothstep(0.55f, 1.15f, d) * strength;
      // Below a distance of 0.55 the weight is zero, and the middle of the picture is left
      // untouched.
      if (a > 0) c.Blend(x, y, Hex(0x2B1839), a);
    }
  }
}

void Motes(Canvas& c, uint32_t seed, int count, Rgba color) {
  Random rng(seed);
  for (int i = 0; i < count; ++i) {
    // Motes are scattered over the whole canvas without regard to what lies below, so places draw
    // them near the end. Radii run from 1.5 to 4.5, and the box of three radii leaves room for the
    // blurred edge.
    float x = rng.Next() * c.Width(), y = rng.Next() * c.Height();
    float r = 1.5f + 3 * rng.Next();
    c.FillWithin(BoxAround(x, y, r * 3, r * 3), Circle(x, y, r),
                 paint::Solid(WithAlpha(color, 0.25f + 0.35f * rng.Next())), r);
  }
}

// A window onto the sky with a cream frame, mullions and a sill.
void SkyThrough(Canvas& c, const Shape& opening, float x, float y, float w, float h, TimeOfDay t,
                uint32_t seed) {
  // The sky gets its own canvas because Sky overwrites a full rectangle; painted straight onto c,
  // it would wipe out the wall and frame around an arched opening. The two extra pixels make up
  // for the fraction lost in the casts and leave room for the soft edge.
  Canvas sky(static_cast<int>(w) + 2, static_cast<int>(h) + 2);
  Sky(sky, {0, 0, sky.Width(), sky.Height()}, t, seed);
  // The opening is given in c's coordinates, so it is moved to match a canvas whose corner is at
  // (0, 0).
  Shape local = Translate(opening, -x, -y);
  for (int yy = 0; yy < sky.Height(); ++yy)
    for (int xx = 0; xx < sky.Width(); ++xx) {
      Rgba p = sky.Get(xx, yy);
      // The shape gives a signed distance, negative inside. Shifting it by half a pixel turns it
      // into coverage: -0.5 or less keeps the pixel whole, 0 on the edge keeps half of it, and 0.5
      // or more clears it, which smooths the outline.
      p.a *= Clamp01(0.5f - local(xx + 0.5f, yy + 0.5f));
      sky.Set(xx, yy, p);
    }
  c.Draw(sky, static_cast<int>(x), static_cast<int>(y));
}

void Window(Canvas& c, float x, float y, float w, float h, TimeOfDay t, uint32_t seed,
            bool arched) {
  // The arch is a circle as wide as the window over a plain rectangle, and the total height stays
  // h. For 200 x 400 the circle's centre lies 100 below the top and the straight part is 300 high,
  // so an arched window must be at least half as high as it is wide.
  Shape outer =
      arched ? Union(RoundRect(x, y + w / 2, w, h - w / 2, 0), Circle(x + w / 2, y + w / 2, w / 2))
             : RoundRect(x, y, w, h, 6);
  Box box = BoxAround(x + w / 2, y + h / 2, w / 2 + 14, h / 2 + 14);
  // This fills the whole grown outline, opening included. The sky must therefore come after it,
  // and the bars after the sky.
  c.FillWithin(art::Inflate(box, 6), Grow(outer, 10), paint::Solid(Hex(0xF3E9DA)));
  c.FillWithin(art::Inflate(box, 6), Outline(Grow(outer, 10), 1.2f), paint::Solid(Hex(0xBFA88A)));
  SkyThrough(c, outer, x, y, w, h, t, seed);
  const Rgba frame = Hex(0xF7EFE2);
  c.FillWithin(box, Segment({x + w / 2, y}, {x + w / 2, y + h}, 4), paint::Solid(frame));
  // Two crossbars split the height into panes of 36%, 32% and 32%, so the upper panes are slightly
  // taller.
  for (float f : {0.36f, 0.68f})
    c.FillWithin(box, Segment({x, y + h * f}, {x + w, y + h * f}, 3.5f), paint::Solid(frame));
  c.FillWithin(box, Outline(outer, 3.5f), paint::Solid(frame));
  // The sill juts out 18 pixels on either side and ends 22 below the opening, outside the window's
  // own box, so that box is inflated further here.
  c.FillWithin(art::Inflate(box, 20), RoundRect(x - 18, y + h + 6, w + 36, 16, 4),
               paint::Vertical(y + h + 6, Hex(0xF7EFE2), y + h + 22, Hex(0xD8C6AC)));
}

void Curtain(Canvas& c, float x, float y, float w, float h, float side, Rgba color) {
  // The cloth starts at full width, narrows in the middle and ends between 5% and 75% of w.
  // Callers pass side as 1 for the left curtain and -1 for the right one. It changes only the bend
  // of the right edge and the slant of the folds; the rest is not mirrored.
  Path p({x, y});
  p.Line({x + w, y});
  p.Quad({x + w * 0.4f + side * 10, y + h * 0.55f}, {x + w * 0.75f, y + h});
  p.Line({x + w * 0.05f, y + h});
  p.Quad({x - 6, y + h * 0.5f}, {x, y});
  Shape s = p.Fill();
  Box box = p.Bounds(6);
  c.FillWithin(
      box, s,
      paint::Linear({x, 0}, {x + w, 0},
                    {{0, Darken(color, 0.12f)}, {0.5f, color}, {1, Darken(color, 0.15f)}}));
  for (int i = 1; i < 4; ++i) {
    float fx = x + w * i / 4.f;
    // Each fold is cut to the cloth's outline, because the curtain narrows further down and a
    // plain line would stick out over the wall.
    c.FillWithin(box, Intersect(Segment({fx, y}, {fx - side * 4 + w * 0.1f, y + h}, 1.6f), s),
                 paint::Solid(WithAlpha(Darken(color, 0.3f), 0.5f)));
  }
  c.FillWithin(BoxAround(x + w * 0.45f, y + h * 0.55f, w * 0.5f, 14),
               RoundRect(x + w * 0.1f, y + h * 0.52f, w * 0.7f, 10, 4),
               paint::Solid(Hex(0xE9B955)));
}

// A shaft of light from a window to the floor.
void Beam(Canvas& c, Vec a0, Vec a1, Vec b1, Vec b0, Rgba color) {
  // The corners go across the window from a0 to a1 and back along the floor from b1 to b0. The
  // fade follows the line from a0 to b0, so the light is strongest at the window and gone at the
  // floor; swapping the pairs would reverse it.
  Box box = BoxOf({a0, a1, b1, b0}, 30);
  c.FillWithin(box, Quad(a0, a1, b1, b0),
               paint::Linear({a0.x, a0.y}, {b0.x, b0.y},
                             {{0, WithAlpha(color, color.a)}, {1, WithAlpha(color, 0)}}),
               18);
}

void Planks(Canvas& c, float top, Vec vp, Rgba light, Rgba dark) {
  const int w = c.Width(), h = c.Height();
  FillBox(c, {0, static_cast<int>(top), w, h},
          paint::Vertical(top, light, static_cast<float>(h), dark));
  // The seams between the boards all aim at vp, so they spread out towards the viewer. Many start
  // far outside the canvas at the bottom, because they enter the picture through its left side.
  for (int i = -8; i <= 16; ++i) {
    float bx = -400 + i * 90.f;
    Vec bottom{bx, static_cast<float>(h)};
    // This is the share of the way from vp to the bottom edge at which the line crosses the top of
    // the floor. With top 790, vp.y 560 and height 1280 it is 230 / 720, about 0.32, so a seam
    // ending at x -400 starts at about 117. The point vp must not lie on the bottom edge, or this
    // divides by zero.
    float t = (top - vp.y) / (h - vp.y);
    Vec at{vp.x + (bottom.x - vp.x) * t, top};
    c.FillWithin({0, static_cast<int>(top), w, h}, Segment(at, bottom, 1.1f),
                 paint::Solid(WithAlpha(Darken(dark, 0.3f), 0.35f)));
  }
  // The cross seams lie further apart towards the viewer, which gives the floor depth: from top
  // 790 they fall at about 829, 888, 976 and 1094.
  for (float f : {0.08f, 0.2f, 0.38f, 0.62f}) {
    float y = top + (h - top) * f;
    c.FillWithin({0, static_cast<int>(y) - 2, w, static_cast<int>(y) + 2},
                 Segment({0, y}, {static_cast<float>(w), y}, 0.8f),
                 paint::Solid(WithAlpha(Darken(dark, 0.3f), 0.25f)));
  }
}

// --- Places --------------------------------------------------------------------------------

void Classroom(Canvas& c, TimeOfDay t) {
  const int w = c.Width();
  // The room is painted from back to front. The darker band below overlaps the wall and reaches
  // 790, exactly where the floor begins, so no gap shows between them.
  FillBox(c, {0, 0, w, 780}, paint::Vertical(0, Hex(0xF8ECDC), 780, Hex(0xEAD6BE)));
  FillBox(c, {0, 700, w, 790}, paint::Vertical(700, Hex(0xD8BE9C), 790, Hex(0xC9AA84)));
  Planks(c, 790, {360, 560}, Hex(0xD9AD7F), Hex(0xB07C52));
  Window(c, 40, 150, 250, 470, t, 11);
  // The curtains hang over both sides of the window, which spans 40 to 290, so they have to be
  // drawn after it.
  Curtain(c, 14, 120, 70, 540, 1, Hex(0xF2B8B4));
  Curtain(c, 250, 120, 70, 540, -1, Hex(0xF2B8B4));
  // The blackboard with chalk doodles of the moon and a star.
  Box board{380, 230, 720, 560};
  c.FillWithin(art::Inflate(board, 20), RoundRect(372, 222, 400, 346, 8),
               paint::Solid(Hex(0x8E6A48)));
  c.FillWithin(board, RoundRect(384, 234, 380, 322, 4),
               paint::Vertical(234, Hex(0x3E6A58), 556, Hex(0x2E5446)));
  const Paint chalk = paint::Solid(WithAlpha(Hex(0xF4F1E6), 0.75f));
  // A crescent is a circle with a smaller, shifted circle cut out; only its outline is drawn, like
  // a chalk line.
  c.FillWithin(board, Outline(Subtract(Circle(470, 330, 44), Circle(490, 316, 38)), 2), chalk);
  c.FillWithin(board, Outline(Star(560, 300, 22, 10, 5), 1.6f), chalk);
  for (int i = 0; i < 4; ++i)
    c.FillWithin(board, Segment({430, 420.f + i * 30}, {640.f - i * 40, 420.f + i * 30}, 1.6f),
                 chalk);
  c.FillWithin(art::Inflate(board, 30), RoundRect(380, 556, 390, 12, 3),
               paint::Solid(Hex(0x7A5A3C)));
  // Desks in rows, smaller towards the board.
  auto desk = [&](float cx, float y, float s) {
    // Here y is the front edge of the desk top and s scales all the parts. The top recedes 40 * s
    // above that line, and the legs, painted first, reach 130 * s below it.
    Rgba top = Hex(0xE2B98A), edge = Hex(0xB8865A), metal = Hex(0x8C8A98);
    c.FillWithin(BoxAround(cx, y + 60 * s, 130 * s, 80 * s),
                 RoundRect(cx - 100 * s, y + 20 * s, 8 * s, 110 * s, 2), paint::Solid(metal));
    c.FillWithin(BoxAround(cx, y + 60 * s, 130 * s, 80 * s),
                 RoundRect(cx + 92 * s, y + 20 * s, 8 * s, 110 * s, 2), paint::Solid(metal));
    FillQuad(c, {cx - 118 * s, y}, {cx + 118 * s, y}, {cx + 108 * s, y + 26 * s},
             {cx - 108 * s, y + 26 * s}, paint::Solid(edge));
    FillQuad(c, {cx - 106 * s, y - 40 * s}, {cx + 106 * s, y - 40 * s}, {cx + 118 * s, y},
             {cx - 118 * s, y}, paint::Vertical(y - 40 * s, Lighten(top, 0.15f), y, top));
  };
  // Desks go from far to near, so a nearer one would cover those behind it if they were moved
  // closer. The last is the largest; its legs would end at 1412, so the bottom of the picture cuts
  // it off.
  desk(150, 820, 0.7f);
  desk(520, 820, 0.7f);
  desk(110, 1010, 1.0f);
  desk(600, 1010, 1.0f);
  desk(330, 1230, 1.4f);
  // There is no sun at night. The beam is painted before Grade, so the evening tint colours it
  // together with the room.
  if (t != TimeOfDay::Night) {
    Rgba sun = WithAlpha(Hex(0xFFF4D6), t == TimeOfDay::Evening ? 0.3f : 0.22f);
    Beam(c, {60, 170}, {290, 170}, {560, 1200}, {200, 1240}, sun);
  }
  Grade(c, t);
  if (t == TimeOfDay::Night) {
    // At night a warm glow at the ceiling replaces the sunbeam. It comes after Grade to keep its
    // full brightness.
    Light(c, 360, 40, 300, 120, WithAlpha(Hex(0xFFE2A8), 0.25f));
  }
  Motes(c, 21, 40, Hex(0xFFF6E0));
}

void Shelf(Canvas& c, float x0, float x1, float top, float bottom, uint32_t seed) {
  Random rng(seed);
  const Rgba spines[] = {Hex(0xB8434E), Hex(0x3F6A8C), Hex(0x5E8C5A), Hex(0xD9A441),
                         Hex(0x7A4E8C), Hex(0xC97A4A), Hex(0x2E4A6A), Hex(0xE3D2B0)};
  FillBox(c,
          {static_cast<int>(x0) - 12, static_cast<int>(top) - 20, static_cast<int>(x1) + 12,
           static_cast<int>(bottom)},
          paint::Vertical(top, Hex(0x8A5A3E), bottom, Hex(0x5C3A2A)));
  // Each row takes 138 pixels: 120 for the books and 18 for the board. From 80 to 900 this gives
  // six rows, the last at 770, whose board ends at 908. In Library the floor painted later from
  // 900 covers the excess.
  for (float y = top; y + 120 < bottom; y += 138) {
    FillBox(c,
            {static_cast<int>(x0), static_cast<int>(y), static_cast<int>(x1),
             static_cast<int>(y + 120)},
            paint::Solid(Hex(0x3A241C)));
    float x = x0 + 4;
    while (x < x1 - 8) {
      float bw = 12 + 14 * rng.Next(), bh = 80 + 36 * rng.Next();
      // A book that would touch the side of the case ends the row, leaving a small gap. Books are
      // 12 to 26 wide and at most 116 high, so they fit under the next board, and x always moves
      // on.
      if (x + bw > x1 - 4) break;
      // The remainder keeps the index inside the eight colours even if the draw is exactly 1.
      Rgba col = spines[static_cast<int>(rng.Next() * 8) % 8];
      bool lean = rng.Next() > 0.9f;
      Shape book = RoundRect(x, y + 120 - bh, bw, bh, 2);
      // A leaning book turns about its lower right corner, so that corner stays on the board. The
      // step to the next book adds 6 pixels to make room for the tilt.
      if (lean) book = Rotate(book, x + bw, y + 120, 8);
      Box bb = BoxAround(x + bw / 2, y + 60, bw + 12, 70);
      c.FillWithin(
          bb, book,
          paint::Linear({x, 0}, {x + bw, 0}, {{0, Lighten(col, 0.15f)}, {1, Darken(col, 0.2f)}}));
      // The gilt band is cut to the book's shape, so it does not stick out beside a leaning one.
      c.FillWithin(bb, Intersect(book, RoundRect(x, y + 120 - bh + 10, bw, 5, 0)),
                   paint::Solid(WithAlpha(Hex(0xE9B955), 0.8f)));
      x += bw + 1 + (lean ? 6 : 0);
    }
    FillBox(c,
            {static_cast<int>(x0) - 12, static_cast<int>(y + 120), static_cast<int>(x1) + 12,
             static_cast<int>(y + 138)},
            paint::Vertical(y + 120, Hex(0x9A6A4A), y + 138, Hex(0x6A4430)));
  }
}

void Library(Canvas& c, TimeOfDay t) {
  const int w = c.Width(), h = c.Height();
  FillBox(c, {0, 0, w, h}, paint::Vertical(0, Hex(0x6E4A3A), static_cast<float>(h), Hex(0x3E2A26)));
  // By day the library shows an evening sky, and Grade below makes the same swap. Day and Evening
  // therefore give the same picture; a change to one of the two calls must be made in the other.
  Window(c, 260, 120, 200, 400, t == TimeOfDay::Day ? TimeOfDay::Evening : t, 5, true);
  Shelf(c, 0, 220, 80, 900, 77);
  Shelf(c, 500, 720, 80, 900, 78);
  // The middle case is lower than the others: it starts at 580 with its cornice, below the
  // window's sill, which ends at 542.
  Shelf(c, 250, 470, 600, 900, 79);
  FillBox(c, {0, 900, w, h},
          paint::Vertical(900, Hex(0x7A3E3E), static_cast<float>(h), Hex(0x4A2228)));
  // A reading table with an open book and a lamp.
  FillQuad(c, {40, 1040}, {680, 1040}, {720, 1140}, {0, 1140},
           paint::Vertical(1040, Hex(0x9A6A48), 1140, Hex(0x7A4E34)));
  FillBox(c, {0, 1140, w, 1170}, paint::Solid(Hex(0x5A3A28)));
  // The pages leave a gap of 10 pixels between them for the spine line at x 360, and their outer
  // edges are raised so the book looks open.
  Shape pageL = Quad({240, 1070}, {355, 1078}, {355, 1118}, {226, 1112});
  Shape pageR = Quad({365, 1078}, {480, 1070}, {494, 1112}, {365, 1118});
  for (const Shape& s : {pageL, pageR})
    c.FillWithin({200, 1060, 520, 1130}, s, paint::Solid(Hex(0xFBF4E4)));
  c.FillWithin({200, 1060, 520, 1130}, Segment({360, 1076}, {360, 1120}, 1.5f),
               paint::Solid(Hex(0xC9B08A)));
  c.FillWithin({560, 940, 640, 1060}, RoundRect(592, 980, 16, 70, 3), paint::Solid(Hex(0xC99A4A)));
  c.FillWithin({540, 930, 660, 1000}, Polygon({{560, 990}, {640, 990}, {620, 944}, {580, 944}}),
               paint::Vertical(944, Hex(0xF7D68A), 990, Hex(0xE0A84A)));
  Grade(c, t == TimeOfDay::Day ? TimeOfDay::Evening : t);
  // The lamp's glow is centred on its shade and comes after Grade, so it also lights the table and
  // books that have just been darkened.
  Light(c, 600, 990, 260, 200, WithAlpha(Hex(0xFFD98A), 0.45f));
  Light(c, 360, 300, 240, 260, WithAlpha(Hex(0xFFE8C0), 0.18f));
  Motes(c, 33, 50, Hex(0xFFE8B8));
}

void AcademySilhouette(Canvas& c, float ground, Rgba wall, Rgba roof, Rgba window, uint32_t seed) {
  Random rng(seed);
  // A block runs from y down to ground. The height top matters only with a spire, whose tip it
  // sets; other blocks get a flat cornice of 12 pixels instead.
  auto block = [&](float x, float y, float w, float top, bool spire) {
    FillBox(c,
            {static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w),
             static_cast<int>(ground)},
            paint::Vertical(y, wall, ground, Darken(wall, 0.2f)));
    if (spire)
      c.FillWithin(BoxOf({{x - 10, y}, {x + w + 10, y}, {x + w / 2, top}}, 2),
                   Polygon({{x - 10, y}, {x + w + 10, y}, {x + w / 2, top}}), paint::Solid(roof));
    else
      FillBox(c,
              {static_cast<int>(x) - 8, static_cast<int>(y) - 12, static_cast<int>(x + w) + 8,
               static_cast<int>(y)},
              paint::Solid(roof));
    // Windows repeat every 70 pixels down and 46 across while a whole one fits. A block 200 wide
    // and 260 high gets three rows of four. Each window takes one draw, so changing a block's size
    // also changes which windows are lit in the blocks after it.
    for (float wy = y + 30; wy + 40 < ground - 20; wy += 70) {
      for (float wx = x + 18; wx + 20 < x + w - 10; wx += 46) {
        bool lit = rng.Next() > 0.35f;
        Shape win = Union(RoundRect(wx, wy + 10, 20, 34, 2), Circle(wx + 10, wy + 10, 10));
        Box b = BoxAround(wx + 10, wy + 24, 30, 34);
        if (lit)
          c.FillWithin(b, Circle(wx + 10, wy + 22, 26),
                       paint::Glow(wx + 10, wy + 22, 26, 26, WithAlpha(window, 0.35f)));
        c.FillWithin(b, win, paint::Solid(lit ? window : Darken(wall, 0.3f)));
      }
    }
  };
  // The blocks are painted from back to front: the side wings, the main building, then the slim
  // tower before it. The clock belongs to the tower and must come after it. The x positions assume
  // a canvas 720 wide.
  block(40, ground - 260, 200, ground - 330, false);
  block(480, ground - 280, 200, ground - 350, false);
  block(250, ground - 400, 220, ground - 560, true);
  block(300, ground - 520, 120, ground - 660, true);
  // The clock face on the tower.
  c.FillWithin(BoxAround(360, ground - 450, 30, 30), Circle(360, ground - 450, 24),
               paint::Solid(Hex(0xF7EFE2)));
  c.FillWithin(BoxAround(360, ground - 450, 30, 30),
               Polyline({{360, ground - 466}, {360, ground - 450}, {372, ground - 444}}, 2),
               paint::Solid(Hex(0x3A2A40)));
}

void Tree(Canvas& c, float x, float y, float s, Rgba leaf, Rgba trunk) {
  // The point (x, y) is the top of the trunk, not its foot, which lies 140 * s lower. A tree at
  // 820 with scale 1.2 stands at 988. The crown is painted later and hides the trunk's upper end.
  c.FillWithin(BoxAround(x, y + 60 * s, 20 * s, 80 * s),
               RoundRect(x - 10 * s, y, 20 * s, 140 * s, 4), paint::Solid(trunk));
  Shape crown = Union(Union(Circle(x, y - 40 * s, 70 * s), Circle(x - 60 * s, y, 55 * s)),
                      Union(Circle(x + 60 * s, y - 5 * s, 58 * s), Circle(x, y + 20 * s, 60 * s)));
  Box box = BoxAround(x, y - 20 * s, 130 * s, 120 * s);
  c.FillWithin(box, crown,
               paint::Vertical(y - 110 * s, Lighten(leaf, 0.12f), y + 80 * s, Darken(leaf, 0.15f)));
  // The shade is the part of the crown that overlaps a copy of itself shifted down and right,
  // which leaves a lighter rim along the upper left side.
  c.FillWithin(box, Intersect(crown, Translate(crown, 14 * s, 16 * s)),
               paint::Solid(WithAlpha(Darken(leaf, 0.25f), 0.5f)));
}

void Lantern(Canvas& c, float x, float y, float s, bool lit) {
  // Here y is the top of the post, and its foot is 190 * s lower. At 1160 with scale 1.4 that is
  // 1426, so the nearest lanterns of the courtyard run off the bottom of the picture.
  c.FillWithin(BoxAround(x, y + 90 * s, 8 * s, 100 * s), RoundRect(x - 4 * s, y, 8 * s, 190 * s, 2),
               paint::Solid(Hex(0x2E2438)));
  // The glow lies below the glass and the cap, so both keep their sharp outlines against the
  // light.
  if (lit) Light(c, x, y - 10 * s, 90 * s, 90 * s, WithAlpha(Hex(0xFFD98A), 0.5f));
  c.FillWithin(
      BoxAround(x, y - 10 * s, 22 * s, 28 * s),
      Polygon(
          {{x - 16 * s, y}, {x + 16 * s, y}, {x + 12 * s, y - 30 * s}, {x - 12 * s, y - 30 * s}}),
      paint::Solid(lit ? Hex(0xFFE8A8) : Hex(0x6A5A70)));
  c.FillWithin(BoxAround(x, y - 36 * s, 22 * s, 12 * s),
               Polygon({{x - 20 * s, y - 30 * s}, {x + 20 * s, y - 30 * s}, {x, y - 46 * s}}),
               paint::Solid(Hex(0x2E2438)));
}

void Courtyard(Canvas& c, TimeOfDay t) {
  const int w = c.Width(), h = c.Height();
  // The sky reaches down to 900, behind the academy standing at 880, and the lawn then starts at
  // 860. The overlaps hide the seams between the layers.
  Sky(c, {0, 0, w, 900}, t, 41);
  const bool night = t == TimeOfDay::Night;
  // Outdoor places do not call Grade; they choose each colour for the time of day instead, so that
  // the sky, which already has its own colours, is not tinted twice.
  const Rgba wall = night ? Hex(0x3A2E5A) : t == TimeOfDay::Evening ? Hex(0x8A6078) : Hex(0xD8C8C0);
  const Rgba roof = night ? Hex(0x241C3E) : t == TimeOfDay::Evening ? Hex(0x5A3A5E) : Hex(0x6A5A8A);
  AcademySilhouette(c, 880, wall, roof, night ? Hex(0xFFD98A) : Hex(0xA8C8E0), 9);
  const Rgba leaf = night ? Hex(0x22324A) : t == TimeOfDay::Evening ? Hex(0x5A5A5A) : Hex(0x6FA070);
  FillBox(c, {0, 860, w, h},
          paint::Vertical(860, night ? Hex(0x2E3A4A) : Hex(0x9CC08A), static_cast<float>(h),
                          night ? Hex(0x1E2434) : Hex(0x6E9A60)));
  // A stone path to the fountain.
  FillQuad(c, {300, 880}, {420, 880}, {640, 1280}, {80, 1280},
           paint::Vertical(880, night ? Hex(0x5A5670) : Hex(0xE6DCCB), 1280,
                           night ? Hex(0x4A4660) : Hex(0xCFC0A8)));
  for (int i = 0; i < 7; ++i) {
    // The square term widens the gaps towards the viewer: the seams lie at 900, 929, 976, 1041,
    // 1124 and 1225. The seventh, at 1344, falls below the canvas.
    float y = 900 + i * i * 9.f + i * 20;
    float half = 60 + (y - 880) * 0.7f;
    c.FillWithin({0, static_cast<int>(y) - 2, w, static_cast<int>(y) + 2},
                 Segment({360 - half, y}, {360 + half, y}, 0.9f),
                 paint::Solid(WithAlpha(Hex(0x2E2438), 0.25f)));
  }
  Tree(c, 40, 820, 1.2f, leaf, Hex(0x3A2A30));
  Tree(c, 690, 800, 1.3f, leaf, Hex(0x3A2A30));
  // The fountain.
  const Rgba stone = night ? Hex(0x8A84A8) : Hex(0xF0E6D8);
  // The fountain is stacked from the ground up: the shaded rim, the basin, the water, the column
  // and the upper bowl. The column must follow the water, since it rises out of the middle of it.
  c.FillWithin(BoxAround(360, 1080, 200, 60), Ellipse(360, 1080, 190, 48),
               paint::Solid(Darken(stone, 0.2f)));
  c.FillWithin(BoxAround(360, 1068, 190, 50), Ellipse(360, 1066, 176, 40), paint::Solid(stone));
  c.FillWithin(BoxAround(360, 1066, 170, 40), Ellipse(360, 1066, 160, 32),
               paint::Vertical(1034, night ? Hex(0x4A6A9A) : Hex(0x8AC8E8), 1098,
                               night ? Hex(0x2A3A6A) : Hex(0x5AA0D0)));
  c.FillWithin(BoxAround(360, 1000, 30, 70), RoundRect(346, 940, 28, 126, 6), paint::Solid(stone));
  c.FillWithin(BoxAround(360, 940, 60, 20), Ellipse(360, 940, 56, 14), paint::Solid(stone));
  Random rng(3);
  for (int i = 0; i < 30; ++i) {
    // The drops start on an arc around the upper bowl, up to 1.2 radians to either side of
    // straight up. That gives x within about 56 pixels of the middle; a random fall of up to 100
    // pixels then spreads them downwards.
    float a = rng.Range(-1.2f, 1.2f);
    float x = 360 + std::sin(a) * 60, y = 930 - std::cos(a) * 30 + rng.Next() * 100;
    c.FillWithin(BoxAround(x, y, 4, 4), Circle(x, y, 1.5f + rng.Next()),
                 paint::Solid(WithAlpha(Hex(0xE8F4FF), 0.7f)));
  }
  Lantern(c, 170, 980, 1.0f, night);
  Lantern(c, 560, 980, 1.0f, night);
  Lantern(c, 60, 1160, 1.4f, night);
  Lantern(c, 660, 1160, 1.4f, night);
  if (night) Motes(c, 12, 30, Hex(0xFFE8A8));
}

void Rooftop(Canvas& c, TimeOfDay t) {
  const int w = c.Width(), h = c.Height();
  // The layers go from far to near: sky, hills, houses, roof floor, fence and tank. Each starts
  // above the end of the one behind it, so no gap shows.
  Sky(c, {0, 0, w, 860}, t, 61);
  const bool night = t == TimeOfDay::Night;
  // The town and hills on the horizon.
  Random rng(8);
  const Rgba far = night ? Hex(0x2A2450) : t == TimeOfDay::Evening ? Hex(0x8A5A8A) : Hex(0x9AB0D0);
  c.FillWithin({0, 740, w, 880}, Union(Ellipse(160, 880, 300, 100), Ellipse(560, 890, 320, 120)),
               paint::Solid(Lighten(far, 0.15f)));
  // Houses are 18 wide and the step is at least 22, so they never touch. Their roofs lie between
  // 780 and 840, above the floor that starts at 880.
  for (float x = 0; x < w; x += 22 + rng.Next() * 20) {
    float bh = 20 + rng.Next() * 60;
    FillBox(c, {static_cast<int>(x), static_cast<int>(860 - bh), static_cast<int>(x + 18), 880},
            paint::Solid(far));
    // The draw for a lit window is made only at night. It shifts the draws that follow, so the
    // night skyline differs from the one by day although the seed is the same.
    if (night && rng.Next() > 0.4f)
      c.FillWithin(BoxAround(x + 9, 866 - bh * 0.5f, 3, 3), Circle(x + 9, 866 - bh * 0.5f, 1.6f),
                   paint::Solid(Hex(0xFFD98A)));
  }
  const Rgba floor = night                     ? Hex(0x4A4660)
                     : t == TimeOfDay::Evening ? Hex(0xC8A098)
                                               : Hex(0xD8D0C4);
  FillBox(c, {0, 880, w, h},
          paint::Vertical(880, floor, static_cast<float>(h), Darken(floor, 0.2f)));
  // The top ends keep a fifth of the distance from the middle that the bottom ends have, so all
  // lines aim at the point (360, 780), just above the edge of the roof.
  for (int i = -6; i <= 14; ++i) {
    float bx = -200 + i * 80.f;
    c.FillWithin({0, 880, w, h},
                 Segment({360 + (bx - 360) * 0.2f, 880}, {bx, static_cast<float>(h)}, 1),
                 paint::Solid(WithAlpha(Darken(floor, 0.4f), 0.35f)));
  }
  for (float y : {920.f, 990.f, 1090.f, 1230.f})
    c.FillWithin({0, static_cast<int>(y) - 2, w, static_cast<int>(y) + 2},
                 Segment({0, y}, {static_cast<float>(w), y}, 0.8f),
                 paint::Solid(WithAlpha(Darken(floor, 0.4f), 0.3f)));
  // The fence: posts, rails and a diamond mesh.
  const Rgba metal = night ? Hex(0x1E1A2E) : Hex(0x5A5070);
  Box fence{0, 640, w, 900};
  for (float x = 10; x < w; x += 120)
    c.FillWithin(fence, RoundRect(x, 640, 10, 250, 3), paint::Solid(metal));
  for (float y : {650.f, 880.f})
    c.FillWithin(fence, RoundRect(0, y - 5, static_cast<float>(w), 10, 4), paint::Solid(metal));
  // Each wire moves 225 pixels across while it crosses the 225 between the rails, so the mesh runs
  // at 45 degrees. The loop starts 260 pixels left of the canvas, because wires beginning there
  // still cross its left part.
  for (float x = -260; x < w + 260; x += 30) {
    c.FillWithin(fence, Segment({x, 655}, {x + 225, 880}, 0.9f),
                 paint::Solid(WithAlpha(metal, 0.55f)));
    c.FillWithin(fence, Segment({x, 880}, {x + 225, 655}, 0.9f),
                 paint::Solid(WithAlpha(metal, 0.55f)));
  }
  // A water tank on the right.
  c.FillWithin({480, 520, 720, 900}, RoundRect(520, 560, 200, 240, 14),
               paint::Vertical(560, Lighten(metal, 0.5f), 800, Lighten(metal, 0.25f)));
  // The lid is an ellipse as wide as the tank and centred near its top edge, which makes the flat
  // rectangle look round. The tank comes after the fence and so stands in front of it.
  c.FillWithin({480, 520, 720, 900}, Ellipse(620, 562, 100, 18),
               paint::Solid(Lighten(metal, 0.6f)));
  if (t == TimeOfDay::Evening) Light(c, 220, 760, 500, 300, WithAlpha(Hex(0xFFC890), 0.25f));
}

void Corridor(Canvas& c, TimeOfDay t) {
  const int w = c.Width(), h = c.Height();
  const Vec vp{360, 560};
  const bool dark = t == TimeOfDay::Night;
  // Walls, ceiling and floor meet at the far end, a window with the sky.
  const Box end{270, 470, 450, 700};
  FillBox(c, {0, 0, w, h}, paint::Solid(Hex(0xE8D8C4)));
  // The ceiling, both walls and the floor share the corners of the end wall, repeated here as
  // plain numbers. Moving that wall means changing all four shapes together with it.
  FillQuad(c, {0, 0}, {static_cast<float>(w), 0}, {450, 470}, {270, 470},
           paint::Vertical(0, Hex(0xF4E8D8), 470, Hex(0xE0CCB4)));
  FillQuad(c, {0, 0}, {270, 470}, {270, 700}, {0, 1150},
           paint::Linear({0, 0}, {270, 0}, {{0, Hex(0xEAD6BC)}, {1, Hex(0xD8C0A4)}}));
  FillQuad(c, {static_cast<float>(w), 0}, {450, 470}, {450, 700}, {static_cast<float>(w), 1150},
           paint::Linear({static_cast<float>(w), 0}, {450, 0},
                         {{0, Hex(0xEAD6BC)}, {1, Hex(0xD8C0A4)}}));
  FillQuad(c, {0, 1150}, {270, 700}, {450, 700}, {static_cast<float>(w), 1150},
           paint::Solid(Hex(0xB88A64)));
  FillBox(c, {0, 1150, w, h}, paint::Solid(Hex(0xB88A64)));
  FillQuad(c, {140, static_cast<float>(h)}, {330, 700}, {390, 700}, {580, static_cast<float>(h)},
           paint::Vertical(700, Hex(0x8A3E48), static_cast<float>(h), Hex(0xA8505A)));
  FillBox(c, end, paint::Solid(Hex(0xD8C4AA)));
  Window(c, 316, 500, 88, 150, dark ? TimeOfDay::Night : t, 19);
  // Wainscot along both walls.
  for (float side : {-1.f, 1.f}) {
    // Everything on the walls is laid out for the left side and mirrored for the right: with w
    // 720, x 30 stays 30 on the left and becomes 690 on the right.
    auto X = [&](float x) { return side < 0 ? x : w - x; };
    FillQuad(c, {X(0), 820}, {X(270), 620}, {X(270), 700}, {X(0), 1150},
             paint::Solid(Hex(0xA87850)));
    // Doors in perspective, with number plates and knobs.
    for (int i = 0; i < 3; ++i) {
      // The doors get narrower and closer together towards the far end: they span 30 to 100, 111
      // to 163 and 164 to 198 of the wall's 270 pixels.
      float x0 = 30 + i * 95.f - i * i * 14.f, x1 = x0 + 70 - i * 18.f;
      // The scale falls from 1 at the picture's edge to 0.27 at the far end of the wall. Each door
      // edge has its own, so the door's top and bottom slant towards the end of the corridor.
      float s0 = 1 - x0 / 270 * 0.73f, s1 = 1 - x1 / 270 * 0.73f;
      Vec a{X(x0), vp.y - 430 * s0 + 40}, b{X(x1), vp.y - 430 * s1 + 40};
      Vec cc{X(x1), vp.y + 590 * s1}, d{X(x0), vp.y + 590 * s0};
      // The nearest door gets fixed outer corners, a little higher at the top and at the bottom
      // than the formula gives: 150 instead of about 205, and 1090 instead of about 1102.
      if (i == 0) {
        a.y = 150;
        d.y = 1090;
      }
      FillQuad(c, a, b, cc, d, paint::Vertical(a.y, Hex(0x8A5A3E), d.y, Hex(0x6A4430)));
      c.FillWithin(BoxOf({a, b, cc, d}, 4), Outline(Quad(a, b, cc, d), 2.2f),
                   paint::Solid(Hex(0x5A3A28)));
      // The knob sits a fifth of the door's width in from its far edge, on both walls, because the
      // position passes through X like the corners.
      Vec knob{X(x1 - (x1 - x0) * 0.2f), (b.y + cc.y) / 2 + 20 * s1};
      c.FillWithin(BoxAround(knob.x, knob.y, 10, 10), Circle(knob.x, knob.y, 6 * s1 + 2),
                   paint::Solid(Hex(0xE9B955)));
      Vec plate{(a.x + b.x) / 2, a.y + 60 * s0};
      c.FillWithin(BoxAround(plate.x, plate.y, 22, 12),
                   RoundRect(plate.x - 16 * s0, plate.y - 8 * s0, 32 * s0, 16 * s0, 3),
                   paint::Solid(Hex(0xF3E0B0)));
    }
  }
  // Lamps along the ceiling.
  for (int i = 0; i < 3; ++i) {
    float y = 60 + i * 130.f, s = 1 - i * 0.28f;
    c.FillWithin(BoxAround(360, y, 40 * s, 20 * s), Ellipse(360, y, 36 * s, 12 * s),
                 paint::Solid(Hex(0xFFF2CC)));
  }
  Grade(c, t);
  // The lamps' positions are computed again because their light has to follow Grade, while the
  // lamps themselves are painted before it. Both loops must keep the same formulas for y and s.
  for (int i = 0; i < 3; ++i) {
    float y = 60 + i * 130.f, s = 1 - i * 0.28f;
    Light(c, 360, y + 40 * s, 220 * s, 160 * s, WithAlpha(Hex(0xFFE2A8), dark ? 0.5f : 0.25f));
  }
  Vignette(c, 0.25f);
}

void Chapel(Canvas& c, TimeOfDay t) {
  const int w = c.Width(), h = c.Height();
  // The chapel looks the same at every time of day: t is not used, and the stone is painted dark
  // from the start instead of being graded.
  FillBox(c, {0, 0, w, h}, paint::Vertical(0, Hex(0x3A3060), static_cast<float>(h), Hex(0x2A2240)));
  // Stone arches.
  for (float x : {0.f, 520.f}) {
    c.FillWithin({static_cast<int>(x), 0, static_cast<int>(x) + 200, h},
                 RoundRect(x + 40, 200, 120, 1000, 0),
                 paint::Vertical(200, Hex(0x524878), 1200, Hex(0x3A3258)));
  }
  // The rose window.
  const float cx = 360, cy = 330, r = 180;
  c.FillWithin(BoxAround(cx, cy, r + 30, r + 30), Circle(cx, cy, r + 22),
               paint::Solid(Hex(0x6A5E8E)));
  const Rgba glass[] = {Hex(0xE86A7A), Hex(0x5AA0E0), Hex(0xF5C25E),
                        Hex(0x7AC48A), Hex(0xB07AE0), Hex(0xF59A5A)};
  for (int ring = 0; ring < 3; ++ring) {
    // The rings hold 6, 12 and 18 panes, each ring 60 pixels deep. The counts are multiples of the
    // six colours, so the first and last pane of a ring, which touch, never match.
    int n = 6 + ring * 6;
    float r0 = ring * r / 3, r1 = (ring + 1) * r / 3;
    for (int i = 0; i < n; ++i) {
      double a0 = 2 * std::numbers::pi * i / n, a1 = 2 * std::numbers::pi * (i + 1) / n;
      std::vector<Vec> pts;
      // A pane is outlined by seven points along its outer arc and seven back along the inner one,
      // so the corners follow each other around the shape. In the first ring the inner radius is 0
      // and those seven points fall together in the centre, which makes a wedge.
      for (int k = 0; k <= 6; ++k) {
        double a = a0 + (a1 - a0) * k / 6;
        pts.push_back(
            {cx + r1 * static_cast<float>(std::cos(a)), cy + r1 * static_cast<float>(std::sin(a))});
      }
      for (int k = 6; k >= 0; --k) {
        double a = a0 + (a1 - a0) * k / 6;
        pts.push_back(
            {cx + r0 * static_cast<float>(std::cos(a)), cy + r0 * static_cast<float>(std::sin(a))});
      }
      Rgba col = glass[(i + ring * 2) % 6];
      // The panes are shrunk by 2.5 pixels on each side. The disc painted behind them shows
      // through the gaps and forms the lead between the glass.
      c.FillWithin(BoxAround(cx, cy, r, r), Grow(Polygon(pts), -2.5f),
                   paint::Radial(cx, cy, r, {{0, Lighten(col, 0.45f)}, {1, col}}));
    }
  }
  c.FillWithin(BoxAround(cx, cy, 30, 30), Circle(cx, cy, 22), paint::Solid(Hex(0xFFF4D8)));
  // Beams of coloured light down to the floor.
  for (int i = 0; i < 5; ++i) {
    // The beams start 55 pixels apart at the window, but their lower ends are only 25 apart,
    // because each is shifted 30 further left than the one before.
    float x = 250 + i * 55.f;
    Rgba col = WithAlpha(glass[i % 6], 0.12f);
    Beam(c, {x - 10, 380}, {x + 30, 380}, {x + 180 - i * 30.f, 1200}, {x + 40 - i * 30.f, 1200},
         col);
  }
  Light(c, cx, cy, 320, 320, WithAlpha(Hex(0xF0E0FF), 0.2f));
  // Pews receding towards the altar.
  FillBox(c, {0, 900, w, h},
          paint::Vertical(900, Hex(0x4A3E5E), static_cast<float>(h), Hex(0x3A2E48)));
  for (int i = 0; i < 5; ++i) {
    // The rows grow and spread towards the viewer: the pews stand at 930, 984, 1066, 1176 and
    // 1314. Only the upper edge of the last is still inside the picture.
    float y = 930 + i * i * 14.f + i * 40, s = 0.55f + i * 0.16f;
    for (float side : {-1.f, 1.f}) {
      float x0 = 360 + side * 60 * s, x1 = 360 + side * 330 * s;
      // On the left side the far end of the pew has the smaller x. The two ends are put in order
      // because FillBox needs the left edge first.
      float l = std::min(x0, x1), rr = std::max(x0, x1);
      FillBox(c,
              {static_cast<int>(l), static_cast<int>(y - 50 * s), static_cast<int>(rr),
               static_cast<int>(y)},
              paint::Vertical(y - 50 * s, Hex(0x7A4E3A), y, Hex(0x5A3628)));
      FillBox(c,
              {static_cast<int>(l), static_cast<int>(y), static_cast<int>(rr),
               static_cast<int>(y + 16 * s)},
              paint::Solid(Hex(0x3E2620)));
    }
  }
  // Candles on the altar.
  c.FillWithin({230, 780, 490, 900}, RoundRect(240, 820, 240, 70, 6),
               paint::Vertical(820, Hex(0xF0E6D8), 890, Hex(0xC8B8A8)));
  for (float x : {270.f, 320.f, 400.f, 450.f}) {
    c.FillWithin(BoxAround(x, 790, 10, 30), RoundRect(x - 6, 770, 12, 50, 3),
                 paint::Solid(Hex(0xFFF8EC)));
    c.FillWithin(BoxAround(x, 760, 8, 12), Ellipse(x, 760, 4, 9), paint::Solid(Hex(0xFFD98A)));
  }
  (void)t;
  // The glows follow in a loop of their own, so the light of one candle also falls on the candles
  // beside it and is not painted over by them.
  for (float x : {270.f, 320.f, 400.f, 450.f})
    Light(c, x, 760, 70, 70, WithAlpha(Hex(0xFFD98A), 0.5f));
  Motes(c, 55, 40, Hex(0xF0E0FF));
  Vignette(c, 0.3f);
}

void Garden(Canvas& c, TimeOfDay t) {
  const int w = c.Width(), h = c.Height();
  Sky(c, {0, 0, w, 760}, t, 71);
  // A glasshouse with arched panes.
  const bool night = t == TimeOfDay::Night;
  const Rgba glass = night ? Hex(0x3A4A7A) : Hex(0xCFE6F0);
  c.FillWithin({100, 200, 620, 800},
               Union(RoundRect(120, 420, 480, 360, 0), Ellipse(360, 420, 240, 200)),
               paint::Solid(WithAlpha(glass, 0.85f)));
  // The ribs all start at 230, but the roof is lower at the sides: at x 140 it begins only at
  // about 340. Cutting them to the same outline as the glass keeps them inside, so both copies of
  // that outline must change together.
  for (float x = 140; x < 600; x += 60)
    c.FillWithin({100, 200, 620, 800},
                 Intersect(Segment({x, 230}, {x, 780}, 2.5f),
                           Union(RoundRect(120, 420, 480, 360, 0), Ellipse(360, 420, 240, 200))),
                 paint::Solid(Hex(0xF7F4EC)));
  const Rgba leaf = night ? Hex(0x24384A) : Hex(0x7FB07A);
  FillBox(c, {0, 760, w, h},
          paint::Vertical(760, night ? Hex(0x2A3A48) : Hex(0xA8CC90), static_cast<float>(h),
                          night ? Hex(0x1E2834) : Hex(0x78A868)));
  Tree(c, 60, 700, 1.0f, leaf, Hex(0x5A3A30));
  Tree(c, 680, 720, 1.1f, leaf, Hex(0x5A3A30));
  // Flower beds.
  Random rng(91);
  const Rgba flowers[] = {Hex(0xF28CA8), Hex(0xFFD45E), Hex(0xF7F0FF), Hex(0xB48CE0),
                          Hex(0xF59A6A)};
  for (int i = 0; i < 160; ++i) {
    // The power below 1 moves the flowers towards the viewer, where the bed is largest: a draw of
    // 0.5 gives about 0.57 of the depth. They grow with y, from a scale of 0.5 at 820 to 1.8 at
    // 1280.
    float y = 820 + std::pow(rng.Next(), 0.8f) * 460, x = rng.Next() * w;
    float s = 0.5f + (y - 820) / 460 * 1.3f;
    // Flowers on the path are dropped. The cleared strip is wider than the path painted below: 60
    // against about 44 to each side at 820, and 244 against 200 at 1280. The dropped ones still
    // use up their turns, so fewer than 160 may appear.
    if (std::abs(x - 360) < 60 + (y - 820) * 0.4f) continue;
    c.FillWithin(BoxAround(x, y, 12 * s, 12 * s), Circle(x, y, 8 * s),
                 paint::Solid(Darken(leaf, 0.1f)));
    Rgba col = flowers[i % 5];
    if (night) col = Mix(col, Hex(0x4A4A7A), 0.5f);
    // Five petals lie 72 degrees apart around a head raised 6 * s above the leaves; the yellow
    // centre comes last and covers the place where they meet.
    for (int k = 0; k < 5; ++k) {
      double a = k * 2 * std::numbers::pi / 5;
      float px = x + 4 * s * static_cast<float>(std::cos(a)),
            py = y - 6 * s + 4 * s * static_cast<float>(std::sin(a));
      c.FillWithin(BoxAround(px, py, 5 * s, 5 * s), Circle(px, py, 3.2f * s), paint::Solid(col));
    }
    c.FillWithin(BoxAround(x, y - 6 * s, 3 * s, 3 * s), Circle(x, y - 6 * s, 1.6f * s),
                 paint::Solid(Hex(0xFFE8A0)));
  }
  FillQuad(c, {330, 780}, {390, 780}, {560, 1280}, {160, 1280},
           paint::Vertical(780, Hex(0xE8DCC4), 1280, Hex(0xD0BC9C)));
  if (night)
    Motes(c, 17, 40, Hex(0xE8FFB8));
  else
    Motes(c, 17, 30, Hex(0xFFFFFF));
}

void Dormitory(Canvas& c, TimeOfDay t) {
  const int w = c.Width(), h = c.Height();
  FillBox(c, {0, 0, w, h}, paint::Vertical(0, Hex(0xF3E2D6), 860, Hex(0xE8CDBE)));
  Window(c, 230, 160, 260, 360, t, 29);
  Curtain(c, 190, 130, 80, 440, 1, Hex(0xC9B0E0));
  Curtain(c, 450, 130, 80, 440, -1, Hex(0xC9B0E0));
  Planks(c, 860, {360, 600}, Hex(0xD0A47A), Hex(0xA87A54));
  // A bed with a quilt, a nightstand with a lamp, a shelf.
  c.FillWithin({0, 640, 420, 1280}, RoundRect(-20, 700, 420, 80, 14), paint::Solid(Hex(0x9A6A4A)));
  // The bed is built up in order: frame, sheet, quilt, seams and pillow. It starts 20 pixels left
  // of the canvas, so its rounded left corners are cut off and it seems to go on outside the
  // picture.
  c.FillWithin({0, 640, 420, 1280}, RoundRect(-20, 760, 400, 420, 24),
               paint::Vertical(760, Hex(0xFFFFFF), 1180, Hex(0xE8E0F0)));
  c.FillWithin({0, 640, 420, 1280}, RoundRect(-20, 880, 390, 300, 24),
               paint::Vertical(880, Hex(0xE8A0B4), 1180, Hex(0xC9809A)));
  for (int i = 0; i < 4; ++i)
    c.FillWithin({0, 860, 420, 1200}, Segment({-20, 930.f + i * 60}, {370, 930.f + i * 60}, 1.4f),
                 paint::Solid(WithAlpha(Hex(0xFFFFFF), 0.5f)));
  c.FillWithin({20, 720, 300, 880}, Ellipse(160, 800, 110, 44), paint::Solid(Hex(0xFFFBF4)));
  c.FillWithin({480, 760, 700, 1100}, RoundRect(500, 800, 180, 220, 8),
               paint::Vertical(800, Hex(0xB08058), 1020, Hex(0x8A5E40)));
  c.FillWithin({480, 760, 700, 1100}, Segment({510, 900}, {670, 900}, 1.6f),
               paint::Solid(Hex(0x6A4430)));
  c.FillWithin({540, 640, 650, 810}, Polygon({{550, 720}, {640, 720}, {620, 660}, {570, 660}}),
               paint::Vertical(660, Hex(0xFFF0C8), 720, Hex(0xF0C888)));
  c.FillWithin({540, 640, 650, 810}, RoundRect(588, 720, 14, 80, 3), paint::Solid(Hex(0xC99A4A)));
  Grade(c, t);
  // The lamp is lit in the evening and at night only. Its glow is centred on the shade and comes
  // after Grade, which would otherwise dim it.
  if (t != TimeOfDay::Day) Light(c, 595, 700, 240, 200, WithAlpha(Hex(0xFFD98A), 0.5f));
  Motes(c, 44, 20, Hex(0xFFF0E0));
}

void Hall(Canvas& c, TimeOfDay t) {
  const int w = c.Width(), h = c.Height();
  FillBox(c, {0, 0, w, h}, paint::Vertical(0, Hex(0xE8DCCB), static_cast<float>(h), Hex(0xD2C0A8)));
  // Columns, a grand staircase and a chandelier.
  for (float x : {40.f, 560.f}) {
    c.FillWithin({static_cast<int>(x) - 10, 0, static_cast<int>(x) + 130, h},
                 RoundRect(x, 0, 120, 1000, 0),
                 paint::Linear({x, 0}, {x + 120, 0},
                               {{0, Hex(0xF7EFE2)}, {0.5f, Hex(0xFFFFFF)}, {1, Hex(0xD8C8B0)}}));
    c.FillWithin({static_cast<int>(x) - 20, 960, static_cast<int>(x) + 140, 1040},
                 RoundRect(x - 14, 980, 148, 40, 4), paint::Solid(Hex(0xCBB89A)));
  }
  for (int i = 0; i < 9; ++i) {
    // The steps rise 46 pixels each and narrow by 22 on either side, from a half width of 340 at
    // the bottom to 164 for the ninth. The flight ends at 866, where the carpet painted next also
    // ends; changing the count or the height means moving that end too.
    float y = 1280 - i * 46.f, half = 340 - i * 22.f;
    FillBox(c,
            {static_cast<int>(360 - half), static_cast<int>(y - 46), static_cast<int>(360 + half),
             static_cast<int>(y)},
            paint::Vertical(y - 46, Hex(0xF3E8D8), y, Hex(0xC9B496)));
  }
  FillQuad(c, {250, 1280}, {470, 1280}, {430, 866}, {290, 866},
           paint::Vertical(866, Hex(0xA84450), 1280, Hex(0xC85A66)));
  Window(c, 250, 160, 220, 460, t, 37, true);
  c.FillWithin({200, 0, 520, 200}, Segment({360, 0}, {360, 80}, 2), paint::Solid(Hex(0xB08A4A)));
  for (int i = 0; i < 7; ++i) {
    // The seven lights hang in a curve: the middle one is lowest, at 130, and the outer ones are
    // 18 pixels higher. The translucent ring is painted over them and joins them together.
    float x = 280 + i * 26.7f;
    c.FillWithin({200, 60, 520, 200}, Ellipse(x, 130 - std::abs(i - 3) * 6.f, 6, 10),
                 paint::Solid(Hex(0xFFF4D0)));
  }
  c.FillWithin({200, 60, 520, 200}, Ellipse(360, 110, 90, 20),
               paint::Solid(WithAlpha(Hex(0xE9B955), 0.8f)));
  Grade(c, t);
  // The chandelier's light is added after Grade and is stronger at night, when the hall around it
  // is darkest.
  Light(c, 360, 120, 260, 160, WithAlpha(Hex(0xFFE8B0), t == TimeOfDay::Night ? 0.6f : 0.35f));
  Vignette(c, 0.2f);
}

void Forest(Canvas& c, TimeOfDay t) {
  const int w = c.Width(), h = c.Height();
  Sky(c, {0, 0, w, 900}, t, 81);
  const bool night = t == TimeOfDay::Night;
  Random rng(5);
  for (int layer = 0; layer < 3; ++layer) {
    // The share of the second, paler colour falls with each layer, by day from 0.6 to 0.1, so the
    // farthest trees look hazy and the nearest ones have the deepest colour.
    Rgba col = night ? Mix(Hex(0x1A2438), Hex(0x3A4A6A), 0.5f - layer * 0.2f)
                     : Mix(Hex(0x5A8A60), Hex(0xA8C8A0), 0.6f - layer * 0.25f);
    float base = 700 + layer * 120.f;
    for (int i = 0; i < 8; ++i) {
      // Trees grow from layer to layer: the scale runs from 0.9 to 1.2 at the back and from 1.7 to
      // 2.0 in front, where a pine is up to 640 pixels high.
      float x = rng.Next() * w, s = 0.9f + layer * 0.4f + rng.Next() * 0.3f;
      Shape pine = Polygon({{x, base - 320 * s}, {x + 90 * s, base}, {x - 90 * s, base}});
      c.FillWithin(BoxAround(x, base - 160 * s, 100 * s, 170 * s), pine, paint::Solid(col));
    }
    // Each layer fills the ground from its base down to the bottom edge, so it has to be finished
    // before the next, lower one is painted over it.
    FillBox(c, {0, static_cast<int>(base), w, h}, paint::Solid(col));
  }
  FillQuad(c, {320, 1000}, {400, 1000}, {560, 1280}, {160, 1280},
           paint::Solid(night ? Hex(0x4A4660) : Hex(0xC8B490)));
  if (night) Motes(c, 64, 60, Hex(0xE8FFB8));
}

void Infirmary(Canvas& c, TimeOfDay t) {
  const int w = c.Width(), h = c.Height();
  FillBox(c, {0, 0, w, h}, paint::Vertical(0, Hex(0xF2F4F0), 860, Hex(0xDDE4E0)));
  Window(c, 380, 170, 260, 380, t, 53);
  Planks(c, 860, {360, 600}, Hex(0xE0D4C4), Hex(0xC4B49C));
  // A bed behind a curtain on a rail.
  c.FillWithin({0, 80, 340, 1000}, Segment({0, 110}, {340, 110}, 3), paint::Solid(Hex(0xA8B0B8)));
  // The curtain hangs from the rail at 110 and is painted before the bed, which therefore stands
  // in front of it. The bed is wider than the space left for it and is cut off by the right edge
  // of the picture.
  Curtain(c, 0, 110, 300, 860, 1, Hex(0xCFE6E0));
  c.FillWithin({300, 800, 720, 1280}, RoundRect(320, 860, 420, 280, 20),
               paint::Vertical(860, Hex(0xFFFFFF), 1140, Hex(0xE0E8EC)));
  c.FillWithin({300, 800, 720, 1280}, RoundRect(320, 960, 420, 180, 20),
               paint::Vertical(960, Hex(0xBFDCEF), 1140, Hex(0x9CC4E0)));
  c.FillWithin({300, 1100, 720, 1280}, RoundRect(330, 1140, 12, 120, 3),
               paint::Solid(Hex(0xA8B0B8)));
  c.FillWithin({600, 560, 720, 700}, RoundRect(620, 600, 80, 80, 10), paint::Solid(Hex(0xFFFFFF)));
  // Two bars of equal size cross at (660, 640), the centre of the white sign, so moving the sign
  // means moving both.
  c.FillWithin({600, 560, 720, 700},
               Union(RoundRect(652, 612, 16, 56, 2), RoundRect(632, 632, 56, 16, 2)),
               paint::Solid(Hex(0xE86A7A)));
  if (t == TimeOfDay::Night) {
    // Rain running down the window, and a candle on the table.
    Random rng(54);
    for (int i = 0; i < 60; ++i) {
      // A streak is 22 pixels long and starts between 180 and 520, so it ends by 542, inside the
      // window opening that runs from 170 to 550.
      float x = 390 + rng.Next() * 240, y = 180 + rng.Next() * 340;
      c.FillWithin(BoxAround(x, y + 12, 4, 16), Segment({x, y}, {x - 1, y + 22}, 1),
                   paint::Solid(WithAlpha(Hex(0xC8D8F0), 0.5f)));
    }
    c.FillWithin({280, 780, 420, 880}, RoundRect(290, 840, 120, 20, 4),
                 paint::Solid(Hex(0x9A7A5A)));
    c.FillWithin({330, 760, 370, 850}, RoundRect(342, 790, 16, 50, 3), paint::Solid(Hex(0xFFF8EC)));
    c.FillWithin({330, 760, 370, 800}, Ellipse(350, 780, 5, 10), paint::Solid(Hex(0xFFD98A)));
  }
  Grade(c, t);
  // The glow belongs to the candle painted above for the night only, so both conditions must stay
  // the same. It follows Grade to stay bright in the darkened room.
  if (t == TimeOfDay::Night) Light(c, 350, 780, 200, 200, WithAlpha(Hex(0xFFD98A), 0.5f));
  Motes(c, 66, 20, Hex(0xFFFFFF));
}

void Town(Canvas& c, TimeOfDay t) {
  const int w = c.Width(), h = c.Height();
  Sky(c, {0, 0, w, 700}, t, 97);
  const bool night = t == TimeOfDay::Night;
  const Rgba walls[] = {Hex(0xF2D8C0), Hex(0xE8C8D0), Hex(0xD8E0E8), Hex(0xF0E4C8)};
  float x = -20;
  int i = 0;
  Random rng(13);
  // Houses of 140 to 200 pixels are set side by side with gaps of 6, starting left of the canvas,
  // until the street is full. The last one usually runs past the right edge.
  while (x < w) {
    float bw = 140 + rng.Next() * 60, bh = 360 + rng.Next() * 200;
    // The four wall colours follow in turn, so two neighbours never have the same one.
    Rgba wall = walls[i++ % 4];
    if (night) wall = Mix(wall, Hex(0x3A3A6A), 0.6f);
    FillBox(c, {static_cast<int>(x), static_cast<int>(1000 - bh), static_cast<int>(x + bw), 1000},
            paint::Solid(wall));
    c.FillWithin(
        BoxOf({{x - 10, 1000 - bh}, {x + bw + 10, 1000 - bh}, {x + bw / 2, 1000 - bh - 80}}, 2),
        Polygon({{x - 10, 1000 - bh}, {x + bw + 10, 1000 - bh}, {x + bw / 2, 1000 - bh - 80}}),
        paint::Solid(night ? Hex(0x2A2444) : Hex(0xB0605A)));
    // Rows of windows stop above 900, which leaves the foot of each house plain. A house 140 wide
    // gets two windows in a row and one 200 wide gets three, each ending more than 10 pixels
    // before the right wall.
    for (float wy = 1000 - bh + 40; wy < 900; wy += 90)
      for (float wx = x + 24; wx < x + bw - 40; wx += 56) {
        // The draw is made only at night, and it shifts the widths and heights drawn for later
        // houses. After the first house, the street at night is therefore a different one from the
        // street by day.
        bool lit = night && rng.Next() > 0.3f;
        FillBox(c,
                {static_cast<int>(wx), static_cast<int>(wy), static_cast<int>(wx + 30),
                 static_cast<int>(wy + 44)},
                paint::Solid(lit ? Hex(0xFFD98A) : (night ? Hex(0x2A2A4A) : Hex(0x9AC0DA))));
      }
    x += bw + 6;
  }
  FillBox(c, {0, 1000, w, h},
          paint::Vertical(1000, night ? Hex(0x4A4660) : Hex(0xD8CCB8), static_cast<float>(h),
                          night ? Hex(0x35314A) : Hex(0xB8A890)));
  // The street lamps already burn in the evening, while those in the courtyard are lit only at
  // night.
  for (float lx : {120.f, 600.f}) Lantern(c, lx, 900, 1.3f, night || t == TimeOfDay::Evening);
  if (night) Motes(c, 71, 20, Hex(0xFFE8A8));
}

}  // namespace gen::bg

namespace gen {

using namespace bg;

// Picks a place and a time from words found anywhere in the name, in any case. The first match
// wins, so longer or more special words must be tested before those they contain: "ballroom" and
// "classroom" before "room", "belltower_top" before "tower", and "hallway" before "hall". A name
// with no known word, even an empty one, gives the night sky.
Scene SceneOf(const std::string& name) {
  std::string n;
  // The cast matters for letters outside ASCII: where char is signed they are negative, and
  // std::tolower is undefined for such values.
  for (char ch : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
  // Branches that set only the place keep the time a new Scene starts with; the others also bring
  // the usual time of their place.
  Scene s;
  // The academy's own places first, by the words in their names.
  if (has("archive"))
    s = {Place::Archive, TimeOfDay::Night};
  else if (has("balcony"))
    s = {Place::Balcony, TimeOfDay::Night};
  else if (has("ballroom") || has("masquerade"))
    s = {Place::Ballroom, TimeOfDay::Night};
  else if (has("belltower_top") || has("bell_top") || has("bellchamber"))
    s = {Place::BellTop, TimeOfDay::Night};
  else if (has("belltower") || has("tower"))
    s = {Place::BellTower, TimeOfDay::Night};
  else if (has("cliff") || has("post"))
    s = {Place::Cliff, TimeOfDay::Evening};
  else if (has("corridor"))
    s = {Place::StoneCorridor, TimeOfDay::Night};
  else if (has("council"))
    s = {Place::CouncilRoom, TimeOfDay::Night};
  else if (has("dawn") || has("sunrise"))
    s = {Place::Dawn, TimeOfDay::Day};
  else if (has("fencing"))
    s = {Place::FencingHall, TimeOfDay::Night};
  else if (has("festival"))
    s = {Place::Festival, TimeOfDay::Night};
  else if (has("gate"))
    s = {Place::Gate, TimeOfDay::Night};
  else if (has("headoffice") || has("office"))
    s = {Place::HeadOffice, TimeOfDay::Night};
  else if (has("memory") || has("sepia"))
    s = {Place::Memory, TimeOfDay::Day};
  else if (has("observatory") || has("dome"))
    s = {Place::Observatory, TimeOfDay::Night};
  else if (has("roof"))
    s = {Place::Roofs, TimeOfDay::Night};
  else if (has("class"))
    s.place = Place::Classroom;
  else if (has("libr") || has("book"))
    s.place = Place::Library;
  else if (has("court") || has("yard") || has("fountain"))
    s.place = Place::Courtyard;
  else if (has("hallway") || has("passage"))
    s.place = Place::Corridor;
  else if (has("chapel") || has("church") || has("altar"))
    s.place = Place::Chapel;
  else if (has("garden") || has("green") || has("flower"))
    s.place = Place::Garden;
  else if (has("dorm") || has("room") || has("bed"))
    s.place = Place::Dormitory;
  else if (has("hall") || has("lobby") || has("entrance") || has("stair"))
    s.place = Place::Hall;
  else if (has("forest") || has("wood") || has("lake"))
    s.place = Place::Forest;
  else if (has("infirm") || has("nurse") || has("clinic"))
    s = {Place::Infirmary, TimeOfDay::Night};
  else if (has("town") || has("street") || has("city") || has("market") || has("bakery") ||
           has("village"))
    s.place = Place::Town;
  else
    s = {Place::Sky, TimeOfDay::Night};
  // A time word in the name overrides the time set with the place: "council_evening" first gets
  // Night, then Evening. Night words are tested first and win if several occur. The underscore in
  // "_day" keeps names such as "holiday" from counting as daytime.
  if (has("night") || has("moon") || has("dark") || has("midnight"))
    s.time = TimeOfDay::Night;
  else if (has("evening") || has("sunset") || has("dusk") || has("twilight"))
    s.time = TimeOfDay::Evening;
  else if (has("_day") || has("morning") || has("noon"))
    s.time = TimeOfDay::Day;
  return s;
}

Canvas DrawBackground(Scene scene, int width, int height) {
  // The places use fixed coordinates for 720 x 1280, so the painting is always made at that size
  // and only the finished picture is scaled to the size asked for.
  Canvas c(720, 1280);
  // There is no default case: a Place without a case here leaves the canvas unpainted, and only
  // the gradient below is returned. A new place needs its case here and its words in SceneOf.
  switch (scene.place) {
    case Place::Classroom:
      Classroom(c, scene.time);
      break;
    case Place::Library:
      Library(c, scene.time);
      break;
    case Place::Courtyard:
      Courtyard(c, scene.time);
      break;
    case Place::Rooftop:
      Rooftop(c, scene.time);
      break;
    case Place::Corridor:
      Corridor(c, scene.time);
      break;
    case Place::Chapel:
      Chapel(c, scene.time);
      break;
    case Place::Garden:
      Garden(c, scene.time);
      break;
    case Place::Dormitory:
      Dormitory(c, scene.time);
      break;
    case Place::Hall:
      Hall(c, scene.time);
      break;
    case Place::Forest:
      Forest(c, scene.time);
      break;
    case Place::Infirmary:
      Infirmary(c, scene.time);
      break;
    case Place::Town:
      Town(c, scene.time);
      break;
    case Place::Sky:
      Sky(c, Full(c), scene.time, 101);
      break;
    case Place::Archive:
      Archive(c, scene.time);
      break;
    case Place::Balcony:
      Balcony(c, scene.time);
      break;
    case Place::Ballroom:
      Ballroom(c, scene.time);
      break;
    case Place::BellTower:
      BellTower(c, scene.time);
      break;
    case Place::BellTop:
      BellTop(c, scene.time);
      break;
    case Place::Cliff:
      Cliff(c, scene.time);
      break;
    case Place::StoneCorridor:
      StoneCorridor(c, scene.time);
      break;
    case Place::CouncilRoom:
      CouncilRoom(c, scene.time);
      break;
    case Place::Dawn:
      Dawn(c, scene.time);
      break;
    case Place::FencingHall:
      FencingHall(c, scene.time);
      break;
    case Place::Festival:
      Festival(c, scene.time);
      break;
    case Place::Gate:
      Gate(c, scene.time);
      break;
    case Place::HeadOffice:
      HeadOffice(c, scene.time);
      break;
    case Place::Memory:
      Memory(c, scene.time);
      break;
    case Place::Observatory:
      Observatory(c, scene.time);
      break;
    case Place::Roofs:
      Roofs(c, scene.time);
      break;
  }
  // Every background is opaque, whatever a painting left uncovered.
  Canvas out(720, 1280);
  art::VerticalGradient(out, {{0, Hex(0x2B1839)}, {1, Hex(0x161A3A)}});
  // The painting is laid over the gradient instead of the gradient being added to it, so the dark
  // colours show only where the painting is see-through.
  out.Draw(c, 0, 0);
  // At the native size the picture is returned directly, which saves a pass of resampling.
  if (width == 720 && height == 1280) return out;
  return art::Resized(out, width, height);
}

}  // namespace gen
