// The places of the academy on its cliff above the sea: the bell tower and its chamber, the
// gate and the cliff path, the council room and the headmistress's office, the archive, the
// ballroom and the fencing hall, the observatory, the rooftops, the balcony, the festival
// courtyard, the dawn from the tower and the sepia haze of memories.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "BackgroundParts.h"

namespace gen::bg {

using namespace shape;
using art::BoxAround;
using art::BoxOf;
using art::Path;
using art::Random;

namespace {

// The size the scenes below are laid out for. Many coordinates are plain numbers that assume it,
// such as the desk's 740 or the gate's pillar at 600, so changing these constants alone does not
// rescale a picture.
constexpr int kW = 720, kH = 1280;

// Rounds outwards to whole pixels, so a fractional edge stays inside: 10.4 to 20.2 becomes 10 to
// 21. No margin is added, so callers widen the box themselves for strokes and soft edges.
Box Rect(float x0, float y0, float x1, float y1) {
  return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
          static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
}

// Nine wide, faint ellipses scattered around y build the bank, and it grows denser where they
// overlap. The draws happen in the order x, yy, rx, so one seed gives one bank; scenes with two
// banks pass different seeds to keep them from matching.
void Fog(Canvas& c, float y, float height, float alpha, uint32_t seed) {
  Random rng(seed);
  for (int i = 0; i < 9; ++i) {
    float x = rng.Next() * kW, yy = y + rng.Range(-height / 2, height / 2),
          rx = 200 + rng.Next() * 260;
    // The margin of 60 around the ellipse leaves room for its softness of 40; a tighter box would
    // show as a straight cut in the fog.
    c.FillWithin(BoxAround(x, yy, rx + 60, height + 60), Ellipse(x, yy, rx, height * 0.35f),
                 paint::Solid(WithAlpha(Hex(0xF2EEF8), alpha)), 40);
  }
}

// The sea from the horizon down to `bottom`, with a path of light under the moon or sun.
void Sea(Canvas& c, float horizon, float bottom, TimeOfDay t, float lightX) {
  const bool night = t == TimeOfDay::Night;
  const Rgba top = night ? Hex(0x2A2A5A) : t == TimeOfDay::Evening ? Hex(0xC88A9A) : Hex(0x8AB8D8);
  const Rgba deep = night ? Hex(0x141838) : t == TimeOfDay::Evening ? Hex(0x6A4A7A) : Hex(0x4A7AA8);
  // Covers whatever was painted between horizon and bottom, so callers paint the sky first and the
  // shore or parapet afterwards.
  FillBox(c, Rect(0, horizon, kW, bottom), paint::Vertical(horizon, top, bottom, deep));
  // The seed is fixed, so the glints keep the same relative pattern in each scene; horizon, bottom
  // and lightX only stretch and shift it.
  Random rng(31);
  const Rgba glint = night ? Hex(0xFFF4D8) : Hex(0xFFF0C8);
  for (int i = 0; i < 70; ++i) {
    // The exponent crowds the glints towards the horizon: a draw of 0.5 lands a third of the way
    // down instead of halfway.
    float y = horizon + std::pow(rng.Next(), 1.6f) * (bottom - horizon);
    // Perspective widens the path of light as it comes nearer. For the balcony's sea, 240 pixels
    // deep, the spread grows from 20 at the horizon to 104 at the bottom, and the glints become
    // longer and thicker with the same distance.
    float spread = 20 + (y - horizon) * 0.35f;
    float x = lightX + rng.Range(-spread, spread), w = 6 + (y - horizon) * 0.08f + rng.Next() * 10;
    c.FillWithin(Rect(x - w - 2, y - 3, x + w + 2, y + 3),
                 Segment({x - w, y}, {x + w, y}, 1 + (y - horizon) * 0.004f),
                 paint::Solid(WithAlpha(glint, 0.35f + 0.4f * rng.Next())));
  }
}

// Lays courses 46 pixels high over a gradient. The number of draws in a course depends on how many
// joints fit the width, so a change to the box's width also rearranges the courses below.
void StoneWall(Canvas& c, Box b, Rgba stone, uint32_t seed) {
  FillBox(c, b,
          paint::Vertical(static_cast<float>(b.y0), stone, static_cast<float>(b.y1),
                          Darken(stone, 0.18f)));
  Random rng(seed);
  const Rgba joint = WithAlpha(Darken(stone, 0.35f), 0.5f);
  for (float y = static_cast<float>(b.y0); y < b.y1; y += 46) {
    c.FillWithin(Rect(b.x0, y - 2, b.x1, y + 2),
                 Segment({static_cast<float>(b.x0), y}, {static_cast<float>(b.x1), y}, 0.9f),
                 paint::Solid(joint));
    // A fresh offset for each course keeps the upright joints from lining up. Further joints
    // follow 90 to 130 pixels apart and run the full 46 pixels, even past the wall's lower edge:
    // in Archive() the last course starts at 874 and reaches 920, and the floor filled later from
    // 900 hides the rest.
    float off = rng.Next() * 80;
    for (float x = b.x0 + off; x < b.x1; x += 90 + rng.Next() * 40)
      c.FillWithin(Rect(x - 2, y, x + 2, y + 46), Segment({x, y}, {x, y + 46}, 0.9f),
                   paint::Solid(joint));
  }
}

// An arched opening onto the sky, with a stone frame.
void Arch(Canvas& c, float x, float y, float w, float h, TimeOfDay t, uint32_t seed, Rgba stone) {
  // The rectangle starts w / 2 below the top and the circle is centred on that line, so together
  // they fill exactly h. For w = 160 and y = 240, the round part runs from 240 to 320 and straight
  // sides follow.
  Shape opening =
      Union(RoundRect(x, y + w / 2, w, h - w / 2, 0), Circle(x + w / 2, y + w / 2, w / 2));
  // The margin of 30 holds the frame's 18 pixels at the top and sides. Below, the box ends 10
  // pixels under the opening, so the frame's foot is cut off level there.
  Box box = Rect(x - 30, y - 30, x + w + 30, y + h + 10);
  c.FillWithin(box, Grow(opening, 18), paint::Solid(Lighten(stone, 0.1f)));
  c.FillWithin(box, Outline(Grow(opening, 18), 1.2f), paint::Solid(Darken(stone, 0.4f)));
  // Comes last because the frame was filled as one solid shape, opening included; the sky then
  // takes the place of its middle.
  SkyThrough(c, opening, x, y, w, h, t, seed);
}

// y is the top of the wax, not the foot: the body hangs 46 * s below it and the flame stands
// above. To set a candle on a table, subtract that height; at s = 1.2 and y = 990 the foot is at
// about 1045, just on the desk that starts at 1040.
void Candle(Canvas& c, float x, float y, float s) {
  c.FillWithin(BoxAround(x, y + 20 * s, 10 * s, 26 * s),
               RoundRect(x - 6 * s, y, 12 * s, 46 * s, 3 * s), paint::Solid(Hex(0xFFF8EC)));
  c.FillWithin(BoxAround(x, y - 10 * s, 8 * s, 14 * s), Ellipse(x, y - 10 * s, 4.5f * s, 10 * s),
               paint::Solid(Hex(0xFFD98A)));
}

// Kept apart from Candle() so that a scene can draw the body, call Grade(), and add the glow
// afterwards, ungraded. s moves the centre as well as the reach: Archive() passes 1.6 for candles
// of 1.2, which puts the light at 974 and the flame at 978.
void CandleLight(Canvas& c, float x, float y, float s) {
  Light(c, x, y - 10 * s, 120 * s, 120 * s, WithAlpha(Hex(0xFFD98A), 0.5f));
}

// y is the back edge of the top. The front edge, 110 lower, runs from -20 to 740, past both sides
// of the picture, so the desk seems to come towards the viewer and its corners stay out of sight.
void Desk(Canvas& c, float y, Rgba wood) {
  FillQuad(c, {20, y}, {700, y}, {740, y + 110}, {-20, y + 110},
           paint::Vertical(y, Lighten(wood, 0.12f), y + 110, wood));
  FillBox(c, Rect(-20, y + 110, 740, y + 150), paint::Solid(Darken(wood, 0.35f)));
}

// Stacks from the bottom up, with y as the lowest book's underside and x as the left edge before a
// shift of up to 10 pixels either way. The four cover colours repeat in order, and a count of zero
// draws nothing.
void Ledgers(Canvas& c, float x, float y, int count, uint32_t seed) {
  Random rng(seed);
  const Rgba covers[] = {Hex(0x5A2E2E), Hex(0x2E4A3A), Hex(0x3A3A6A), Hex(0x6A4A2A)};
  for (int i = 0; i < count; ++i) {
    float w = 120 + rng.Next() * 30, hh = 18 + rng.Next() * 8, off = rng.Range(-10, 10);
    float yy = y - i * (hh + 1);
    c.FillWithin(Rect(x + off - 4, yy - hh - 4, x + off + w + 4, yy + 4),
                 RoundRect(x + off, yy - hh, w, hh, 3), paint::Solid(covers[i % 4]));
    // The page block is inset by 4 at the top and bottom but ends 2 pixels beyond the cover on the
    // right (6 + w - 4), so the pages show as a pale edge. It has to follow the cover's fill.
    c.FillWithin(Rect(x + off - 4, yy - hh - 4, x + off + w + 4, yy + 4),
                 RoundRect(x + off + 6, yy - hh + 4, w - 4, hh - 8, 1),
                 paint::Solid(Hex(0xF3E8D0)));
  }
}

// A brass telescope on a tripod, its tube pointing up to the right.
void Telescope(Canvas& c, float x, float y, float s) {
  const Rgba brass = Hex(0xD9A84A), dark = Hex(0x6A4A1A);
  // The three legs are one upright bar turned by -24, 0 and 24 degrees about (x, y), so they fan
  // out from the point where the tube rests.
  for (float a : {-24.f, 0.f, 24.f}) {
    Shape leg = Rotate(RoundRect(x - 4 * s, y, 8 * s, 300 * s, 3), x, y, a);
    c.FillWithin(BoxAround(x, y + 150 * s, 150 * s, 160 * s), leg, paint::Solid(Hex(0x4A3A2A)));
  }
  Shape tube = Rotate(RoundRect(x - 170 * s, y - 26 * s, 340 * s, 52 * s, 20 * s), x, y, -32);
  Box box = BoxAround(x, y, 200 * s, 140 * s);
  // The same tube, 3 pixels larger and dark, goes underneath; what the brass leaves uncovered
  // becomes the outline.
  c.FillWithin(box, Grow(tube, 3), paint::Solid(dark));
  c.FillWithin(
      box, tube,
      paint::Linear({x, y - 40 * s}, {x, y + 40 * s},
                    {{0, Lighten(brass, 0.35f)}, {0.5f, brass}, {1, Darken(brass, 0.3f)}}));
  for (float d : {-100.f, 40.f, 130.f}) {
    // 0.5585 is 32 degrees in radians, the tube's tilt, so the bands sit on its axis: d = 130 lies
    // about 110 * s to the right and 69 * s up. Changing the tilt means changing this value and
    // both angles of -32 together.
    float cx = x + d * s * std::cos(0.5585f), cy = y - d * s * std::sin(0.5585f);
    c.FillWithin(BoxAround(cx, cy, 36 * s, 36 * s),
                 Rotate(RoundRect(cx - 6 * s, cy - 30 * s, 12 * s, 60 * s, 3), cx, cy, -32),
                 paint::Solid(Darken(brass, 0.25f)));
  }
}

// The halo goes first so that the disc covers its middle. The highlight sits up and to the left,
// and the darker patch on the right is a second disc that reaches past the rim, which is why it is
// intersected with the moon.
void PaperMoon(Canvas& c, float x, float y, float r, Rgba glow) {
  Light(c, x, y, r * 3, r * 3, WithAlpha(glow, 0.35f));
  c.FillWithin(BoxAround(x, y, r + 2, r + 2), Circle(x, y, r),
               paint::Radial(x - r * 0.3f, y - r * 0.3f, r * 1.6f,
                             {{0, Hex(0xFFFBEA)}, {1, Hex(0xF5D68A)}}));
  c.FillWithin(BoxAround(x, y, r + 2, r + 2),
               Intersect(Circle(x + r * 0.45f, y - r * 0.2f, r * 0.85f), Circle(x, y, r)),
               paint::Solid(WithAlpha(Hex(0xE8B860), 0.5f)));
}

void StringOfLanterns(Canvas& c, Vec a, Vec b, float sag, int count, uint32_t seed) {
  Path wire(a);
  // The control point hangs sag below the midpoint, but a quadratic curve passes only halfway to
  // it, so a sag of 120 dips the wire by 60.
  wire.Quad({(a.x + b.x) / 2, (a.y + b.y) / 2 + sag}, b, 20);
  c.FillWithin(wire.Bounds(3), wire.Stroke(1.2f), paint::Solid(Hex(0x2A2038)));
  Random rng(seed);
  const Rgba colors[] = {Hex(0xFFD98A), Hex(0xF7A8A8), Hex(0xB8E0A8), Hex(0xC8B8F0)};
  for (int i = 1; i < count; ++i) {
    // The 20 matches the number of steps given to Quad() above and must change with it. Integer
    // division picks a point on the wire: with count = 14, i = 1 takes point 1 and i = 13 takes
    // point 18. Starting at 1 leaves the end bare, so count gives one lantern fewer than its
    // value.
    Vec p = wire.Points()[static_cast<size_t>(i * 20 / count)];
    // The remainder keeps the index inside the table even if the product should come out as 4.
    Rgba col = colors[static_cast<int>(rng.Next() * 4) % 4];
    Light(c, p.x, p.y + 14, 40, 40, WithAlpha(col, 0.45f));
    c.FillWithin(BoxAround(p.x, p.y + 14, 12, 14), Ellipse(p.x, p.y + 14, 9, 12),
                 paint::Solid(Lighten(col, 0.3f)));
  }
}

// One flat colour lets overlapping figures merge into a single mass. y is the upper limit for a
// figure's reference line, which lies up to 60 pixels lower, with the head 60 * s above it and the
// body ending 120 * s below.
void Crowd(Canvas& c, float y, uint32_t seed, Rgba color) {
  Random rng(seed);
  for (int i = 0; i < 26; ++i) {
    float x = rng.Next() * kW, s = 0.8f + rng.Next() * 0.5f, yy = y + rng.Next() * 60;
    Shape person = Union(Circle(x, yy - 60 * s, 20 * s),
                         RoundRect(x - 30 * s, yy - 40 * s, 60 * s, 160 * s, 24 * s));
    c.FillWithin(BoxAround(x, yy + 20 * s, 36 * s, 110 * s), person, paint::Solid(color));
  }
}

// Wrought-iron gate leaves with a crescent in their bars, between two stone pillars.
void IronGate(Canvas& c, float ground, float top, bool open, Rgba iron) {
  for (float px : {40.f, 600.f}) {
    FillBox(c, Rect(px, top - 60, px + 80, ground),
            paint::Vertical(top - 60, Hex(0x8A8298), ground, Hex(0x4A4458)));
    c.FillWithin(Rect(px - 12, top - 90, px + 92, top - 50),
                 RoundRect(px - 10, top - 84, 100, 28, 4), paint::Solid(Hex(0x9A92A8)));
  }
  // These are the pillars' inner faces, 40 + 80 and 600, so the leaves meet the stone. Moving a
  // pillar means moving these too.
  const float x0 = 120, x1 = 600, mid = 360;
  for (int side = 0; side < 2; ++side) {
    float a = side == 0 ? x0 : mid, b = side == 0 ? mid : x1;
    if (open) {
      // Swung inwards: the leaf narrowed in perspective towards its hinge.
      b = side == 0 ? x0 + 90 : x1;
      // An open leaf shrinks from 240 to 90 pixels and stays at its own pillar: the left one spans
      // 120 to 210, the right one 510 to 600, with a way of 300 between them.
      a = side == 0 ? x0 : x1 - 90;
    }
    Box box = Rect(a - 4, top - 80, b + 4, ground + 4);
    // Open leaves take a tighter spacing, in keeping with their narrowed width, so that they still
    // show six bars against seven on a closed leaf.
    for (float x = a + 10; x < b; x += open ? 14 : 34)
      c.FillWithin(box, RoundRect(x - 3, top, 6, ground - top, 2), paint::Solid(iron));
    for (float y : {top + 10, top + (ground - top) * 0.5f, ground - 20})
      c.FillWithin(box, RoundRect(a, y - 4, b - a, 8, 3), paint::Solid(iron));
    // The arch's control point is 70 above top and its ends 10 below, so the curve peaks 30 above
    // top, inside the box's margin of 80.
    Path arc({a, top + 10});
    arc.Quad({(a + b) / 2, top - 70}, {b, top + 10});
    c.FillWithin(box, arc.Stroke(4), paint::Solid(iron));
    // The crescent's circle is 88 wide, which suits a closed leaf of 240 but would fill nearly the
    // whole of an open one.
    if (!open) {
      float cx = (a + b) / 2, cy = top + (ground - top) * 0.3f;
      Shape moon = Subtract(Circle(cx, cy, 44), Circle(cx + 20, cy - 12, 38));
      c.FillWithin(BoxAround(cx, cy, 50, 50), Outline(moon, 3.5f), paint::Solid(iron));
    }
  }
}

}  // namespace

// Everything scales with w, the width of the mouth. x is the bell's axis and y the shoulder at the
// crown; the lip lies 0.82 * w lower. The layers build up from a dark, slightly larger outline to
// the bronze, the bands, the mouth, the crack and the hanger.
void Bell(Canvas& c, float x, float y, float w, bool cracked) {
  const Rgba bronze = Hex(0xB8803A);
  Path p({x - w * 0.16f, y});
  // The outline goes down the left side, across the lip and up the right side with mirrored
  // numbers, then closes over the crown. A change on one side needs its counterpart, or the bell
  // becomes lopsided.
  p.Quad({x - w * 0.28f, y + w * 0.1f}, {x - w * 0.3f, y + w * 0.45f});
  p.Quad({x - w * 0.34f, y + w * 0.72f}, {x - w * 0.5f, y + w * 0.82f});
  p.Line({x + w * 0.5f, y + w * 0.82f});
  p.Quad({x + w * 0.34f, y + w * 0.72f}, {x + w * 0.3f, y + w * 0.45f});
  p.Quad({x + w * 0.28f, y + w * 0.1f}, {x + w * 0.16f, y});
  p.Quad({x, y - w * 0.08f}, {x - w * 0.16f, y});
  Shape bell = p.Fill();
  Box box = BoxAround(x, y + w * 0.4f, w * 0.56f, w * 0.56f);
  c.FillWithin(box, Grow(bell, 3), paint::Solid(Hex(0x4A2A10)));
  c.FillWithin(box, bell,
               paint::Linear({x - w * 0.5f, 0}, {x + w * 0.5f, 0},
                             {{0, Darken(bronze, 0.35f)},
                              {0.35f, Lighten(bronze, 0.3f)},
                              {0.6f, bronze},
                              {1, Darken(bronze, 0.45f)}}));
  // The bands are drawn as wide as the mouth, though the bell is narrower at these heights; the
  // intersection trims them to its sides.
  for (float f : {0.62f, 0.7f})
    c.FillWithin(
        box,
        Intersect(Segment({x - w * 0.5f, y + w * f}, {x + w * 0.5f, y + w * f}, w * 0.01f), bell),
        paint::Solid(Darken(bronze, 0.4f)));
  c.FillWithin(box, Ellipse(x, y + w * 0.82f, w * 0.5f, w * 0.05f), paint::Solid(Hex(0x3A2008)));
  if (cracked) {
    Path crack({x + w * 0.08f, y + w * 0.12f});
    crack.Line({x + w * 0.04f, y + w * 0.3f});
    crack.Line({x + w * 0.12f, y + w * 0.42f});
    crack.Line({x + w * 0.06f, y + w * 0.58f});
    crack.Line({x + w * 0.14f, y + w * 0.8f});
    // The added 1 keeps the crack visible on a small bell, where w * 0.008 would be a fraction of
    // a pixel; at w = 400 the stroke is 4.2. The intersection holds it within the bronze.
    c.FillWithin(box, Intersect(crack.Stroke(w * 0.008f + 1), bell), paint::Solid(Hex(0x1A0E04)));
  }
  c.FillWithin(BoxAround(x, y - w * 0.1f, w * 0.1f, w * 0.1f),
               RoundRect(x - w * 0.05f, y - w * 0.16f, w * 0.1f, w * 0.12f, 4),
               paint::Solid(Hex(0x4A2A10)));
}

// The time of day has no effect here: the room is graded as night in any case. The parameter gives
// it the same signature as the other places.
void Archive(Canvas& c, TimeOfDay t) {
  (void)t;
  FillBox(c, {0, 0, kW, kH}, paint::Vertical(0, Hex(0x3A3444), kH, Hex(0x221E2A)));
  StoneWall(c, {0, 0, kW, 900}, Hex(0x4A4454), 5);
  // The shelves end at 250 and resume at 470, leaving the space where the arch, 280 to 440, is
  // painted next.
  Shelf(c, 0, 250, 100, 900, 81);
  Shelf(c, 470, 720, 100, 900, 82);
  // A low arch at the back with steps going down into the dark.
  c.FillWithin(Rect(270, 300, 450, 900),
               Union(RoundRect(280, 400, 160, 500, 0), Circle(360, 400, 80)),
               paint::Solid(Hex(0x0E0C14)));
  // Each step is 40 pixels higher, 6 narrower on both sides and fainter than the one before: the
  // first spans 280 to 440 at full strength, the fifth 304 to 416 at an alpha of 0.4.
  for (int i = 0; i < 5; ++i)
    FillBox(c, Rect(280 + i * 6, 840 - i * 40, 440 - i * 6, 860 - i * 40),
            paint::Solid(WithAlpha(Hex(0x3A3444), 1 - i * 0.15f)));
  FillBox(c, {0, 900, kW, kH}, paint::Vertical(900, Hex(0x3A3444), kH, Hex(0x221E2A)));
  // A table with scrolls and candles.
  Desk(c, 1040, Hex(0x5A4030));
  c.FillWithin(Rect(200, 1030, 480, 1100), Rotate(RoundRect(220, 1050, 220, 30, 14), 330, 1065, -6),
               paint::Solid(Hex(0xEAD8B0)));
  for (float x : {140.f, 560.f}) Candle(c, x, 990, 1.2f);
  // Grading comes after the solid things and before the glows, so the candlelight and motes keep
  // their own colours. The vignette is last and darkens the edges of it all.
  Grade(c, TimeOfDay::Night);
  for (float x : {140.f, 560.f}) CandleLight(c, x, 990, 1.6f);
  // Breath and dust in the cold air.
  Motes(c, 83, 50, Hex(0xE8E8FF));
  Vignette(c, 0.4f);
}

void Balcony(Canvas& c, TimeOfDay t) {
  Sky(c, {0, 0, kW, 760}, t, 201);
  // Starts at 760, where the sky ends, and its light is centred on x = 500, as is the moonlight
  // added at the end.
  Sea(c, 760, 1000, t, 500);
  // Stone balustrade in front, its pillars and the floor.
  const Rgba stone = t == TimeOfDay::Night ? Hex(0x8A84A8) : Hex(0xE6DCCB);
  FillBox(c, Rect(0, 1000, kW, kH),
          paint::Vertical(1000, Darken(stone, 0.2f), kH, Darken(stone, 0.45f)));
  FillBox(c, Rect(0, 880, kW, 910), paint::Vertical(880, Lighten(stone, 0.1f), 910, stone));
  // Posts stand 70 pixels apart and are at most 32 wide, so the sea painted earlier shows between
  // them. They fill the space from the rail's underside at 910 to the floor at 1000.
  for (float x = 20; x < kW; x += 70) {
    Shape post = Union(Ellipse(x + 20, 940, 16, 26), RoundRect(x + 10, 910, 20, 90, 6));
    c.FillWithin(
        Rect(x - 2, 906, x + 42, 1004), post,
        paint::Linear(
            {x, 0}, {x + 40, 0},
            {{0, Darken(stone, 0.1f)}, {0.4f, Lighten(stone, 0.1f)}, {1, Darken(stone, 0.3f)}}));
  }
  // Laid over the seam at 1000, it hides where the posts meet the floor.
  FillBox(c, Rect(0, 996, kW, 1010), paint::Solid(Darken(stone, 0.15f)));
  // Ivy along the left.
  Random rng(7);
  for (int i = 0; i < 40; ++i) {
    float x = rng.Next() * 140, y = 600 + rng.Next() * 400;
    // A leaf can point in any direction, so the box is square, with room for its longer radius of
    // 12.
    c.FillWithin(BoxAround(x, y, 14, 14), Rotate(Ellipse(x, y, 12, 7), x, y, rng.Next() * 180),
                 paint::Solid(Hex(0x2E4A3E)));
  }
  if (t == TimeOfDay::Night) Light(c, 500, 160, 400, 400, WithAlpha(Hex(0xE8E0FF), 0.12f));
}

void Ballroom(Canvas& c, TimeOfDay t) {
  (void)t;
  FillBox(c, {0, 0, kW, kH}, paint::Vertical(0, Hex(0x5A3A4A), kH, Hex(0x2A1A2A)));
  // Tall windows with curtains between gilded pilasters.
  for (float x : {60.f, 300.f, 540.f}) {
    // Using x as the seed gives the three windows different skies; with a shared seed they would
    // look like copies.
    Window(c, x, 220, 120, 480, TimeOfDay::Night, static_cast<uint32_t>(x), true);
    // The curtains overlap the window by 20 pixels on each side, so they are drawn after it. The 1
    // and -1 tell the left one from the right.
    Curtain(c, x - 40, 180, 60, 560, 1, Hex(0x8A2E44));
    Curtain(c, x + 100, 180, 60, 560, -1, Hex(0x8A2E44));
  }
  // A polished floor reflecting the lights.
  FillBox(c, Rect(0, 860, kW, kH), paint::Vertical(860, Hex(0x8A5A3A), kH, Hex(0x4A2E22)));
  // Boards are 90 apart at the back and 144 apart at the front. The formula x0 * 1.6 - 216 leaves
  // x = 360 unmoved, so the board starting there keeps its left edge upright and the others fan
  // out from it.
  for (int i = 0; i < 9; ++i) {
    float x0 = i * 90.f;
    FillQuad(c, {x0, 860}, {x0 + 45, 860}, {x0 * 1.6f - 216 + 70, kH}, {x0 * 1.6f - 216, kH},
             paint::Solid(WithAlpha(Hex(0xA8784A), 0.35f)));
  }
  // Dancers as soft silhouettes.
  Random rng(3);
  for (int i = 0; i < 7; ++i) {
    float x = 60 + i * 100 + rng.Range(-20, 20), y = 900 + rng.Next() * 60,
          s = 0.9f + rng.Next() * 0.3f;
    // Two heads share one skirt-like body, and as a single shape they are filled once; separate
    // translucent fills would show darker where they overlap.
    Shape pair = Union(
        Union(Circle(x - 14 * s, y - 120 * s, 16 * s), Circle(x + 14 * s, y - 116 * s, 15 * s)),
        Polygon({{x - 40 * s, y + 60 * s},
                 {x - 20 * s, y - 100 * s},
                 {x + 24 * s, y - 100 * s},
                 {x + 56 * s, y + 60 * s}}));
    c.FillWithin(BoxAround(x, y - 20 * s, 70 * s, 110 * s), pair,
                 paint::Solid(WithAlpha(Hex(0x2A1A34), 0.75f)));
  }
  // Chandeliers.
  for (float x : {180.f, 540.f}) {
    c.FillWithin(Rect(x - 2, 0, x + 2, 120), Segment({x, 0}, {x, 110}, 2),
                 paint::Solid(Hex(0xB08A4A)));
    // Nine candles span 80 pixels to each side, and the outer ones stand higher: 140 in the
    // middle, 116 at the ends. The gold ring follows, slightly translucent, so the parts behind it
    // show through faintly.
    for (int i = 0; i < 9; ++i) {
      float cx = x - 80 + i * 20, cy = 140 - std::abs(i - 4) * 6.f;
      c.FillWithin(BoxAround(cx, cy, 8, 12), Ellipse(cx, cy, 5, 9), paint::Solid(Hex(0xFFF4D0)));
    }
    c.FillWithin(BoxAround(x, 128, 100, 24), Ellipse(x, 128, 90, 16),
                 paint::Solid(WithAlpha(Hex(0xE9B955), 0.9f)));
  }
  // A second loop, so that both lights fall over everything solid, the dancers and both
  // chandeliers included.
  for (float x : {180.f, 540.f}) Light(c, x, 140, 300, 220, WithAlpha(Hex(0xFFE6B0), 0.5f));
  Motes(c, 91, 60, Hex(0xFFE8C0));
  Vignette(c, 0.3f);
}

void BellTower(Canvas& c, TimeOfDay t) {
  (void)t;
  FillBox(c, {0, 0, kW, kH}, paint::Solid(Hex(0x2A2638)));
  StoneWall(c, {0, 0, kW, kH}, Hex(0x4A4458), 17);
  // The spiral stair winding up into the dark.
  for (int i = 0; i < 12; ++i) {
    // Each step rises 80 pixels and is 10 narrower than the last, from 260 down to 150, while the
    // sine swings its left end around 140 to suggest the turn of the stair.
    float y = 1180 - i * 80.f, x0 = 140 + std::sin(i * 0.9f) * 120, w = 260 - i * 10.f;
    FillQuad(c, {x0, y}, {x0 + w, y - 20}, {x0 + w, y}, {x0, y + 24},
             paint::Vertical(y - 20, Hex(0x8A8298), y + 24, Hex(0x5A5468)));
  }
  // Solid darkness at the top thins out to nothing at 400. Painted over the stair, it swallows the
  // highest steps.
  c.FillWithin(Rect(0, 0, kW, 400), RoundRect(0, 0, kW, 400, 0),
               paint::Vertical(0, Hex(0x0A0810), 400, WithAlpha(Hex(0x0A0810), 0)));
  // The closed gate follows the stair and the darkness, so it stands in front of both.
  IronGate(c, 1240, 560, false, Hex(0x14121C));
  Light(c, 360, 200, 160, 220, WithAlpha(Hex(0xFFD98A), 0.18f));
  Vignette(c, 0.45f);
}

void BellTop(Canvas& c, TimeOfDay t) {
  const Rgba stone = t == TimeOfDay::Night ? Hex(0x5A5470) : Hex(0xB8AEA0);
  FillBox(c, {0, 0, kW, kH}, paint::Solid(Darken(stone, 0.3f)));
  // Open arches onto the sky on three sides.
  for (float x : {40.f, 280.f, 520.f})
    Arch(c, x, 240, 160, 600, t, static_cast<uint32_t>(x) + 3, stone);
  FillBox(c, Rect(0, 0, kW, 200),
          paint::Vertical(0, Darken(stone, 0.5f), 200, Darken(stone, 0.3f)));
  // The beam and the great bell hanging crooked.
  FillBox(c, Rect(0, 150, kW, 200), paint::Vertical(150, Hex(0x6A4A2E), 200, Hex(0x4A321E)));
  // The bell gets a canvas of its own so that it can be tilted as a finished picture. At w = 400
  // and y = 40 its mouth ends at 388, inside the 420.
  Canvas bell(420, 420);
  Bell(bell, 210, 40, 400, true);
  // A second canvas is needed because the loop reads and writes at different places; turning the
  // bell in place would pick up pixels already replaced.
  Canvas tilted(420, 420);
  for (int y = 0; y < 420; ++y)
    for (int x = 0; x < 420; ++x) {
      // A few degrees of tilt about the crown.
      float a = 0.07f, dx = x - 210.f, dy = y - 20.f;
      // Works backwards, asking for each target pixel where it came from, so no holes appear. For
      // (210, 388) the source is about (235.7, 387.1), which means that the mouth swings to the
      // left. Corners look beyond the picture, (419, 419) at an x of about 446, so Get() has to
      // accept such positions.
      float sx = 210 + dx * std::cos(a) + dy * std::sin(a),
            sy = 20 - dx * std::sin(a) + dy * std::cos(a);
      tilted.Set(x, y, bell.Get(static_cast<int>(sx), static_cast<int>(sy)));
    }
  // The pivot at (210, 20) lands at (380, 210), just below the beam that ends at 200.
  c.Draw(tilted, 170, 190);
  FillBox(c, Rect(0, 980, kW, kH),
          paint::Vertical(980, Darken(stone, 0.1f), kH, Darken(stone, 0.4f)));
  for (float x = 0; x < kW; x += 120)
    c.FillWithin(Rect(x - 2, 980, x + 2, kH),
                 Segment({x, 980}, {x * 1.3f - 108, static_cast<float>(kH)}, 1),
                 paint::Solid(WithAlpha(Darken(stone, 0.5f), 0.5f)));
  if (t == TimeOfDay::Night) Light(c, 360, 500, 300, 300, WithAlpha(Hex(0xD8D0FF), 0.12f));
  Vignette(c, 0.3f);
}

void Cliff(Canvas& c, TimeOfDay t) {
  Sky(c, {0, 0, kW, 700}, t, 301);
  // The water runs on to 1000, well below the cliff's edge at about 740 to 820, so the curved
  // outline leaves no gap when it is painted over it.
  Sea(c, 700, 1000, t, 260);
  const bool night = t == TimeOfDay::Night;
  // The cliff edge, the path and the weathered bench by the gate.
  Path cliff({0, 760});
  cliff.Quad({200, 740}, {420, 800});
  cliff.Quad({600, 840}, {720, 820});
  cliff.Line({720, 1280});
  // The path stops at the lower left corner, and Fill() is left to close the side back up to (0,
  // 760).
  cliff.Line({0, 1280});
  c.FillWithin({0, 700, kW, kH}, cliff.Fill(),
               paint::Vertical(760, night ? Hex(0x3A4A48) : Hex(0x8AA878), kH,
                               night ? Hex(0x222A2A) : Hex(0x5A7A50)));
  FillQuad(c, {300, 820}, {380, 820}, {620, 1280}, {140, 1280},
           paint::Vertical(820, night ? Hex(0x5A5670) : Hex(0xC8B898), kH,
                           night ? Hex(0x4A4660) : Hex(0xA8987A)));
  const Rgba stone = night ? Hex(0x7A7490) : Hex(0xB8B0A0);
  FillBox(c, Rect(470, 980, 680, 1010), paint::Solid(stone));
  for (float x : {490.f, 640.f})
    FillBox(c, Rect(x, 1010, x + 24, 1070), paint::Solid(Darken(stone, 0.2f)));
  // The pillar follows the bench and hides part of its right end, which sets the bench behind it.
  // The bars next to it stop short of its face at 610.
  FillBox(c, Rect(610, 640, 680, 1000), paint::Vertical(640, stone, 1000, Darken(stone, 0.3f)));
  for (float x = 520; x < 610; x += 18)
    FillBox(c, Rect(x, 700, x + 6, 990), paint::Solid(Hex(0x1E1A26)));
  Fog(c, 820, 160, 0.35f, 303);
  Fog(c, 1100, 220, 0.25f, 304);
}

void StoneCorridor(Canvas& c, TimeOfDay t) {
  const Rgba stone = Hex(0x6A6478);
  FillBox(c, {0, 0, kW, kH}, paint::Solid(stone));
  // One-point perspective: arched windows on the left wall, lamps on the right.
  const Vec vp{400, 560};
  // The walls, ceiling and floor share the far corners (340, 470), (460, 470), (460, 660) and
  // (340, 660) with the end wall filled below. Moving one corner means moving it in all of them,
  // or gaps open. Walls darken towards the far end.
  FillQuad(c, {0, 0}, {340, 470}, {340, 660}, {0, 1180},
           paint::Linear({0, 0}, {340, 0}, {{0, Hex(0x7A7488)}, {1, Hex(0x5A5468)}}));
  FillQuad(c, {kW, 0}, {460, 470}, {460, 660}, {kW, 1180},
           paint::Linear({kW, 0}, {460, 0}, {{0, Hex(0x7A7488)}, {1, Hex(0x5A5468)}}));
  FillQuad(c, {0, 0}, {kW, 0}, {460, 470}, {340, 470},
           paint::Vertical(0, Hex(0x4A4458), 470, Hex(0x5A5468)));
  FillQuad(c, {0, 1180}, {340, 660}, {460, 660}, {kW, 1180},
           paint::Vertical(660, Hex(0x5A5468), 1180, Hex(0x7A7488)));
  FillBox(c, Rect(0, 1180, kW, kH), paint::Solid(Hex(0x7A7488)));
  FillQuad(c, {180, kH}, {380, 660}, {420, 660}, {600, kH},
           paint::Vertical(660, Hex(0x3A2E48), kH, Hex(0x5A3A5E)));
  FillBox(c, Rect(340, 470, 460, 660), paint::Solid(Hex(0x2A2438)));
  for (int i = 0; i < 3; ++i) {
    // Each window further off is smaller and closer to the end wall: x is 40, 140 and 220, with
    // widths of 120, 84 and 48. The term i * i * 10 shortens the steps with distance.
    float s = 1 - i * 0.3f, x = 40 + i * 110.f - i * i * 10, top = 160 + i * 110.f,
          bottom = 1000 - i * 120.f;
    float w = 120 * s;
    Shape arch = Union(RoundRect(x, top + w / 2, w, bottom - top - w / 2, 0),
                       Ellipse(x + w / 2, top + w / 2, w / 2, w / 2));
    c.FillWithin(Rect(x - 10, top - 10, x + w + 10, bottom + 10), Grow(arch, 8),
                 paint::Solid(Hex(0x8A8298)));
    c.FillWithin(Rect(x - 10, top - 10, x + w + 10, bottom + 10), arch,
                 paint::Vertical(top, Hex(0x141838), bottom, Hex(0x2A2A5A)));
    Random rng(static_cast<uint32_t>(i + 40));
    for (int k = 0; k < 14; ++k) {
      float sx = x + rng.Next() * w, sy = top + rng.Next() * (bottom - top) * 0.7f;
      c.FillWithin(BoxAround(sx, sy, 3, 3), Circle(sx, sy, 1.3f), paint::Solid(Hex(0xFFF8F0)));
    }
    c.FillWithin(Rect(x - 10, top - 10, x + w + 10, bottom + 10),
                 Segment({x + w / 2, top + 10}, {x + w / 2, bottom}, 2.5f),
                 paint::Solid(Hex(0x8A8298)));
    // The moonbeam leaves the window's right edge and falls forward to the floor, its reach scaled
    // by s like the window itself.
    Beam(c, {x + w, top + 100}, {x + w, bottom - 40}, {x + w + 200 * s, bottom + 160 * s},
         {x + w + 160 * s, top + 260 * s}, WithAlpha(Hex(0xB8C8FF), 0.1f));
  }
  for (int i = 0; i < 3; ++i) {
    float s = 1 - i * 0.3f, x = kW - 80 - i * 110.f + i * i * 10, y = 380 + i * 70.f;
    c.FillWithin(BoxAround(x, y, 20 * s, 30 * s),
                 RoundRect(x - 10 * s, y - 20 * s, 20 * s, 36 * s, 4), paint::Solid(Hex(0xFFE2A8)));
  }
  (void)vp;
  // The corridor is never graded as day: day becomes evening, and the other times are passed on as
  // they are.
  Grade(c, t == TimeOfDay::Day ? TimeOfDay::Evening : t);
  for (int i = 0; i < 3; ++i) {
    // Repeats the lamp positions of the loop above, 640, 540 and 460 in x, because the light must
    // come after grading and the lamps before it. Both formulas have to change together.
    float s = 1 - i * 0.3f, x = kW - 80 - i * 110.f + i * i * 10, y = 380 + i * 70.f;
    Light(c, x, y, 220 * s, 260 * s, WithAlpha(Hex(0xFFD98A), 0.5f));
  }
  Vignette(c, 0.3f);
}

void CouncilRoom(Canvas& c, TimeOfDay t) {
  FillBox(c, {0, 0, kW, kH}, paint::Vertical(0, Hex(0x4A3A34), kH, Hex(0x2E2220)));
  // Wood panelling, a tall window, shelves of ledgers, a portrait.
  for (float x = 0; x < kW; x += 120)
    FillBox(c, Rect(x + 8, 560, x + 112, 940),
            paint::Vertical(560, Hex(0x6A4A3A), 940, Hex(0x4A3028)));
  // Day shows a day sky, while evening and night both show night. Grading below splits the same
  // way, with day graded as evening.
  Window(c, 250, 140, 220, 380, t == TimeOfDay::Day ? t : TimeOfDay::Night, 55, true);
  Shelf(c, 20, 200, 120, 540, 56);
  Shelf(c, 520, 700, 120, 540, 57);
  FillBox(c, Rect(0, 940, kW, kH), paint::Vertical(940, Hex(0x5A2E2E), kH, Hex(0x3A1E20)));
  Desk(c, 1000, Hex(0x6A4430));
  Ledgers(c, 80, 1040, 5, 58);
  Ledgers(c, 520, 1040, 3, 59);
  // The green banker's lamp.
  c.FillWithin(Rect(330, 900, 430, 1040), RoundRect(374, 950, 12, 80, 3),
               paint::Solid(Hex(0xC9A05A)));
  c.FillWithin(Rect(330, 900, 430, 1040), RoundRect(344, 1024, 72, 14, 6),
               paint::Solid(Hex(0xC9A05A)));
  // Intersecting the ellipse with a rectangle that ends at 960, the ellipse's own centre line,
  // keeps its upper half: a dome with a flat rim.
  c.FillWithin(Rect(300, 880, 460, 970),
               Intersect(Ellipse(380, 960, 80, 56), RoundRect(290, 890, 180, 70, 0)),
               paint::Vertical(900, Hex(0x4AA06A), 960, Hex(0x1E5A3A)));
  Grade(c, t == TimeOfDay::Day ? TimeOfDay::Evening : TimeOfDay::Night);
  // A wide warm pool falls on the desk below the shade, and a small green one stays close to the
  // rim. Both follow grading, so they keep their colour.
  Light(c, 380, 1000, 300, 160, WithAlpha(Hex(0xFFE2A0), 0.5f));
  Light(c, 380, 970, 120, 50, WithAlpha(Hex(0xB8FFC8), 0.25f));
  Vignette(c, 0.35f);
}

void Dawn(Canvas& c, TimeOfDay t) {
  (void)t;
  art::VerticalGradient(
      c, {{0, Hex(0x6A8AD0)}, {0.35f, Hex(0xF0B8B0)}, {0.6f, Hex(0xFFD890)}, {1, Hex(0xFFE8B8)}});
  const float sx = 380, sy = 720;
  Light(c, sx, sy, 600, 420, WithAlpha(Hex(0xFFF2C8), 0.6f));
  // The disc reaches down to about 790 while the sea starts at 760, so the water painted next cuts
  // off its lowest part and the sun seems to be rising.
  c.FillWithin(BoxAround(sx, sy, 80, 80), Circle(sx, sy, 70), paint::Solid(Hex(0xFFF6D8)), 3);
  // Passing the sun's x puts the path of glints right below it.
  Sea(c, 760, 1000, TimeOfDay::Evening, sx);
  Fog(c, 780, 140, 0.45f, 401);
  Fog(c, 900, 160, 0.35f, 402);
  // The parapet of the tower in the foreground.
  const Rgba stone = Hex(0x8A6A6A);
  FillBox(c, Rect(0, 1000, kW, kH), paint::Vertical(1000, Hex(0xB8907A), kH, Hex(0x6A4A4A)));
  // Blocks of 100 leave gaps of 80. They reach 10 pixels into the parapet that starts at 1000, so
  // no seam shows between them.
  for (float x = 0; x < kW; x += 180)
    FillBox(c, Rect(x, 930, x + 100, 1010),
            paint::Vertical(930, Lighten(stone, 0.2f), 1010, stone));
  Motes(c, 403, 30, Hex(0xFFF8E0));
}

void FencingHall(Canvas& c, TimeOfDay t) {
  (void)t;
  FillBox(c, {0, 0, kW, kH}, paint::Vertical(0, Hex(0x30284E), kH, Hex(0x1E1834)));
  const float cx = 360, cy = 320, r = 170;
  c.FillWithin(BoxAround(cx, cy, r + 30, r + 30), Circle(cx, cy, r + 20),
               paint::Solid(Hex(0x5A5080)));
  const Rgba glass[] = {Hex(0x8AB8F0), Hex(0xB08AE0), Hex(0xE88AA8), Hex(0x8AD0C8)};
  // Sixteen panes of 22.5 degrees each; the four glass colours repeat four times around the
  // window.
  for (int i = 0; i < 16; ++i) {
    double a0 = 2 * std::numbers::pi * i / 16, a1 = 2 * std::numbers::pi * (i + 1) / 16;
    std::vector<Vec> pts = {{cx, cy}};
    // Five points, both ends included, trace the pane's curved edge in steps of about 5.6 degrees.
    // The last one falls on the next pane's first, so neighbours share an edge.
    for (int k = 0; k <= 4; ++k) {
      double a = a0 + (a1 - a0) * k / 4;
      pts.push_back(
          {cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a))});
    }
    // Shrinking each pane by 2.5 pixels leaves lines about 5 wide between them, where the frame
    // disc beneath shows through.
    c.FillWithin(BoxAround(cx, cy, r, r), Grow(Polygon(pts), -2.5f),
                 paint::Radial(cx, cy, r, {{0, Hex(0xF4F0FF)}, {1, glass[i % 4]}}));
  }
  for (int i = 0; i < 4; ++i) {
    float x = 280 + i * 50.f;
    Beam(c, {x, 380}, {x + 30, 380}, {x + 120, 1150}, {x + 20, 1150}, WithAlpha(glass[i], 0.16f));
  }
  // Pews pushed back against the walls.
  for (float side : {-1.f, 1.f})
    for (int i = 0; i < 4; ++i) {
      float y = 700 + i * 110.f, x = side < 0 ? 0 : kW - 120;
      FillBox(c, Rect(x, y, x + 120, y + 70),
              paint::Vertical(y, Hex(0x6A4A3A), y + 70, Hex(0x4A3028)));
    }
  // The floor with a fencing piste marked on it.
  FillBox(c, Rect(0, 900, kW, kH), paint::Vertical(900, Hex(0x4A4060), kH, Hex(0x3A3050)));
  FillQuad(c, {300, 900}, {420, 900}, {600, kH}, {120, kH},
           paint::Solid(WithAlpha(Hex(0xD8D8E8), 0.25f)));
  for (float f : {0.3f, 0.6f}) {
    // The nearer line is longer to match the perspective: at f = 0.3 it lies at y = 1014 with a
    // half length of about 132, at 0.6 at 1128 with about 204.
    float y = 900 + (kH - 900) * f, half = 60 + (y - 900) * 0.63f;
    c.FillWithin(Rect(360 - half, y - 2, 360 + half, y + 2),
                 Segment({360 - half, y}, {360 + half, y}, 1.4f), paint::Solid(Hex(0xF4F0FF)));
  }
  Light(c, cx, cy, 340, 340, WithAlpha(Hex(0xD8D0FF), 0.2f));
  Motes(c, 501, 40, Hex(0xE0E8FF));
  Vignette(c, 0.35f);
}

