// Story illustrations: the cast drawn large over a place, with the light of the moment (warm
// sun, moonlight, a tender glow, festive sparkles or a melancholy blue) and floating petals,
// bokeh or stars. The place is pushed back behind a veil so that the characters stand out.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Art.h"
#include "BackgroundParts.h"
#include "Characters.h"
#include "ContentParts.h"

namespace gen {

namespace {

using namespace shape;
using art::BoxAround;
using art::Path;
using art::Random;
using bg::Light;

// One row of the mood table. LightOf fills it by position, so the field order must match the rows
// there. The strength of the glow and of the particles is not stored here; it is set where they
// are drawn.
struct MoodLight {
  Rgba veil;  // laid over the place
  float veilAlpha;
  Rgba glow;  // a large light behind the cast
  Rgba tint;  // laid over everything from the top
  float tintAlpha;
  Rgba particle;
};

// The switch has no default, which lets a compiler warn when a new mood lacks a row. A value
// outside the cases gets the empty result at the end, whose zero alphas leave veil and tint
// without strength.
MoodLight LightOf(Mood m) {
  switch (m) {
    case Mood::Warm:
      return {Hex(0xFFF1DC), 0.28f, Hex(0xFFE0A8), Hex(0xFFC890), 0.10f, Hex(0xFFF4D8)};
    case Mood::Moonlit:
      return {Hex(0x2A2456), 0.30f, Hex(0xD8D0FF), Hex(0x6A78C8), 0.16f, Hex(0xE8E0FF)};
    case Mood::Tender:
      return {Hex(0xFFE4EC), 0.32f, Hex(0xFFD0DC), Hex(0xF7A8C0), 0.10f, Hex(0xFFE8F0)};
    case Mood::Festive:
      return {Hex(0xFFF0E0), 0.22f, Hex(0xFFE6B0), Hex(0xF5C25E), 0.08f, Hex(0xFFF0B8)};
    case Mood::Melancholy:
      return {Hex(0x5A6A9A), 0.30f, Hex(0xC8D4F0), Hex(0x4A5A8A), 0.22f, Hex(0xD8E4FF)};
  }
  return {};
}

void Veil(Canvas& c, Rgba color, float alpha) {
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) c.Blend(x, y, color, alpha);
}

void TopTint(Canvas& c, Rgba color, float alpha) {
  for (int y = 0; y < c.Height(); ++y) {
    // The strength falls in a straight line from the top row to almost nothing at the bottom. With
    // alpha 0.16 on a canvas 1280 high, row 640 gets 0.08.
    float a = alpha * (1 - static_cast<float>(y) / c.Height());
    for (int x = 0; x < c.Width(); ++x) c.Blend(x, y, color, a);
  }
}

// Two offset ellipses make one end blunter than the other. The petal reaches at most 8 * s from
// (x, y), so the box of 12 * s holds it at any angle.
void Petal(Canvas& c, float x, float y, float s, float angle, Rgba color) {
  Shape petal = Rotate(Union(Ellipse(x, y, 7 * s, 4 * s), Ellipse(x + 3 * s, y, 5 * s, 3.4f * s)),
                       x, y, angle);
  c.FillWithin(BoxAround(x, y, 12 * s, 12 * s), petal, paint::Solid(color));
}

// Soft discs appear in every mood; petals are added for Tender and Warm, glints for Festive and
// Moonlit, thin streaks for Melancholy. All draws take numbers from one generator in turn, so an
// extra draw shifts everything placed after it.
void Particles(Canvas& c, Mood m, uint32_t seed) {
  Random rng(seed);
  const MoodLight l = LightOf(m);
  const int w = c.Width(), h = c.Height();
  for (int i = 0; i < 36; ++i) {
    float x = rng.Next() * w, y = rng.Next() * h, r = 10 + 26 * rng.Next();
    // The box is 2 larger than the radius to leave room for the soft edge.
    c.FillWithin(BoxAround(x, y, r + 2, r + 2), Circle(x, y, r),
                 paint::Solid(WithAlpha(l.particle, 0.08f + 0.12f * rng.Next())), 2);
  }
  if (m == Mood::Tender || m == Mood::Warm) {
    for (int i = 0; i < 40; ++i)
      Petal(c, rng.Next() * w, rng.Next() * h, 1 + rng.Next() * 1.4f, rng.Next() * 360,
            WithAlpha(Hex(0xF9B8C8), 0.7f + 0.3f * rng.Next()));
  }
  if (m == Mood::Festive || m == Mood::Moonlit) {
    for (int i = 0; i < 26; ++i) {
      // The factor 0.7 keeps the glints in the upper part of the picture, down to y 896 on a
      // canvas 1280 high.
      float x = rng.Next() * w, y = rng.Next() * h * 0.7f, r = 6 + 12 * rng.Next();
      c.FillWithin(BoxAround(x, y, r + 2, r + 2), Glint(x, y, r, 0.2f),
                   paint::Solid(WithAlpha(l.particle, 0.85f)));
    }
  }
  if (m == Mood::Melancholy) {
    for (int i = 0; i < 90; ++i) {
      float x = rng.Next() * w, y = rng.Next() * h;
      // A streak runs from (x, y) to 28 lower, so its box is centred 14 lower; the half-height of
      // 18 leaves 4 spare at each end.
      c.FillWithin(BoxAround(x, y + 14, 4, 18), Segment({x, y}, {x - 4, y + 28}, 0.9f),
                   paint::Solid(WithAlpha(Hex(0xD8E4FF), 0.35f)));
    }
  }
}

// Darkens towards the edges around a centre at 42% of the height, so the bottom corners get more
// than the top ones: on 720 x 1280 with strength 0.35, about 0.29 against 0.15.
void Vignette(Canvas& c, float strength, Rgba color) {
  const float cx = c.Width() / 2.f, cy = c.Height() * 0.42f;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      float d = std::hypot((x - cx) / (c.Width() * 0.8f), (y - cy) / (c.Height() * 0.7f));
      // Nothing changes within a scaled distance of 0.6, and full strength comes at 1.2.
      float a = Smoothstep(0.6f, 1.2f, d) * strength;
      if (a > 0) c.Blend(x, y, color, a);
    }
}

}  // namespace

