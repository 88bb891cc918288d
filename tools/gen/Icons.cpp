// Icons, particles and glyphs of the "Common" atlas. Currency and reward icons are drawn in
// colour with a soft contact shadow; particles and glyphs are white so that templates tint
// them (a plum tick on a cream panel, a cream one on the accent button).
#include <cmath>
#include <numbers>

#include "Generators.h"
#include "Palette.h"

namespace gen {

namespace {

using namespace shape;
namespace pal = palette;

// A soft oval shadow under an icon, as if it floated just above the surface.
void ContactShadow(Canvas& c, float cx, float y, float rx) {
  // The height follows from the width, so a caller sets one radius: the ruby's 17 gives an oval
  // about 3.7 units high on either side of y.
  c.Fill(Ellipse(cx, y, rx, rx * 0.22f), WithAlpha(pal::Ink(), 0.28f), 3.f);
}

// Fills stack in call order: a dark, slightly grown silhouette that remains as the rim, a flat
// base, six facets, then edges and highlights. Moving a step up hides it under the later ones.
Sprite Ruby() {
  Sprite s{"icon_ruby", Canvas(64, 64), {}};
  Canvas& c = s.picture;
  ContactShadow(c, 32, 57, 17);
  const Vec l{8, 24}, tl{20, 10}, tr{44, 10}, r{56, 24}, tip{32, 56};
  const Vec il{25, 24}, ir{39, 24};  // table corners on the girdle
  // Besides being filled, this silhouette serves as the mask for the edge lines further down.
  Shape gem = Polygon({l, tl, tr, r, tip});
  c.Fill(Grow(gem, 1.2f), Hex(0x7E1234));
  c.Fill(gem, Hex(0xD62E58));
  auto facet = [&](std::vector<Vec> pts, Rgba top, Rgba bottom) {
    // The extremes start reversed so that the first point replaces both. The gradient then spans
    // the facet's own height, 10 to 24 for the table.
    float y0 = 1e9f, y1 = -1e9f;
    for (Vec p : pts) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    // The points are moved away here, so the loop that measures them has to come first. Growing by
    // 0.25 makes neighbouring facets overlap, which keeps the base colour from showing through as
    // a seam.
    c.Fill(Grow(Polygon(std::move(pts)), 0.25f), paint::Vertical(y0, top, y1, bottom));
  };
  facet({tl, tr, ir, il}, Hex(0xFF8FA6), Hex(0xF5567A));  // table
  facet({l, tl, il}, Hex(0xF45C80), Hex(0xE53F68));
  facet({tr, r, ir}, Hex(0xC9264F), Hex(0xB81E46));
  facet({l, il, tip}, Hex(0xE23A63), Hex(0xB3183F));
  facet({il, ir, tip}, Hex(0xF06383), Hex(0xC72450));
  facet({ir, r, tip}, Hex(0xA81640), Hex(0x8C0F36));
  // Fine light edges between the facets.
  const Rgba edge = WithAlpha(Hex(0xFFC2CF), 0.55f);
  // The line starts and ends on the gem's outline, so without the mask its width would stick out
  // at both sides.
  c.Fill(Polyline({l, il, ir, r}, 0.45f), edge, 0, &gem);
  c.Fill(Polyline({tl, il, tip, ir, tr}, 0.4f), WithAlpha(edge, 0.35f), 0, &gem);
  c.Fill(Segment({23, 13}, {17, 21}, 1.3f), WithAlpha(pal::White(), 0.75f));
  c.Fill(Glint(41, 15, 6.5f), pal::White());
  return s;
}

Sprite Ticket() {
  Sprite s{"icon_ticket", Canvas(64, 64), {}};
  Canvas& c = s.picture;
  ContactShadow(c, 32, 55, 22);
  Shape body = RoundRect(6, 17, 52, 30, 5);
  // The circles are centred on the body's left and right edges (6 and 6 + 52 = 58), so only half
  // of each bites in and leaves a round notch.
  for (float side : {6.f, 58.f}) body = Subtract(body, Circle(side, 32, 5.5f));
  // Turned after the notches are cut, so they tilt with it. Every later piece is laid out upright
  // and turned by the same -12 about (32, 32); a different pivot or angle would shift it off the
  // ticket.
  body = Rotate(body, 32, 32, -12);
  c.Fill(Grow(body, 1.2f), pal::AccentDeep());
  c.Fill(body, paint::Vertical(14, pal::AccentTop(), 50, pal::AccentBottom()));
  // Deliberately taller than the ticket: the intersection below trims it to the body. Its left
  // edge, x = 40, is also the line of the perforation.
  Shape stub = Rotate(RoundRect(40, 0, 24, 64, 0), 32, 32, -12);
  c.Fill(Intersect(body, stub), WithAlpha(pal::AccentDeep(), 0.22f));
  // Perforation between the ticket and its stub.
  for (int i = 0; i < 5; ++i)
    c.Fill(Rotate(Circle(40, 20.5f + i * 5.75f, 1.3f), 32, 32, -12), WithAlpha(pal::Cream(), 0.9f));
  Shape inner = Rotate(RoundRect(10, 21, 28, 22, 3), 32, 32, -12);
  c.Fill(Outline(inner, 0.5f), WithAlpha(pal::Cream(), 0.7f));
  c.Fill(Rotate(Grow(Star(24, 32.5f, 7.5f, 3.4f, 5), 0.8f), 32, 32, -12), pal::Cream());
  // Covers the upper 12 of the body's 30 units. Intersecting with the body keeps the shine out of
  // the rounded corners and the notches.
  Shape gloss = Intersect(body, Rotate(RoundRect(6, 17, 52, 12, 0), 32, 32, -12));
  c.Fill(gloss, WithAlpha(pal::White(), 0.18f));
  return s;
}

Sprite Hint() {
  Sprite s{"icon_hint", Canvas(64, 64), {}};
  Canvas& c = s.picture;
  // Rays around the glowing bulb.
  for (int i = 0; i < 7; ++i) {
    // Seven rays 36 degrees apart, from -198 through -90 (straight up, as y grows downwards) to
    // 18, which leaves the underside free for the screw base.
    double a = std::numbers::pi * (-0.5 + (i - 3) * 0.2);
    float ca = static_cast<float>(std::cos(a)), sa = static_cast<float>(std::sin(a));
    c.Fill(Segment({32 + ca * 22, 25 + sa * 22}, {32 + ca * 27, 25 + sa * 27}, 1.4f),
           WithAlpha(pal::Gold(), 0.9f));
  }
  // The glow reaches zero alpha exactly at the circle's radius, so no rim shows, and the rays
  // start just outside it at 22.
  c.Fill(Circle(32, 25, 21), paint::Radial(32, 25, 21,
                                           {{0, WithAlpha(pal::GoldLight(), 0.6f)},
                                            {1, WithAlpha(pal::GoldLight(), 0)}}));
  // Glass and neck are merged before filling, so the dark outline runs around the whole bulb and
  // not across the joins.
  Shape bulb = Union(Circle(32, 25, 14), Polygon({{22, 32}, {42, 32}, {38, 44}, {26, 44}}));
  bulb = Union(bulb, RoundRect(26, 38, 12, 7, 2));
  c.Fill(Grow(bulb, 1.2f), pal::GoldDeep());
  c.Fill(bulb, paint::Radial(28, 20, 22,
                             {{0, Hex(0xFFF6D2)}, {0.5f, pal::GoldLight()}, {1, pal::Gold()}}));
  // Filament.
  c.Fill(Polyline({{28.5f, 38}, {28.5f, 31}, {30, 28.5f}, {34, 28.5f}, {35.5f, 31}, {35.5f, 38}},
                  0.8f),
         WithAlpha(pal::GoldDeep(), 0.85f));
  c.Fill(Segment({24, 20}, {27, 15}, 1.6f), WithAlpha(pal::White(), 0.85f));
  // Screw base.
  Shape base = RoundRect(25, 44, 14, 11, 3);
  // Painted after the bulb because it starts at y = 44 and covers the neck's lower end, which
  // reaches 45.
  c.Fill(Grow(base, 1), pal::GreyDeep());
  c.Fill(base, paint::Vertical(44, pal::GreyTop(), 55, pal::GreyBottom()));
  for (float y : {47.5f, 51.f})
    c.Fill(Segment({26, y}, {38, y}, 0.6f), WithAlpha(pal::GreyDeep(), 0.9f));
  c.Fill(RoundRect(29, 55, 6, 4, 2), pal::GreyDeep());
  return s;
}

Sprite StarIcon() {
  Sprite s{"icon_star", Canvas(64, 64), {}};
  Canvas& c = s.picture;
  ContactShadow(c, 32, 57, 18);
  Shape star = Grow(Star(32, 33, 25, 11.5f, 5), 2.2f);
  c.Fill(Grow(star, 1.2f), pal::GoldDeep());
  c.Fill(star, paint::Linear({20, 8}, {44, 58},
                             {{0, Hex(0xFFF1B8)}, {0.45f, pal::Gold()}, {1, Hex(0xE9A640)}}));
  // Each arm is lit on one side, which gives the star its bevel.
  for (int i = 0; i < 5; ++i) {
    // `a` is the angle of a tip, starting straight up, and `b` the valley 36 degrees further on.
    // For i = 0 the tip is (32, 8) and the valley about (38.8, 23.7).
    double a = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / 5;
    double b = a + std::numbers::pi / 5;
    Vec tip{32 + 25 * static_cast<float>(std::cos(a)), 33 + 25 * static_cast<float>(std::sin(a))};
    Vec valley{32 + 11.5f * static_cast<float>(std::cos(b)),
               33 + 11.5f * static_cast<float>(std::sin(b))};
    // The triangle from centre to tip to valley is one half of an arm; darkening only that half
    // leaves the other looking lit.
    c.Fill(Polygon({{32, 33}, tip, valley}), WithAlpha(Hex(0xB8741E), 0.18f), 0, &star);
  }
  c.Fill(Glint(24, 22, 5.5f), WithAlpha(pal::White(), 0.95f));
  return s;
}

Sprite HeartIcon() {
  Sprite s{"icon_heart", Canvas(64, 64), {}};
  Canvas& c = s.picture;
  ContactShadow(c, 32, 57, 17);
  Shape heart = Heart(32, 32, 52);
  c.Fill(Grow(heart, 1.2f), Hex(0x9C1F45));
  c.Fill(heart, paint::Linear({18, 10}, {40, 58},
                              {{0, Hex(0xFF9DB2)}, {0.5f, Hex(0xF2557A)}, {1, Hex(0xCC2F59)}}));
  c.InnerShadow(heart, -3.5f, 3, WithAlpha(Hex(0x8A1438), 0.35f));
  // Turned about its own centre, so the highlight tilts without moving.
  c.Fill(Rotate(Ellipse(20, 20, 6, 3.5f), 20, 20, -40), WithAlpha(pal::White(), 0.7f), 0.8f);
  c.Fill(Circle(28.5f, 15.5f, 1.6f), WithAlpha(pal::White(), 0.7f));
  return s;
}

Sprite Glow() {
  Sprite s{"glow", Canvas(64, 64), {}};
  Paint falloff = [](float x, float y) {
    float d = std::sqrt((x - 32) * (x - 32) + (y - 32) * (y - 32)) / 32;
    // Corners lie more than 32 from the centre, where 1 - d is negative; squaring that unclamped
    // would leave a faint light there. Halfway out, a = 0.5 gives an alpha of about 0.17.
    float a = Clamp01(1 - d);
    return WithAlpha(pal::White(), a * a * (0.35f + 0.65f * a));
  };
  // The rectangle covers the whole canvas; the round form comes from the paint alone.
  s.picture.Fill(RoundRect(0, 0, 64, 64, 0), falloff);
  return s;
}

Sprite Sparkle() {
  Sprite s{"sparkle", Canvas(32, 32), {}};
  Canvas& c = s.picture;
  c.Fill(Circle(16, 16, 10),
         paint::Radial(16, 16, 10,
                       {{0, WithAlpha(pal::White(), 0.7f)}, {1, WithAlpha(pal::White(), 0)}}));
  // Concave sides: the tips taper like light through a lens.
  std::vector<Vec> pts;
  for (int i = 0; i < 64; ++i) {
    double t = i * 2 * std::numbers::pi / 64;
    double ct = std::cos(t), st = std::sin(t);
    double x = 15 * ct * ct * ct, y = 15 * st * st * st;  // astroid
    // Zero at the four tips and 0.9 on the diagonals, so the tips stay sharp while the waist
    // thickens: at 45 degrees the distance from the centre goes from 7.5 to 8.4.
    double grow = 0.9 * std::sin(2 * t) * std::sin(2 * t);
    pts.push_back({16 + static_cast<float>(x + ct * grow), 16 + static_cast<float>(y + st * grow)});
  }
  c.Fill(Polygon(std::move(pts)), pal::White());
  return s;
}

// White glyphs with a faint drop shadow, so they stay crisp when tinted.
Sprite Glyph(const char* name, const Shape& glyph) {
  Sprite s{name, Canvas(48, 48), {}};
  // The shadow goes first so that the white glyph covers all but its offset, blurred edge.
  s.picture.Shadow(glyph, 0, 1.5f, 1.5f, WithAlpha(pal::Ink(), 0.22f));
  s.picture.Fill(glyph, pal::White());
  return s;
}

Sprite MoonLogo() {
  Sprite s{"logo_moon", Canvas(256, 256), {}};
  // A radius of 112 leaves a margin of 16 around the ring on the 256 canvas.
  DrawMoonEmblem(s.picture, 128, 128, 112);
  return s;
}

}  // namespace

// Appends to whatever the vector already holds, and the order of these calls is the order the
// caller receives, so moving a line changes the sprite sequence.
void AddIconSprites(std::vector<Sprite>& sprites) {
  sprites.push_back(Ruby());
  sprites.push_back(Ticket());
  sprites.push_back(Hint());
  sprites.push_back(StarIcon());
  sprites.push_back(HeartIcon());
  sprites.push_back(Glow());
  sprites.push_back(Sparkle());
  sprites.push_back(Glyph("check", Polyline({{11, 25}, {20, 34}, {37, 14}}, 4.5f)));
  sprites.push_back(
      Glyph("close", Union(Segment({14, 14}, {34, 34}, 4.2f), Segment({34, 14}, {14, 34}, 4.2f))));
  // An envelope: its outline and the flap's fold.
  sprites.push_back(
      Glyph("icon_mail", Union(Polyline({{8, 14}, {40, 14}, {40, 36}, {8, 36}, {8, 14}}, 3.6f),
                               Polyline({{9, 15}, {24, 27}, {39, 15}}, 3.6f))));
  // The two arrows mirror each other about x = 24, the middle of the 48-pixel canvas (29 + 19 =
  // 48, 17 + 31 = 48); change their points together.
  sprites.push_back(Glyph("arrow_left", Polyline({{29, 11}, {17, 23.5f}, {29, 36}}, 4.5f)));
  sprites.push_back(Glyph("arrow_right", Polyline({{19, 11}, {31, 23.5f}, {19, 36}}, 4.5f)));
  // A padlock: the shackle over the body, with a keyhole.
  sprites.push_back(Glyph(
      "icon_lock",
      Subtract(Union(Subtract(RoundRect(14, 6, 20, 26, 10), RoundRect(18.5f, 10.5f, 11, 20, 5.5f)),
                     RoundRect(10, 20, 28, 22, 4)),
               Union(Circle(24, 29, 3.2f), RoundRect(22.6f, 29, 2.8f, 7, 1.2f)))));
  sprites.push_back(MoonLogo());
}

}  // namespace gen