void Festival(Canvas& c, TimeOfDay t) {
  (void)t;
  Sky(c, {0, 0, kW, 900}, TimeOfDay::Night, 601);
  AcademySilhouette(c, 880, Hex(0x3A2E5A), Hex(0x241C3E), Hex(0xFFD98A), 602);
  FillBox(c, Rect(0, 860, kW, kH), paint::Vertical(860, Hex(0x4A3E5E), kH, Hex(0x2E2640)));
  // The wires start and end 20 pixels outside the picture, so their ends are not seen. Each hangs
  // lower than the one before, and its own seed varies the colours.
  for (int i = 0; i < 3; ++i)
    StringOfLanterns(c, {-20, 300.f + i * 140}, {740, 260.f + i * 150}, 120, 14, 603 + i);
  PaperMoon(c, 160, 560, 44, Hex(0xFFE8A8));
  PaperMoon(c, 560, 500, 56, Hex(0xFFE8A8));
  PaperMoon(c, 380, 700, 36, Hex(0xFFE8A8));
  // The farther crowd is lighter and goes first; the darker one, 120 pixels lower, then covers its
  // lower part and stands in front.
  Crowd(c, 1080, 604, Hex(0x241C34));
  Crowd(c, 1200, 605, Hex(0x181226));
  Motes(c, 606, 60, Hex(0xFFE8A8));
}