// Draws from back to front: halo, ring, dark frame, lit glass, flame. All sizes scale with s; the
// halo reaches 150 * s, which is 210 at the scale used by Props.
void Lantern(Canvas& c, float x, float y, float s) {
  c.FillWithin(BoxAround(x, y, 160 * s, 160 * s), Circle(x, y, 150 * s),
               paint::Glow(x, y, 150 * s, 150 * s, WithAlpha(Hex(0xFFC870), 0.6f)));
  c.FillWithin(BoxAround(x, y - 40 * s, 6 * s, 20 * s),
               Outline(Circle(x, y - 44 * s, 10 * s), 2 * s), paint::Solid(Hex(0x2A2030)));
  Shape body = RoundRect(x - 18 * s, y - 30 * s, 36 * s, 56 * s, 6 * s);
  // The frame is the body grown by 3 * s, reaching 21 * s sideways and 33 * s up. The box must
  // stay larger than that or it would cut the frame off.
  c.FillWithin(BoxAround(x, y, 26 * s, 36 * s), Grow(body, 3 * s), paint::Solid(Hex(0x2A2030)));
  c.FillWithin(BoxAround(x, y, 26 * s, 36 * s), body,
               paint::Radial(x, y, 30 * s, {{0, Hex(0xFFF4C8)}, {1, Hex(0xF5B84A)}}));
  c.FillWithin(BoxAround(x, y, 8 * s, 14 * s), Ellipse(x, y + 2 * s, 5 * s, 10 * s),
               paint::Solid(Hex(0xFFFFFF)));
}

