// The emotion marks shown above a character's head: the atlas "Emotions", one sprite per
// member of the emotion enumeration. Each mark is a sticker: a coloured glyph with a white
// rim and a dark ink edge, so that it reads over any background and any hair colour.
#include <cmath>
#include <numbers>

#include "Art.h"
#include "ContentParts.h"

namespace gen {

namespace {

using namespace shape;
using art::Path;

// Side of the square canvas. Sticker samples its paint at (80, 80) and Glossy ramps from 20 to 140
// by default, so another size means changing those numbers and the coordinates of the marks too.
constexpr int kSize = 160;
const Rgba kInk = Hex(0x2B1839);
const Rgba kWhite = Hex(0xFFFFFF);

// Paints the same glyph several times from the widest outline to the narrowest, so each layer
// leaves only a ring of the one below. With the default rim of 4.5 the ink reaches 6.5 beyond the
// glyph and the white 4.5. Reordering the fills would bury the inner rings.
void Sticker(Canvas& c, const Shape& glyph, const Paint& fill, float rim = 4.5f) {
  c.Shadow(Grow(glyph, rim + 1.5f), 0, 3, 4, WithAlpha(kInk, 0.3f));
  c.Fill(Grow(glyph, rim + 2), kInk);
  c.Fill(Grow(glyph, rim), kWhite);
  // A paint is a function of position. One sample at the canvas centre gives this thin contour a
  // single flat colour even when the glyph itself has a gradient.
  c.Fill(Grow(glyph, 1.2f), Darken(fill(80, 80), 0.35f));
  c.Fill(glyph, fill);
}

Paint Glossy(Rgba top, Rgba bottom, float y0 = 20, float y1 = 140) {
  return paint::Vertical(y0, top, y1, bottom);
}

// Here y is the top edge of the bar, not of the whole mark: the cap rises another w / 2.
// Exclamation(80, 30, 100, 34) starts at y 13, ends its bar at 100 and has its dot centred at 120.
Shape Exclamation(float x, float y, float h, float w) {
  // A bar widening upwards and a round dot under it.
  Shape bar = Union(Polygon({{x - w * 0.5f, y},
                             {x + w * 0.5f, y},
                             {x + w * 0.22f, y + h * 0.7f},
                             {x - w * 0.22f, y + h * 0.7f}}),
                    Circle(x, y, w * 0.5f));
  return Union(bar, Circle(x, y + h * 0.9f, w * 0.32f));
}

// The point (x, y) lies inside the hook rather than at the middle of the mark. The curve peaks at
// y - 36.5 * s and the dot is centred at y + 38 * s, so with s = 1.45 and y = 70 they fall at
// about 17 and 125.
Shape Question(float x, float y, float s) {
  Path hook({x - 22 * s, y - 14 * s});
  hook.Cubic({x - 20 * s, y - 44 * s}, {x + 26 * s, y - 44 * s}, {x + 24 * s, y - 14 * s});
  hook.Cubic({x + 22 * s, y + 2 * s}, {x, y + 4 * s}, {x, y + 20 * s});
  return Union(hook.Stroke(8.5f * s), Circle(x, y + 38 * s, 7 * s));
}

// The triangle's lower corners lie almost exactly on the circle (0.93 and 0.36 squared add up to
// 0.99), close to where lines from the tip touch it. The sides therefore run into the round part
// without a visible corner.
Shape Drop(float x, float y, float r) {
  return Union(
      Circle(x, y, r),
      Polygon({{x - r * 0.93f, y - r * 0.36f}, {x, y - r * 2.5f}, {x + r * 0.93f, y - r * 0.36f}}));
}

// The gradient is tied to the drop's own extent, from the tip at y - 2.5 * r to the bottom at y +
// r, so that a small drop shows the full ramp just as a large one does.
void DropWithShine(Canvas& c, float x, float y, float r) {
  Sticker(c, Drop(x, y, r), Glossy(Hex(0xDDF3FF), Hex(0x7EC2EC), y - r * 2.5f, y + r), 3.5f);
  c.Fill(Rotate(Ellipse(x - r * 0.38f, y - r * 0.3f, r * 0.2f, r * 0.45f), x, y, 20),
         WithAlpha(kWhite, 0.9f));
}

Shape Zee(float x, float y, float s) {
  return Polyline({{x - 10 * s, y - 10 * s},
                   {x + 10 * s, y - 10 * s},
                   {x - 10 * s, y + 10 * s},
                   {x + 10 * s, y + 10 * s}},
                  3.2f * s);
}

// (x, y) is the centre of the first head. The second note repeats the first, moved 34 * s right
// and 8 * s up, and the beam runs from the left edge of one stem to the right edge of the other
// with the same rise. Changing the offset means changing all three shapes.
Shape Note(float x, float y, float s, bool pair) {
  Shape head = Rotate(Ellipse(x, y, 11 * s, 8 * s), x, y, -22);
  Shape stem = RoundRect(x + 7 * s, y - 44 * s, 5 * s, 44 * s, 2 * s);
  Shape note = Union(head, stem);
  if (pair) {
    Shape head2 = Rotate(Ellipse(x + 34 * s, y - 8 * s, 11 * s, 8 * s), x + 34 * s, y - 8 * s, -22);
    Shape stem2 = RoundRect(x + 41 * s, y - 52 * s, 5 * s, 44 * s, 2 * s);
    Shape beam = Polygon({{x + 7 * s, y - 44 * s},
                          {x + 46 * s, y - 52 * s},
                          {x + 46 * s, y - 40 * s},
                          {x + 7 * s, y - 32 * s}});
    note = Union(Union(note, Union(head2, stem2)), beam);
  } else {
    Path flag({x + 11 * s, y - 44 * s});
    flag.Quad({x + 30 * s, y - 34 * s}, {x + 24 * s, y - 14 * s});
    note = Union(note, flag.Stroke(3.2f * s));
  }
  return note;
}

// A tangled scribble, the mark of gloom and displeasure.
Shape Scribble(float cx, float cy, float r, int turns, float width) {
  // The path has 24 steps per turn plus a closing point, so 4 turns give 97 points. It uses fixed
  // formulas and no random numbers, which keeps the tangle the same on each run.
  std::vector<Vec> pts;
  const int n = turns * 24;
  for (int i = 0; i <= n; ++i) {
    double t = 2 * std::numbers::pi * i / 24.0;
    // The radius swings between 0.1 * r and r about every 17 steps. As a turn takes 24 steps,
    // successive loops do not retrace each other, and that is what makes the line look tangled.
    double rr = r * (0.55 + 0.45 * std::sin(i * 0.37));
    pts.push_back({cx + static_cast<float>(std::cos(t) * rr * 1.25 + std::sin(t * 0.5) * r * 0.2),
                   cy + static_cast<float>(std::sin(t) * rr * 0.8)});
  }
  return Polyline(pts, width);
}

// Angles are in degrees and y grows downwards, so negative angles point up. Each ray is a wedge,
// narrow at r0 and widening to 2 * width at r1.
Shape Rays(float cx, float cy, float r0, float r1, float a0, float a1, int count, float width) {
  // A shape returns a distance for a point. This one is far from everything, which makes it the
  // empty start value for Union.
  Shape s = [](float, float) { return 1e9f; };
  for (int i = 0; i < count; ++i) {
    // Both end angles are included: five rays from -160 to -20 stand at -160, -125, -90, -55 and
    // -20. A single ray takes the middle angle, which also avoids dividing by zero.
    double a = (a0 + (a1 - a0) * (count == 1 ? 0.5 : i / static_cast<double>(count - 1))) *
               std::numbers::pi / 180;
    Vec p0{cx + r0 * static_cast<float>(std::cos(a)), cy + r0 * static_cast<float>(std::sin(a))};
    Vec p1{cx + r1 * static_cast<float>(std::cos(a)), cy + r1 * static_cast<float>(std::sin(a))};
    // The corners are offset along (-sin a, cos a), the direction across the ray, and listed
    // around the outline so that the edges do not cross.
    s = Union(s, Polygon({{p0.x - width * static_cast<float>(std::sin(a)) * 0.3f,
                           p0.y + width * static_cast<float>(std::cos(a)) * 0.3f},
                          {p1.x - width * static_cast<float>(std::sin(a)),
                           p1.y + width * static_cast<float>(std::cos(a))},
                          {p1.x + width * static_cast<float>(std::sin(a)),
                           p1.y - width * static_cast<float>(std::cos(a))},
                          {p0.x + width * static_cast<float>(std::sin(a)) * 0.3f,
                           p0.y - width * static_cast<float>(std::cos(a)) * 0.3f}}));
  }
  return s;
}

// The popping vein of irritation: four curved wedges around a cross.
Shape Vein(float cx, float cy, float r) {
  Shape s = [](float, float) { return 1e9f; };
  for (int i = 0; i < 4; ++i) {
    // One wedge in the upper right quarter, kept 0.18 * r away from both axes. After the quarter
    // turns below, neighbouring wedges stand 0.36 * r apart, 18 pixels for r = 50.
    Path wedge({cx + r * 0.18f, cy - r});
    wedge.Quad({cx + r * 0.25f, cy - r * 0.25f}, {cx + r, cy - r * 0.18f});
    wedge.Line({cx + r, cy - r * 0.42f});
    wedge.Quad({cx + r * 0.45f, cy - r * 0.45f}, {cx + r * 0.42f, cy - r});
    // The extra 8 degrees tilt the whole cross; the wedges keep their quarter-turn spacing.
    s = Union(s, Rotate(wedge.Fill(), cx, cy, 90.f * i + 8));
  }
  return s;
}

Sprite Mark(const char* name) {
  return {name, Canvas(kSize, kSize), {}};
}

}  // namespace

std::vector<Sprite> EmotionSprites() {
  std::vector<Sprite> out;
  const Paint coral = Glossy(Hex(0xFFB08A), Hex(0xF0506A));
  const Paint blue = Glossy(Hex(0xA8DAFF), Hex(0x3F86DA));
  {
    Sprite s = Mark("StrongExclamationMark");
    // The rays go down first so that the exclamation marks and their rims lie over them.
    Sticker(s.picture, Rays(80, 92, 56, 72, -160, -20, 5, 4), paint::Solid(Hex(0xFFD45E)), 2.5f);
    // Both marks are joined before the call and so share one outline. Two separate stickers would
    // draw the second rim across the first mark wherever they touch.
    Sticker(s.picture,
            Union(Rotate(Exclamation(58, 34, 92, 30), 58, 80, -8),
                  Rotate(Exclamation(102, 34, 92, 30), 102, 80, 8)),
            coral);
    out.push_back(std::move(s));
  }
  {
    Sprite s = Mark("StrongQuestionMark");
    Sticker(s.picture,
            Union(Rotate(Question(56, 74, 1.05f), 56, 74, -12),
                  Rotate(Question(106, 70, 1.05f), 106, 70, 12)),
            blue);
    out.push_back(std::move(s));
  }
  {
    Sprite s = Mark("Twinkle");
    const Paint gold = Glossy(Hex(0xFFF6C8), Hex(0xF5B841));
    Sticker(s.picture, Glint(74, 74, 46, 0.18f), gold, 3.5f);
    Sticker(s.picture, Glint(124, 40, 22, 0.2f), gold, 3);
    Sticker(s.picture, Glint(120, 118, 16, 0.2f), gold, 3);
    s.picture.Fill(Circle(74, 74, 6), kWhite, 3);
    out.push_back(std::move(s));
  }
  {
    Sprite s = Mark("Irritation");
    Sticker(s.picture, Vein(80, 80, 50), Glossy(Hex(0xFF8A8A), Hex(0xD8283E)));
    out.push_back(std::move(s));
  }
  {
    Sprite s = Mark("ExclamationMark");
    Sticker(s.picture, Exclamation(80, 30, 100, 34), coral);
    out.push_back(std::move(s));
  }
  {
    Sprite s = Mark("NoteSymbols");
    Sticker(s.picture, Rotate(Note(40, 122, 1.25f, true), 70, 90, -8),
            Glossy(Hex(0xFFB6D2), Hex(0xD9578E)));
    Sticker(s.picture, Rotate(Note(118, 74, 0.8f, false), 118, 60, 10),
            Glossy(Hex(0xD9C2FF), Hex(0x8F63D8)), 3.5f);
    out.push_back(std::move(s));
  }
  {
    Sprite s = Mark("QuestionMark");
    Sticker(s.picture, Question(80, 70, 1.45f), blue);
    out.push_back(std::move(s));
  }
  {
    Sprite s = Mark("Sleep");
    const Paint lilac = Glossy(Hex(0xDCE6FF), Hex(0x7C8FE0));
    // The letters shrink from 1.9 to 1.0 as they rise, and their rims shrink with them; a full rim
    // would look heavy on the smallest.
    Sticker(s.picture, Zee(46, 112, 1.9f), lilac);
    Sticker(s.picture, Zee(96, 74, 1.4f), lilac, 4);
    Sticker(s.picture, Zee(132, 40, 1.0f), lilac, 3.5f);
    out.push_back(std::move(s));
  }
  {
    Sprite s = Mark("BigUnpleasant");
    Canvas& c = s.picture;
    // The blurred cloud must come before the sticker, or it would dull the white rim.
    c.Fill(Ellipse(80, 82, 70, 52), WithAlpha(Hex(0x5B4B7A), 0.35f), 16);
    Sticker(c, Scribble(80, 80, 46, 4, 4.2f), paint::Solid(Hex(0x4B3D66)), 3.5f);
    out.push_back(std::move(s));
  }
  {
    Sprite s = Mark("Unpleasant");
    Sticker(s.picture, Scribble(84, 84, 30, 3, 3.6f), paint::Solid(Hex(0x5E5078)), 3.5f);
    out.push_back(std::move(s));
  }
  {
    Sprite s = Mark("ColdSweat1");
    DropWithShine(s.picture, 84, 104, 30);
    out.push_back(std::move(s));
  }
  {
    Sprite s = Mark("ColdSweat2");
    DropWithShine(s.picture, 52, 110, 24);
    DropWithShine(s.picture, 104, 74, 19);
    DropWithShine(s.picture, 130, 130, 14);
    out.push_back(std::move(s));
  }
  {
    Sprite s = Mark("Surprised1");
    Sticker(s.picture, Rays(40, 120, 50, 118, -84, -20, 3, 6.5f), paint::Solid(Hex(0x3E2F55)), 3);
    out.push_back(std::move(s));
  }
  {
    Sprite s = Mark("Surprised2");
    // Seven rays 30 degrees apart fan over the upper half. They start 34 from (80, 86), so the
    // upright one begins at y 52, just under the top of the exclamation mark, which is drawn
    // afterwards and covers that end.
    Sticker(s.picture, Rays(80, 86, 34, 76, -180, 0, 7, 6), paint::Solid(Hex(0x3E2F55)), 3);
    Sticker(s.picture, Exclamation(80, 60, 58, 20), coral, 3.5f);
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace gen