void Gate(Canvas& c, TimeOfDay t) {
  Sky(c, {0, 0, kW, 900}, t, 701, false);
  const bool night = t == TimeOfDay::Night;
  // Only night has the moon. At other times a warm light low behind the academy takes its place,
  // and in both cases the silhouette is painted afterwards so that it stands in front.
  if (night) {
    // An enormous moon above the towers.
    Light(c, 400, 300, 520, 520, WithAlpha(Hex(0xEADCF2), 0.3f));
    c.FillWithin(BoxAround(400, 300, 182, 182), Circle(400, 300, 180),
                 paint::Radial(340, 250, 340,
                               {{0, Hex(0xFFFCF2)}, {0.6f, Hex(0xF1E8D6)}, {1, Hex(0xD9CCBA)}}));
  } else {
    Light(c, 400, 700, 520, 320, WithAlpha(Hex(0xFFE8B0), 0.5f));
  }
  AcademySilhouette(c, 760, night ? Hex(0x2A2448) : Hex(0x8A7A9A),
                    night ? Hex(0x1A1630) : Hex(0x5A4A6A), night ? Hex(0xFFD98A) : Hex(0xE8E0F0),
                    702);
  FillBox(c, Rect(0, 740, kW, kH),
          paint::Vertical(740, night ? Hex(0x3A3650) : Hex(0xB8A8A0), kH,
                          night ? Hex(0x1E1A2A) : Hex(0x7A6A68)));
  // One bank of fog lies behind the gate and another, after it, in front of its foot, which gives
  // the scene its depth.
  Fog(c, 760, 140, night ? 0.4f : 0.5f, 703);
  // The gate stands open by day and evening and is shut at night.
  IronGate(c, 1220, 640, !night, Hex(0x14121C));
  FillQuad(c, {300, 1220}, {420, 1220}, {560, kH}, {160, kH},
           paint::Solid(night ? Hex(0x4A4660) : Hex(0xC8B8A0)));
  Fog(c, 1180, 200, 0.35f, 704);
}