// Each bit of props switches on one object, and the order of the tests is the order of painting.
// Positions are mostly fixed numbers for a 720 x 1280 canvas. The random props share one
// generator, so switching on an earlier one changes where the later ones land.
void Props(Canvas& c, uint32_t props, uint32_t seed) {
  Random rng(seed);
  const int w = c.Width(), h = c.Height();
  if (props & kRedMoon) {
    c.FillWithin({0, 0, w, 500}, Circle(520, 200, 260),
                 paint::Glow(520, 200, 260, 260, WithAlpha(Hex(0xE8505A), 0.45f)));
    c.FillWithin(BoxAround(520, 200, 92, 92), Circle(520, 200, 90),
                 paint::Radial(500, 180, 140,
                               {{0, Hex(0xE8806A)}, {0.7f, Hex(0xB8303A)}, {1, Hex(0x6A1420)}}));
  }
  if (props & kComet) {
    // The tail's gradient runs between the same end points as the curve, from clear at the far end
    // to bright at (520, 280), where the head is then drawn over it.
    Path tail({120, 120});
    tail.Quad({300, 160}, {520, 280});
    c.FillWithin(
        {60, 60, 600, 340}, tail.Stroke(10),
        paint::Linear({120, 120}, {520, 280},
                      {{0, WithAlpha(Hex(0xFFFFFF), 0)}, {1, WithAlpha(Hex(0xF4F0FF), 0.7f)}}),
        8);
    c.FillWithin(BoxAround(520, 280, 30, 30), Circle(520, 280, 9), paint::Solid(Hex(0xFFFFFF)), 4);
  }
  if (props & kMeteors) {
    for (int i = 0; i < 10; ++i) {
      // A streak falls half as far as it travels sideways: with l = 100 it ends at (x + 100, y +
      // 50), and its box is centred at (x + 50, y + 25). It is brightest at the leading end.
      float x = rng.Next() * w, y = rng.Next() * h * 0.45f, l = 60 + rng.Next() * 100;
      c.FillWithin(
          BoxAround(x + l / 2, y + l / 4, l / 2 + 6, l / 4 + 6),
          Segment({x, y}, {x + l, y + l / 2}, 1.6f),
          paint::Linear({x, y}, {x + l, y + l / 2},
                        {{0, WithAlpha(Hex(0xFFFFFF), 0)}, {1, WithAlpha(Hex(0xFFFFFF), 0.9f)}}));
    }
  }
  if (props & kBellRings) {
    for (int i = 0; i < 4; ++i) {
      // The radii are 90, 160, 230 and 300. Line width and opacity drop with each ring, so the
      // sound seems to fade as it spreads.
      float r = 90 + i * 70.f;
      c.FillWithin(BoxAround(360, 260, r + 6, r + 6), Outline(Circle(360, 260, r), 3 - i * 0.5f),
                   paint::Solid(WithAlpha(Hex(0xFFE8B0), 0.55f - i * 0.1f)), 2);
    }
  }
  if (props & kBell) bg::Bell(c, 360, 40, 340, false);
  if (props & kStar) {
    for (int i = 0; i < 140; ++i) {
      float x = rng.Next() * w, y = rng.Next() * h, r = 1.5f + rng.Next() * 3.5f;
      c.FillWithin(BoxAround(x, y, r + 2, r + 2), Circle(x, y, r),
                   paint::Solid(WithAlpha(Hex(0xFFFFFF), 0.8f)));
    }
    // The thread ends at y 380, which is the star's centre minus its outer radius of 90. The star
    // is painted later and covers the end.
    c.FillWithin({356, 0, 364, 420}, Segment({360, 0}, {360, 380}, 1.5f),
                 paint::Solid(Hex(0x2A2030)));
    c.FillWithin({0, 0, w, 800}, Circle(360, 470, 240),
                 paint::Glow(360, 470, 240, 240, WithAlpha(Hex(0xFFE6A0), 0.6f)));
    Shape star = Grow(Star(360, 470, 90, 40, 5), 4);
    c.FillWithin(BoxAround(360, 470, 100, 100), Grow(star, 3), paint::Solid(Hex(0x8A5A1E)));
    c.FillWithin(BoxAround(360, 470, 100, 100), star,
                 paint::Radial(360, 470, 100, {{0, Hex(0xFFFBE0)}, {1, Hex(0xF5C25E)}}));
  }
  if (props & kPumpkins) {
    for (int i = 0; i < 5; ++i) {
      // The pumpkins stand 150 apart from x 60 to 660. The random shift of up to 20 is small
      // enough to keep them in order.
      float x = 60 + i * 150.f + rng.Range(-20, 20), y = 1120 + rng.Range(-30, 30),
            s = 0.8f + rng.Next() * 0.5f;
      Light(c, x, y, 120 * s, 90 * s, WithAlpha(Hex(0xFFB050), 0.5f));
      Shape p = Union(Ellipse(x, y, 46 * s, 36 * s), Union(Ellipse(x - 22 * s, y, 28 * s, 34 * s),
                                                           Ellipse(x + 22 * s, y, 28 * s, 34 * s)));
      c.FillWithin(BoxAround(x, y, 60 * s, 50 * s), p,
                   paint::Vertical(y - 36 * s, Hex(0xF5A040), y + 36 * s, Hex(0xC8601E)));
      Shape eyes = Union(
          Polygon({{x - 22 * s, y - 4 * s}, {x - 10 * s, y - 4 * s}, {x - 16 * s, y - 16 * s}}),
          Polygon({{x + 10 * s, y - 4 * s}, {x + 22 * s, y - 4 * s}, {x + 16 * s, y - 16 * s}}));
      // The rectangle starts at the ellipse's centre line and keeps only its lower half, which
      // makes a grin.
      Shape mouth = Intersect(Ellipse(x, y + 8 * s, 24 * s, 12 * s),
                              RoundRect(x - 30 * s, y + 8 * s, 60 * s, 20 * s, 0));
      c.FillWithin(BoxAround(x, y, 40 * s, 30 * s), Union(eyes, mouth),
                   paint::Solid(Hex(0xFFF0A0)));
      c.FillWithin(BoxAround(x, y - 40 * s, 8 * s, 10 * s),
                   RoundRect(x - 4 * s, y - 46 * s, 8 * s, 14 * s, 3), paint::Solid(Hex(0x4A6A2A)));
    }
  }
  if (props & kTea) {
    for (float x : {470.f, 600.f}) {
      c.FillWithin(BoxAround(x, 1080, 60, 30), Ellipse(x, 1096, 54, 12),
                   paint::Solid(Hex(0xF4F0F8)));
      // The bowl is the lower half of an ellipse from y 1060 down. The straight wall above it ends
      // at 1062, and this overlap of 2 avoids a seam.
      Shape cup = Union(Intersect(Ellipse(x, 1060, 34, 36), RoundRect(x - 40, 1060, 80, 40, 0)),
                        RoundRect(x - 34, 1040, 68, 22, 0));
      c.FillWithin(BoxAround(x, 1070, 50, 40), cup,
                   paint::Vertical(1040, Hex(0xFFFFFF), 1096, Hex(0xD8D0E8)));
      c.FillWithin(BoxAround(x + 40, 1060, 14, 16), Outline(Circle(x + 38, 1060, 10), 3),
                   paint::Solid(Hex(0xD8D0E8)));
      c.FillWithin(BoxAround(x, 1040, 34, 8), Ellipse(x, 1040, 32, 6), paint::Solid(Hex(0xC8864A)));
    }
  }
  if (props & kLetter) {
    // The sheet turns about its own centre (520, 1070). The lines of writing use the same pivot
    // and angle, otherwise they would slide off the paper.
    Shape paper = Rotate(RoundRect(420, 1000, 200, 140, 4), 520, 1070, -10);
    c.FillWithin({380, 940, 680, 1200}, paper,
                 paint::Vertical(1000, Hex(0xF3E2B8), 1140, Hex(0xE0C890)));
    for (int i = 0; i < 5; ++i)
      c.FillWithin(
          {380, 940, 680, 1200},
          Rotate(Segment({440, 1030.f + i * 20}, {600, 1030.f + i * 20}, 1.2f), 520, 1070, -10),
          paint::Solid(WithAlpha(Hex(0x6A4A2A), 0.5f)));
  }
  if (props & kKey) {
    Shape key = Union(Outline(Circle(540, 1000, 30), 8),
                      Union(RoundRect(566, 994, 110, 12, 4), RoundRect(650, 1004, 14, 28, 2)));
    // The ring, shaft and bit are joined before turning, so they move as one, and the dark edge
    // below can be grown from the finished outline.
    key = Rotate(key, 600, 1000, -20);
    c.FillWithin({480, 900, 720, 1100}, Grow(key, 2), paint::Solid(Hex(0x1A1620)));
    c.FillWithin({480, 900, 720, 1100}, key, paint::Solid(Hex(0x5A5668)));
  }
  if (props & kWatch) {
    c.FillWithin(BoxAround(560, 1060, 60, 60), Circle(560, 1060, 46), paint::Solid(Hex(0xC9943A)));
    c.FillWithin(BoxAround(560, 1060, 60, 60), Circle(560, 1060, 38), paint::Solid(Hex(0xFFF8EC)));
    c.FillWithin(BoxAround(560, 1060, 60, 60),
                 Polyline({{560, 1034}, {560, 1060}, {580, 1070}}, 2.5f),
                 paint::Solid(Hex(0x2A2030)));
    // The chain starts at y 1014, the top of the case: centre 1060 minus radius 46.
    Path chain({560, 1014});
    chain.Quad({500, 960}, {430, 1000});
    c.FillWithin(chain.Bounds(4), chain.Stroke(2), paint::Solid(Hex(0xE9B955)));
  }
  if (props & kBook) {
    // The pages share the edge from (360, 1080) to (360, 1180) as the spine. The lines of text
    // drop by 8 towards it on both sides to follow the slope of the paper.
    Shape l = Polygon({{220, 1060}, {360, 1080}, {360, 1180}, {200, 1160}});
    Shape r = Polygon({{360, 1080}, {500, 1060}, {520, 1160}, {360, 1180}});
    for (const Shape& p : {l, r})
      c.FillWithin({180, 1040, 540, 1200}, p, paint::Solid(Hex(0xFBF4E4)));
    for (int i = 0; i < 4; ++i) {
      c.FillWithin({180, 1040, 540, 1200},
                   Segment({240, 1100.f + i * 16}, {340, 1108.f + i * 16}, 1),
                   paint::Solid(WithAlpha(Hex(0x3A3A6A), 0.6f)));
      c.FillWithin({180, 1040, 540, 1200},
                   Segment({380, 1108.f + i * 16}, {480, 1100.f + i * 16}, 1),
                   paint::Solid(WithAlpha(Hex(0x3A3A6A), 0.6f)));
    }
  }
  if (props & kFoil) {
    c.FillWithin({300, 200, 720, 700}, Segment({420, 640}, {690, 230}, 2.5f),
                 paint::Solid(Hex(0xE8ECF4)));
    c.FillWithin({300, 200, 720, 700}, Circle(690, 230, 4), paint::Solid(Hex(0xFFFFFF)), 3);
  }
  if (props & kLantern) Lantern(c, 150, 1010, 1.4f);
  if (props & kBlanket) {
    // The outline runs past the left, right and bottom of the canvas, so only its wavy upper edge
    // can be seen.
    Path b({-20, 980});
    b.Quad({200, 900}, {420, 960});
    b.Quad({600, 1000}, {740, 940});
    b.Line({740, 1300});
    b.Line({-20, 1300});
    c.FillWithin({0, 880, w, h}, b.Fill(),
                 paint::Vertical(900, Hex(0x6A5AA8), 1280, Hex(0x3A2E6A)));
    for (int i = 0; i < 20; ++i) {
      // The upper edge never dips below y 980, so starting there keeps the centre of each star on
      // the cloth.
      float x = rng.Next() * w, y = 980 + rng.Next() * 280;
      c.FillWithin(BoxAround(x, y, 8, 8), Star(x, y, 6, 2.5f, 5),
                   paint::Solid(WithAlpha(Hex(0xF5D77A), 0.8f)));
    }
  }
}

// Maps an illustration's name to its plan by exact comparison. The braces fill the plan by
// position, and the integers on either side of the close-up flag can be swapped without a compile
// error, so check new rows with care.
IllustrationPlan IllustrationFor(const std::string& name) {
  IllustrationPlan s;
  auto scene = [](const char* n) { return SceneOf(n); };
  if (name == "ILL_Bell_Rings")
    s = {{}, scene("BG_Gate_Night"), Mood::Moonlit, 1, false, 1, kBellRings | kLantern};
  else if (name == "ILL_DLC_Christmas")
    s = {{}, scene("BG_Courtyard_Night"), Mood::Festive, 1, false, 1, kStar};
  else if (name == "ILL_DLC_Halloween")
    s = {{103}, scene("BG_Festival_Night"), Mood::Festive, 3, true, 2, kPumpkins};
  else if (name == "ILL_Eclipse_Bell")
    s = {{104, 101, 102, 105, 103},
         scene("BG_BellTower_Top"),
         Mood::Moonlit,
         11,
         false,
         1,
         kRedMoon};
  else if (name == "ILL_Jules_Lantern")
    s = {{103}, scene("BG_BellTower_Top"), Mood::Moonlit, 2, true, 2, kLantern};
  else if (name == "ILL_Masquerade_Dance")
    s = {{101, 105}, scene("BG_Ballroom"), Mood::Festive, 2, false, 2, 0};
  else if (name == "ILL_Observatory_Blanket")
    s = {{104, 12}, scene("BG_Observatory"), Mood::Tender, 2, false, 1, kBlanket};
  else if (name == "ILL_TrueEnding_Dawn")
    s = {{12, 101, 102, 103, 104, 105}, scene("BG_Dawn"), Mood::Warm, 2, false, 1, 0};
  else if (name == "cha_1_Ending")
    s = {{101}, scene("BG_Rooftop"), Mood::Moonlit, 2, true, 2, kWatch};
  else if (name == "cha_1_NightWatch")
    s = {{101}, scene("BG_CouncilRoom"), Mood::Warm, 8, true, 1, kTea};
  else if (name == "cha_1_Patrol")
    s = {{101}, scene("BG_Corridor_Night"), Mood::Tender, 12, true, 1, kLantern};
  else if (name == "cha_2_Ending")
    s = {{102}, scene("BG_Gate_Dawn"), Mood::Warm, 2, true, 2, kKey};
  else if (name == "cha_2_NightWatch")
    s = {{102}, scene("BG_Infirmary"), Mood::Melancholy, 10, true, 1, 0};
  else if (name == "cha_2_Patrol")
    s = {{102}, scene("BG_Cliff_Path"), Mood::Moonlit, 1, true, 1, kLantern};
  else if (name == "cha_3_Ending")
    s = {{103}, scene("BG_BellTower_Top_Dawn"), Mood::Warm, 3, true, 1, kLetter | kBell};
  else if (name == "cha_3_NightWatch")
    s = {{103}, scene("BG_BellTower_Top"), Mood::Moonlit, 8, true, 2, 0};
  else if (name == "cha_3_Patrol")
    s = {{103}, scene("BG_Rooftop"), Mood::Moonlit, 2, true, 1, 0};
  else if (name == "cha_4_Ending")
    s = {{104}, scene("BG_Observatory"), Mood::Festive, 3, true, 1, kComet};
  else if (name == "cha_4_NightWatch")
    s = {{104}, scene("BG_Rooftop"), Mood::Moonlit, 2, true, 1, kBook};
  else if (name == "cha_4_Patrol")
    s = {{104}, scene("BG_Rooftop"), Mood::Moonlit, 11, true, 2, kMeteors};
  else if (name == "cha_5_Ending")
    s = {{105}, scene("BG_Chapel"), Mood::Warm, 2, true, 1, kBook};
  else if (name == "cha_5_NightWatch")
    s = {{105}, scene("BG_Balcony_Moon"), Mood::Moonlit, 8, true, 2, 0};
  else if (name == "cha_5_Patrol")
    s = {{105}, scene("BG_FencingHall"), Mood::Moonlit, 4, true, 1, kFoil};
  else {
    // An unlisted name still gets a plan. The first digit from 1 to 5 picks the character, so a
    // name with 3 as that digit gives 103; without such a digit it is 101. The place is looked up
    // from the name itself.
    int who = 101;
    for (char ch : name)
      if (ch >= '1' && ch <= '5') {
        who = 100 + (ch - '0');
        break;
      }
    s = {{who}, SceneOf(name), Mood::Tender, 2, true, 1, 0};
  }
  return s;
}