void HeadOffice(Canvas& c, TimeOfDay t) {
  (void)t;
  FillBox(c, {0, 0, kW, kH}, paint::Vertical(0, Hex(0x4A3A4E), kH, Hex(0x2A2030)));
  Window(c, 230, 100, 260, 620, TimeOfDay::Night, 801, true);
  // The curtains reach 30 pixels over each side of the window, which spans 230 to 490, so they
  // have to follow it.
  Curtain(c, 170, 70, 90, 700, 1, Hex(0x6A3A6E));
  Curtain(c, 460, 70, 90, 700, -1, Hex(0x6A3A6E));
  Shelf(c, 0, 160, 120, 900, 802);
  Shelf(c, 560, 720, 120, 900, 803);
  FillBox(c, Rect(0, 900, kW, kH), paint::Vertical(900, Hex(0x4A2E3A), kH, Hex(0x2E1A24)));
  Desk(c, 980, Hex(0x5A3A2A));
  Ledgers(c, 60, 1020, 4, 804);
  // Ink, quill and the cold teapot.
  c.FillWithin(Rect(300, 960, 360, 1030), RoundRect(306, 990, 44, 36, 8),
               paint::Solid(Hex(0x1A1A2A)));
  // Starts at y = 994, just below the ink pot's rim at 990, and is drawn after it, so the quill
  // appears to stand in the ink.
  c.FillWithin(Rect(300, 900, 380, 1000), Segment({326, 994}, {364, 910}, 2.5f),
               paint::Solid(Hex(0xF4F0FF)));
  // Body, lid and spout are joined into one shape so that a single gradient runs across all three
  // without seams.
  Shape pot = Union(Ellipse(520, 1000, 56, 40),
                    Union(RoundRect(508, 950, 24, 14, 4),
                          Polygon({{566, 990}, {604, 960}, {608, 970}, {570, 1006}})));
  c.FillWithin(Rect(450, 940, 620, 1050), pot,
               paint::Vertical(960, Hex(0xF4F0F8), 1040, Hex(0xC8C0D8)));
  c.FillWithin(Rect(450, 940, 620, 1050), Outline(Ellipse(520, 1000, 56, 40), 1.5f),
               paint::Solid(Hex(0x7A6A9A)));
  Grade(c, TimeOfDay::Night);
  Light(c, 360, 300, 300, 400, WithAlpha(Hex(0xE0E0FF), 0.18f));
  Vignette(c, 0.3f);
}