// Builds the picture from back to front at 720 x 1280 and scales only at the end. Veil and glow
// come before the cast and affect the place alone; tint, particles and vignette come after it and
// bind figures and place together.
Canvas DrawIllustration(const IllustrationPlan& plan, int width, int height) {
  Canvas c = DrawBackground(plan.scene);
  const MoodLight l = LightOf(plan.mood);
  Veil(c, l.veil, l.veilAlpha);
  const float w = 720, h = 1280;
  c.FillWithin({0, 0, 720, 1280}, Ellipse(w / 2, h * 0.4f, w * 0.7f, h * 0.4f),
               paint::Glow(w / 2, h * 0.4f, w * 0.7f, h * 0.4f, WithAlpha(l.glow, 0.55f)));
  // Props in this mask are painted behind the cast and the rest in front of it, by the second call
  // with the mask inverted. A new prop bit left out of the mask will cover the characters.
  const uint32_t sky = kRedMoon | kComet | kMeteors | kBellRings | kBell | kStar;
  Props(c, plan.props & sky, 31);
  // Brings the number into the range of known faces before the cast, so 0 becomes face 1.
  const Face first = static_cast<Face>(std::clamp(plan.face, 1, kFaceCount));
  const size_t n = plan.cast.size();
  // In a group only the first character uses the plan's body; the others get body 1. A pair does
  // not go through this and shares the plan's body.
  auto bodyOf = [&](size_t i) { return i == 0 ? plan.body : 1; };
  if (n == 1 && plan.closeUp) {
    DrawCharacterInto(c, plan.cast[0], plan.body, first, {w / 2, 470}, 1.55f);
  } else if (n == 1) {
    DrawCharacterInto(c, plan.cast[0], plan.body, first, {w / 2, 380}, 1.05f);
  } else if (n == 2) {
    // Two characters turned towards each other, the second a little behind.
    DrawCharacterInto(c, plan.cast[1], plan.body, Face::Smile, {w * 0.68f, 460}, 1.05f, true);
    DrawCharacterInto(c, plan.cast[0], plan.body, first, {w * 0.32f, 500}, 1.15f);
  } else if (n > 2) {
    // A group: the back row first, the first character in front in the middle.
    const float xs[] = {0.5f, 0.2f, 0.8f, 0.34f, 0.66f, 0.08f, 0.92f};
    // The three tables are read with the same index. Slot 0 is in front in the middle; the
    // following pairs stand further back, placed higher and drawn smaller. There are seven slots,
    // so the loop stops at seven and further cast members are not drawn.
    const float ys[] = {600, 540, 540, 430, 430, 410, 410};
    const float ss[] = {0.86f, 0.78f, 0.78f, 0.68f, 0.68f, 0.62f, 0.62f};
    // Counting down paints the back row first and slot 0 last. The test comes before the decrement
    // takes effect, which lets an unsigned index end at 0 without wrapping inside the body.
    for (size_t i = std::min<size_t>(n, 7); i-- > 0;) {
      Face f = i == 0 ? first : (i % 2 ? Face::Smile : Face::Laugh);
      // Figures right of the middle are flipped to face inwards; slot 0, at exactly 0.5, is not.
      DrawCharacterInto(c, plan.cast[i], bodyOf(i), f, {w * xs[i], ys[i]}, ss[i], xs[i] > 0.5f);
    }
  }
  Props(c, plan.props & ~sky, 37);
  TopTint(c, l.tint, l.tintAlpha);
  // The first character's id varies the seed, so pictures in the same mood differ: 103 gives 110.
  // An empty cast uses 7, and the test keeps cast[0] from being read then.
  Particles(c, plan.mood, 7 + static_cast<uint32_t>(plan.cast.empty() ? 0 : plan.cast[0]));
  Vignette(
      c, 0.35f,
      plan.mood == Mood::Moonlit || plan.mood == Mood::Melancholy ? Hex(0x1A1436) : Hex(0x4A2B5E));
  // At the native size the canvas is returned as drawn, without resampling.
  if (width == 720 && height == 1280) return c;
  return art::Resized(c, width, height);
}

}  // namespace gen