void Memory(Canvas& c, TimeOfDay t) {
  (void)t;
  art::VerticalGradient(c, {{0, Hex(0xF2E2C8)}, {0.5f, Hex(0xE6CFA8)}, {1, Hex(0xC8A47A)}});
  // Pale patches with radii from 60 to 220 overlap to form the haze. Circle and glow share the
  // same radius, so the light ends at the circle's edge.
  Random rng(901);
  for (int i = 0; i < 24; ++i) {
    float x = rng.Next() * kW, y = rng.Next() * kH, r = 60 + rng.Next() * 160;
    c.FillWithin(BoxAround(x, y, r, r), Circle(x, y, r),
                 paint::Glow(x, y, r, r, WithAlpha(Hex(0xFFF6E4), 0.35f)));
  }
  // A faint window frame remembered in the haze.
  c.FillWithin(Rect(200, 200, 520, 760),
               Outline(Union(RoundRect(230, 360, 260, 380, 0), Circle(360, 360, 130)), 6),
               paint::Solid(WithAlpha(Hex(0x8A6A4A), 0.15f)), 6);
  Motes(c, 902, 80, Hex(0xFFF8EA));
  Vignette(c, 0.35f);
}

void Observatory(Canvas& c, TimeOfDay t) {
  (void)t;
  FillBox(c, {0, 0, kW, kH}, paint::Vertical(0, Hex(0x2A2E4A), kH, Hex(0x1A1C30)));
  // The dome's ribs and the open slit full of stars.
  Shape slit = Polygon({{250, 0}, {470, 0}, {430, 760}, {290, 760}});
  // The sky is painted on its own canvas, stars included, and copied through the slit afterwards;
  // this way no star has to be clipped by itself.
  Canvas sky(kW, 780);
  Sky(sky, {0, 0, kW, 780}, TimeOfDay::Night, 1001, false);
  Random rng(1002);
  for (int i = 0; i < 240; ++i) {
    // The cube keeps most stars tiny: a draw of 0.5 gives a radius of 0.8, while the largest
    // approach 2.2.
    float x = rng.Next() * kW, y = rng.Next() * 780, r = 0.6f + 1.6f * std::pow(rng.Next(), 3.f);
    sky.FillWithin(BoxAround(x, y, r + 2, r + 2), Circle(x, y, r),
                   paint::Solid(WithAlpha(Hex(0xFFFFFF), 0.5f + 0.5f * rng.Next())));
  }
  for (int y = 0; y < 780; ++y)
    for (int x = 230; x < 490; ++x) {
      // slit() returns a distance that is negative inside. At the pixel's centre, -0.5 or less
      // gives full cover, 0 gives half and 0.5 or more none, so the edge is one pixel soft. The
      // loop's limits, 230 to 490 and 780, must enclose the slit if it is moved.
      float cov = Clamp01(0.5f - slit(x + 0.5f, y + 0.5f));
      if (cov > 0) c.Blend(x, y, sky.Get(x, y), cov);
    }
  for (int i = -4; i <= 4; ++i) {
    // The middle rib would run straight down the open slit.
    if (i == 0) continue;
    Path rib({360.f + i * 80, 0});
    rib.Quad({360.f + i * 120, 400}, {360.f + i * 130, 800});
    c.FillWithin(rib.Bounds(6), rib.Stroke(4), paint::Solid(Hex(0x3E4266)));
  }
  FillBox(c, Rect(0, 800, kW, kH), paint::Vertical(800, Hex(0x3A3450), kH, Hex(0x241E34)));
  Telescope(c, 400, 760, 1.2f);
  // Cables across the floor and a bucket catching the drip.
  Path cable({0, 1100});
  cable.Cubic({200, 1000}, {300, 1200}, {520, 1060});
  c.FillWithin(cable.Bounds(6), cable.Stroke(3), paint::Solid(Hex(0x141420)));
  c.FillWithin(Rect(560, 1040, 680, 1160),
               Polygon({{574, 1060}, {666, 1060}, {656, 1150}, {584, 1150}}),
               paint::Vertical(1060, Hex(0x9AA0B0), 1150, Hex(0x5A6070)));
  // The ellipse spans 574 to 666, the same as the top edge of the bucket, and closes it as a dark
  // mouth.
  c.FillWithin(Rect(560, 1040, 680, 1080), Ellipse(620, 1060, 46, 10), paint::Solid(Hex(0x3A4050)));
  Light(c, 360, 380, 200, 400, WithAlpha(Hex(0xC8D0FF), 0.16f));
  Vignette(c, 0.35f);
}

void Roofs(Canvas& c, TimeOfDay t) {
  Sky(c, {0, 0, kW, 760}, t, 1101);
  // The coast far below: the sea and the lights of the city along it.
  Sea(c, 700, 900, t, 520);
  Random rng(1102);
  for (int i = 0; i < 120; ++i) {
    float x = rng.Next() * kW, y = 690 + rng.Next() * 30;
    c.FillWithin(BoxAround(x, y, 4, 4), Circle(x, y, 1.2f + rng.Next()),
                 paint::Solid(Hex(0xFFD98A)));
  }
  const bool night = t == TimeOfDay::Night;
  const Rgba slate = night ? Hex(0x2E2A44) : Hex(0x6A6A8A);
  // A dark base below the roofs, so that where the two slopes leave a space between them neither
  // sea nor sky shows through.
  FillBox(c, Rect(0, 880, kW, kH), paint::Solid(Darken(slate, 0.4f)));
  // Slate roofs with their ridges and chimneys in the foreground.
  FillQuad(c, {-40, 1280}, {-40, 900}, {380, 760}, {520, 1280},
           paint::Vertical(760, Lighten(slate, 0.1f), kH, Darken(slate, 0.3f)));
  FillQuad(c, {300, 1280}, {560, 820}, {760, 880}, {760, 1280},
           paint::Vertical(820, slate, kH, Darken(slate, 0.35f)));
  for (int i = 0; i < 10; ++i) {
    float y = 900 + i * 40.f;
    c.FillWithin(Rect(-40, y - 60, 520, y + 60),
                 Segment({-40, y + 40}, {420, y - 80 + i * 10}, 0.9f),
                 paint::Solid(WithAlpha(Darken(slate, 0.4f), 0.5f)));
  }
  for (float x : {140.f, 620.f}) {
    FillBox(c, Rect(x, 700, x + 60, 900),
            paint::Vertical(700, night ? Hex(0x5A3A3A) : Hex(0xA8685A), 900,
                            night ? Hex(0x3A2424) : Hex(0x7A4A40)));
    // The cap is 6 pixels wider than the stack on both sides and covers its top edge, so it comes
    // second.
    FillBox(c, Rect(x - 6, 690, x + 66, 710), paint::Solid(night ? Hex(0x4A3030) : Hex(0x8A5A4E)));
  }
  if (night) Motes(c, 1103, 20, Hex(0xFFF4D8));
}

}  // namespace gen::bg
