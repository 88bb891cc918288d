// Item icons ("ITEM_<code>"), 128 x 128, in the style of the interface icons: soft contact
// shadow, a darker rim, gentle gradients and a white glint. Gifts each have their own object;
// puzzle pieces are cut from one picture; costumes show the garment in its colours.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Art.h"
#include "Characters.h"
#include "ContentParts.h"
#include "Palette.h"
#include "Text.h"

namespace gen {

namespace {

using namespace shape;
using art::BoxAround;
using art::Path;
namespace pal = palette;

// The drawing functions below place everything at fixed coordinates on a 128 x 128 square, so
// changing this size would not rescale the pictures; it would only crop them or leave empty
// margins.
constexpr int kIcon = 128;

// An ellipse a fifth as tall as it is wide. Callers draw it before the object, so that the object
// covers the part of the shadow beneath it.
void Shadow(Canvas& c, float cx, float y, float rx) {
  c.Fill(Ellipse(cx, y, rx, rx * 0.2f), WithAlpha(pal::Ink(), 0.25f), 5);
}

// The rim is the whole shape grown by 2.4 and painted first; the fill then covers all but that
// outer band. The object therefore ends up 2.4 pixels larger on each side than the shape passed
// in, and a translucent fill lets the rim colour show through from below.
void Body(Canvas& c, const Shape& s, const Paint& fill, Rgba rim) {
  c.Fill(Grow(s, 2.4f), rim);
  c.Fill(s, fill);
}

// The range y0 to y1 is in icon coordinates, not relative to the shape being filled. Callers
// usually pass the shape's own top and bottom: a lid at y 38 that is 22 tall gets 38 to 60. The
// defaults suit an object filling most of the icon's height.
Paint Vert(Rgba top, Rgba bottom, float y0 = 16, float y1 = 112) {
  return paint::Vertical(y0, top, y1, bottom);
}

// The qualified shape::Glint is needed because this function has the same name and would otherwise
// hide the shape builder.
void Glint(Canvas& c, float x, float y, float r) {
  c.Fill(shape::Glint(x, y, r, 0.2f), WithAlpha(pal::White(), 0.95f));
}

// Built back to front: box, lid, ribbon, bow, then the mark. The lid overlaps the top of the box
// and overhangs it by 6 on each side. A mark of 0 matches none of the branches and leaves the box
// plain, which is how DrawItemIcon shows a code it does not know.
void GiftBox(Canvas& c, Rgba box, Rgba ribbon, int mark) {
  Shadow(c, 64, 112, 44);
  Shape lower = RoundRect(22, 52, 84, 58, 8);
  Shape lid = RoundRect(16, 38, 96, 22, 7);
  Body(c, lower, Vert(Lighten(box, 0.1f), Darken(box, 0.15f), 52, 110), Darken(box, 0.5f));
  Body(c, lid, Vert(Lighten(box, 0.25f), box, 38, 60), Darken(box, 0.5f));
  // Clipping the strip to the union of box and lid keeps it on the object if either of them is
  // moved or made smaller.
  c.Fill(Intersect(RoundRect(56, 38, 16, 72, 0), Union(lower, lid)),
         Vert(Lighten(ribbon, 0.2f), ribbon));
  // The sign mirrors one loop about x = 64: the outer points lie at x 30 and 34 on the left, and
  // at 94 and 98 on the right.
  for (float s : {-1.f, 1.f}) {
    Shape loop = Grow(Polygon({{64, 38}, {64 + s * 30, 16}, {64 + s * 34, 36}}), 3);
    Body(c, loop, Vert(Lighten(ribbon, 0.25f), ribbon, 12, 40), Darken(ribbon, 0.5f));
  }
  // Drawn after both loops so that the knot hides the point where they meet.
  Body(c, Circle(64, 36, 7), paint::Solid(Lighten(ribbon, 0.15f)), Darken(ribbon, 0.5f));
  if (mark == 1) {  // a question mark: something random inside
    Path hook({50, 72});
    hook.Cubic({50, 58}, {78, 58}, {78, 72});
    hook.Cubic({78, 80}, {64, 80}, {64, 90});
    Shape q = Union(hook.Stroke(4.5f), Circle(64, 100, 4.2f));
    // A grown copy in a dark tone of the box's own colour goes under the mark, so that the pale
    // mark stands out whatever box colour the caller chose. The other two marks do the same.
    c.Fill(Grow(q, 2.5f), WithAlpha(Darken(box, 0.5f), 0.9f));
    c.Fill(q, pal::White());
  } else if (mark == 2) {  // a check: one of your choice
    Shape tick = Polyline({{44, 80}, {58, 94}, {84, 66}}, 5);
    c.Fill(Grow(tick, 2.5f), Darken(box, 0.5f));
    c.Fill(tick, pal::White());
  } else if (mark == 3) {  // a jigsaw piece
    Shape piece = Union(RoundRect(46, 66, 36, 36, 4), Union(Circle(64, 64, 8), Circle(84, 84, 8)));
    c.Fill(Grow(piece, 2.5f), Darken(box, 0.5f));
    c.Fill(piece, pal::GoldLight());
  }
  Glint(c, 30, 44, 7);
}

void Bulb(Canvas& c) {
  Shadow(c, 64, 114, 26);
  // The glow fades to zero alpha at radius 46, exactly the circle's edge, so no hard border shows.
  // It comes before the glass so that it lies behind it.
  c.Fill(Circle(64, 50, 46), paint::Radial(64, 50, 46,
                                           {{0, WithAlpha(pal::GoldLight(), 0.7f)},
                                            {1, WithAlpha(pal::GoldLight(), 0)}}));
  // The tapering neck starts at y 66, still inside the round part, which reaches down to y 78, so
  // the union has no gap.
  Shape bulb = Union(Circle(64, 50, 28), Polygon({{46, 66}, {82, 66}, {74, 88}, {54, 88}}));
  Body(c, bulb,
       paint::Radial(56, 40, 44, {{0, Hex(0xFFF6D2)}, {0.5f, pal::GoldLight()}, {1, pal::Gold()}}),
       pal::GoldDeep());
  c.Fill(Polyline({{56, 80}, {56, 64}, {60, 58}, {68, 58}, {72, 64}, {72, 80}}, 1.6f),
         WithAlpha(pal::GoldDeep(), 0.85f));
  Body(c, RoundRect(52, 88, 24, 20, 5), Vert(pal::GreyTop(), pal::GreyBottom(), 88, 108),
       pal::GreyDeep());
  c.Fill(Segment({46, 36}, {52, 28}, 3), WithAlpha(pal::White(), 0.85f));
}

void TicketIcon(Canvas& c) {
  Shadow(c, 64, 110, 44);
  Shape body = RoundRect(12, 34, 104, 60, 10);
  // The notches are cut before the ticket is tilted, because their centres at x 12 and 116 lie on
  // the upright card's side edges.
  for (float side : {12.f, 116.f}) body = Subtract(body, Circle(side, 64, 11));
  body = Rotate(body, 64, 64, -12);
  Body(c, body, Vert(pal::AccentTop(), pal::AccentBottom(), 28, 100), pal::AccentDeep());
  // Dots at y 41, 52.5, 64, 75.5 and 87, centred on the middle of the ticket. They turn by the
  // same angle about the same point as the body; a change to the tilt has to be made in each of
  // these calls.
  for (int i = 0; i < 5; ++i)
    c.Fill(Rotate(Circle(80, 41 + i * 11.5f, 2.6f), 64, 64, -12), pal::Cream());
  c.Fill(Rotate(Grow(Star(48, 65, 15, 7, 5), 1.5f), 64, 64, -12), pal::Cream());
}

// The outer points l, tl, tr, r and tip form the silhouette, and il and ir divide it into facets.
// The facets share these points, so moving one reshapes all its neighbours together.
void RubyIcon(Canvas& c) {
  Shadow(c, 64, 114, 34);
  const Vec l{16, 48}, tl{40, 20}, tr{88, 20}, r{112, 48}, tip{64, 112};
  const Vec il{50, 48}, ir{78, 48};
  Body(c, Polygon({l, tl, tr, r, tip}), paint::Solid(Hex(0xD62E58)), Hex(0x7E1234));
  // Each facet is grown by 0.4 to overlap its neighbours slightly; otherwise the base red would
  // show as thin seams between them.
  auto facet = [&](std::vector<Vec> pts, Rgba col) {
    c.Fill(Grow(Polygon(std::move(pts)), 0.4f), col);
  };
  facet({tl, tr, ir, il}, Hex(0xFF8FA6));
  facet({l, tl, il}, Hex(0xF45C80));
  facet({tr, r, ir}, Hex(0xC9264F));
  facet({l, il, tip}, Hex(0xE23A63));
  facet({il, ir, tip}, Hex(0xF06383));
  facet({ir, r, tip}, Hex(0xA81640));
  Glint(c, 82, 30, 11);
}

// The gradient runs from upper left to lower right in shades derived from the one colour passed
// in, so each character's heart needs only that colour.
void Heart(Canvas& c, Rgba color) {
  Shadow(c, 64, 112, 36);
  Shape heart = shape::Heart(64, 62, 96);
  Body(c, heart,
       paint::Linear({36, 20}, {84, 110},
                     {{0, Lighten(color, 0.45f)}, {0.5f, color}, {1, Darken(color, 0.25f)}}),
       Darken(color, 0.55f));
  c.Fill(Rotate(Ellipse(42, 40, 11, 6), 42, 40, -40), WithAlpha(pal::White(), 0.7f), 1);
}

// A card: the character named by the card code's third digit (14101 → 101), with one to
// three stars for its rarity (x03 R, x02 SR, x01 SSR).
void CardIcon(Canvas& c, int card) {
  Shadow(c, 64, 116, 38);
  // For 14203, 14203 / 100 is 142, whose last digit 2 gives character 102, and 14203 % 100 is 3,
  // which gives one star. A digit outside 1 to 5 falls back to character 101, and an ending other
  // than 1 or 2 counts as one star.
  const int character = 100 + (card / 100) % 10;
  const int code = character >= 101 && character <= 105 ? character : 101;
  const int stars = card % 100 == 1 ? 3 : card % 100 == 2 ? 2 : 1;
  Shape shape = RoundRect(24, 10, 80, 104, 8);
  const Rgba rim = stars == 3 ? pal::GoldDeep() : stars == 2 ? Hex(0x8A90A8) : Hex(0xA87A5A);
  Body(c, shape,
       Vert(stars == 3 ? pal::GoldLight() : Hex(0xE8ECF4), stars == 3 ? pal::Gold() : Hex(0xB8BCCC),
            10, 114),
       rim);
  Canvas face = Portrait(code, Face::Smile, 68, true);
  c.Draw(face, 30, 20);
  c.Fill(RoundRect(32, 94, 64, 14, 5), CharacterColour(code));
  // Stars stand 20 apart and centred on x 64: one at 64, two at 54 and 74, three at 44, 64 and 84.
  for (int i = 0; i < stars; ++i)
    c.Fill(Star(64 - (stars - 1) * 10 + i * 20.f, 101, 5.5f, 2.4f, 5), pal::White());
}

void PhotoIcon(Canvas& c) {
  Shadow(c, 64, 112, 40);
  Shape frame = Rotate(RoundRect(18, 24, 92, 80, 6), 64, 64, 6);
  Body(c, frame, paint::Solid(Hex(0xFFFDF8)), pal::GreyDeep());
  Shape photo = Rotate(RoundRect(26, 32, 76, 56, 3), 64, 64, 6);
  c.Fill(photo, Vert(Hex(0x6A5AA8), Hex(0xE8A0B4), 32, 88));
  // The sun and the hills are cut to the tilted print, so they cannot spill onto the white border.
  // The hills come second and would cover the sun where they met.
  c.Fill(Intersect(Circle(84, 50, 9), photo), Hex(0xFFF4D8));
  c.Fill(Intersect(Union(Ellipse(44, 92, 30, 18), Ellipse(80, 96, 36, 20)), photo), Hex(0x3A2E5A));
}

void TeaTin(Canvas& c) {
  Shadow(c, 64, 112, 36);
  Shape tin = RoundRect(34, 34, 60, 76, 10);
  // Both gradient points have y 0, so the colour changes only from left to right; the bright stop
  // near the middle makes the flat rectangle look round.
  Body(c, tin,
       paint::Linear({34, 0}, {94, 0},
                     {{0, Hex(0x5A8A6A)}, {0.45f, Hex(0x8AC49A)}, {1, Hex(0x4A7A5A)}}),
       Hex(0x224A32));
  Body(c, RoundRect(30, 24, 68, 16, 6), Vert(pal::GoldLight(), pal::Gold(), 24, 40),
       pal::GoldDeep());
  c.Fill(RoundRect(40, 58, 48, 34, 6), Hex(0xFFF8EC));
  // A chamomile flower on the label.
  for (int k = 0; k < 8; ++k) {
    double a = k * std::numbers::pi / 4;
    c.Fill(Rotate(Ellipse(64 + 8 * static_cast<float>(std::cos(a)),
                          75 + 8 * static_cast<float>(std::sin(a)), 5, 2.6f),
                  64, 75, static_cast<float>(a * 180 / std::numbers::pi)),
           pal::White());
  }
  c.Fill(Outline(Circle(64, 75, 11), 0.6f), WithAlpha(pal::GreyDeep(), 0.4f));
  c.Fill(Circle(64, 75, 4.5f), pal::Gold());
  Glint(c, 44, 44, 6);
}

void Gloves(Canvas& c) {
  Shadow(c, 64, 112, 42);
  const Rgba leather = Hex(0x8A5A3A), rim = Hex(0x3A2214);
  // The second glove is drawn over the first. Each is shifted by ox and tilted by rot about its
  // own pivot.
  for (int side = 0; side < 2; ++side) {
    float ox = side ? 20 : -8, rot = side ? 14.f : -10.f;
    Shape glove =
        Union(RoundRect(40 + ox, 54, 38, 52, 10),
              Union(Union(RoundRect(40 + ox, 26, 9, 34, 4.5f), RoundRect(50 + ox, 20, 9, 40, 4.5f)),
                    Union(RoundRect(60 + ox, 24, 9, 36, 4.5f), RoundRect(70 + ox, 32, 8, 30, 4))));
    // The thumb is turned on its own first and then joined to the hand, so that the tilt on the
    // next line carries it along.
    glove = Union(glove, Rotate(RoundRect(26 + ox, 60, 22, 10, 5), 36 + ox, 64, -40));
    glove = Rotate(glove, 60 + ox, 70, rot);
    Body(c, glove, Vert(Lighten(leather, 0.2f), Darken(leather, 0.1f), 20, 106), rim);
    // The cuff repeats the glove's pivot and angle because it is a separate shape with its own
    // colour; its lower edge at y 106 matches that of the palm.
    c.Fill(Rotate(RoundRect(40 + ox, 94, 38, 12, 4), 60 + ox, 70, rot), Darken(leather, 0.25f));
  }
}

void Violets(Canvas& c) {
  Shadow(c, 64, 112, 40);
  // A small frame of pressed flowers.
  Shape frame = RoundRect(22, 18, 84, 94, 6);
  Body(c, frame, Vert(Hex(0xC99A5A), Hex(0x9A6A3A), 18, 112), Hex(0x5A3A1A));
  c.Fill(RoundRect(30, 26, 68, 78, 3), Hex(0xFBF4E4));
  // Stems go in before the flowers, so that the petals cover their upper ends.
  for (float x : {50.f, 64.f, 78.f}) c.Fill(Segment({x, 50}, {64, 96}, 1.4f), Hex(0x5A8A4A));
  const Vec heads[] = {{50, 46}, {64, 38}, {78, 48}, {58, 62}, {72, 62}};
  for (Vec p : heads) {
    for (int k = 0; k < 5; ++k) {
      // Petals are 72 degrees apart. Subtracting a quarter turn puts the first one straight up,
      // since y grows downwards.
      double a = k * 2 * std::numbers::pi / 5 - std::numbers::pi / 2;
      c.Fill(Circle(p.x + 4.5f * static_cast<float>(std::cos(a)),
                    p.y + 4.5f * static_cast<float>(std::sin(a)), 4),
             Hex(0x8A5AC8));
    }
    c.Fill(Circle(p.x, p.y, 2), Hex(0xF5D77A));
  }
}

void StarAtlas(Canvas& c) {
  Shadow(c, 64, 112, 44);
  Shape cover = Rotate(RoundRect(26, 24, 76, 84, 6), 64, 66, -8);
  Body(c, Rotate(RoundRect(30, 96, 70, 10, 3), 64, 66, -8), paint::Solid(Hex(0xFBF4E4)),
       Hex(0xA88A6A));
  Body(c, cover, Vert(Hex(0x3A4A8A), Hex(0x1E2A5A), 24, 108), Hex(0x10183A));
  c.Fill(Rotate(Outline(RoundRect(36, 34, 56, 60, 4), 1.6f), 64, 66, -8), pal::Gold());
  const Vec stars[] = {{48, 50}, {62, 44}, {76, 56}, {70, 72}, {52, 76}, {84, 82}};
  // The line joins the first five stars in order; the sixth, at 84, 82, stands alone. Lines and
  // stars take the cover's tilt so that they stay on it.
  c.Fill(Rotate(Polyline({stars[0], stars[1], stars[2], stars[3], stars[4]}, 0.8f), 64, 66, -8),
         WithAlpha(pal::GoldLight(), 0.8f));
  for (Vec p : stars) c.Fill(Rotate(Star(p.x, p.y, 4.5f, 2, 5), 64, 66, -8), pal::GoldLight());
  Glint(c, 34, 30, 6);
}

void FountainPen(Canvas& c) {
  Shadow(c, 64, 112, 40);
  // The parts are laid out as an upright pen and turned 40 degrees about the icon's centre. The
  // gradients are not turned with them: they stay in icon coordinates, which is why the barrel's
  // runs over the wide span from x 20 to 110.
  Shape barrel = Rotate(RoundRect(58, 14, 16, 70, 7), 64, 64, 40);
  Shape nib = Rotate(Polygon({{58, 84}, {74, 84}, {66, 112}}), 64, 64, 40);
  Body(c, barrel,
       paint::Linear({20, 0}, {110, 0},
                     {{0, Hex(0x2E2A4A)}, {0.5f, Hex(0x5A4E8A)}, {1, Hex(0x1E1A34)}}),
       Hex(0x0E0C1A));
  Body(c, nib, Vert(pal::GoldLight(), pal::GoldDeep(), 80, 112), Hex(0x6A4A1A));
  Shape moon = Rotate(Subtract(Circle(66, 36, 7), Circle(69, 33, 6)), 64, 64, 40);
  c.Fill(moon, pal::GoldLight());
  c.Fill(Rotate(RoundRect(56, 62, 20, 5, 2), 64, 64, 40), pal::Gold());
  // A curl of ink.
  Path ink({24, 106});
  ink.Cubic({36, 92}, {48, 116}, {60, 100});
  c.Fill(ink.Stroke(2.2f), Hex(0x3A3A8A));
}

void MoonBiscuits(Canvas& c) {
  Shadow(c, 64, 112, 44);
  Body(c, Ellipse(64, 90, 52, 18), Vert(pal::Cream(), pal::CreamShade(), 72, 108),
       pal::CreamLine());
  const Vec at[] = {{46, 72}, {82, 70}, {64, 56}};
  // Each crescent is a disc with a smaller disc, offset up and to the right, taken out of it. The
  // last biscuit lies over the first two.
  for (Vec p : at) {
    Shape moon = Subtract(Circle(p.x, p.y, 20), Circle(p.x + 9, p.y - 6, 16));
    Body(c, moon, paint::Radial(p.x - 6, p.y - 4, 26, {{0, Hex(0xF7D698)}, {1, Hex(0xD9A04E)}}),
         Hex(0x8A5A22));
    for (int k = 0; k < 3; ++k)
      c.Fill(Circle(p.x - 10 + k * 4.f, p.y + 4 - k * 5.f, 1.4f), Hex(0xB07A3A));
  }
}

void BellCharm(Canvas& c) {
  Shadow(c, 64, 114, 28);
  Path string({64, 8});
  string.Quad({60, 20}, {64, 34});
  c.Fill(string.Stroke(1.6f), Hex(0xE25C7E));
  Body(c, Grow(Polygon({{64, 30}, {76, 22}, {76, 38}}), 1), paint::Solid(Hex(0xE25C7E)),
       Hex(0x8A2A44));
  Body(c, Grow(Polygon({{64, 30}, {52, 22}, {52, 38}}), 1), paint::Solid(Hex(0xE25C7E)),
       Hex(0x8A2A44));
  // The outline goes down the left side, along the base and up the right side, mirrored about x =
  // 64: 52 pairs with 76, 44 with 84 and 30 with 98. A change to one side needs the same change on
  // the other to keep the bell symmetrical.
  Path bell({52, 44});
  bell.Quad({46, 52}, {44, 74});
  bell.Quad({42, 88}, {30, 94});
  bell.Line({98, 94});
  bell.Quad({86, 88}, {84, 74});
  bell.Quad({82, 52}, {76, 44});
  bell.Quad({64, 36}, {52, 44});
  Body(c, bell.Fill(),
       paint::Linear({30, 0}, {98, 0},
                     {{0, pal::GoldDeep()}, {0.35f, pal::GoldLight()}, {1, pal::GoldDeep()}}),
       Hex(0x6A4A1A));
  Body(c, Circle(64, 100, 7), paint::Solid(pal::Gold()), Hex(0x6A4A1A));
  Glint(c, 54, 58, 6);
}

void Megaphone(Canvas& c) {
  Shadow(c, 64, 114, 40);
  Shape horn = Polygon({{30, 54}, {84, 26}, {84, 98}, {30, 74}});
  Body(c, horn, Vert(pal::GreyTop(), pal::GreyBottom(), 26, 98), pal::GreyDeep());
  Body(c, RoundRect(20, 52, 14, 24, 4), paint::Solid(pal::Grey()), pal::GreyDeep());
  // The mouth spans y 26 to 98, the same as the wide end of the horn, so it closes the horn
  // exactly.
  Body(c, Ellipse(86, 62, 8, 36), paint::Solid(pal::GreyTop()), pal::GreyDeep());
  // The ring and slash come last, to lie across the whole object. The slash ends about 48 from the
  // centre, within the ring's radius of 50, so its tips meet the band.
  c.Fill(Outline(Circle(64, 64, 50), 6), pal::Accent());
  c.Fill(Segment({30, 98}, {98, 30}, 6), pal::Accent());
}

void Postcard(Canvas& c) {
  Shadow(c, 64, 112, 44);
  Shape card = Rotate(RoundRect(14, 30, 100, 70, 4), 64, 64, -8);
  Body(c, card, paint::Solid(Hex(0xFFFDF8)), pal::GreyDeep());
  Shape pic = Rotate(RoundRect(20, 36, 56, 58, 2), 64, 64, -8);
  c.Fill(pic, Vert(Hex(0x3A3A8A), Hex(0xE8A0B4), 36, 94));
  // The picture's contents are placed without the tilt and then cut to the tilted picture area, so
  // they stop cleanly at its edge.
  c.Fill(Intersect(Circle(58, 52, 8), pic), Hex(0xFFF4D8));
  c.Fill(Intersect(Polygon({{30, 94}, {40, 60}, {46, 60}, {56, 94}}), pic), Hex(0x241C3E));
  c.Fill(Rotate(RoundRect(86, 38, 20, 24, 2), 64, 64, -8), Hex(0xE25C7E));
  for (int k = 0; k < 3; ++k)
    c.Fill(Rotate(Segment({82, 72.f + k * 8}, {106, 72.f + k * 8}, 0.8f), 64, 64, -8),
           pal::GreyDeep());
}

void MoonstoneDust(Canvas& c) {
  Shadow(c, 64, 112, 30);
  c.Fill(Circle(64, 74, 44), paint::Glow(64, 74, 44, 44, WithAlpha(Hex(0xC8E0FF), 0.6f)));
  Shape vial = Union(RoundRect(46, 46, 36, 60, 14), RoundRect(54, 30, 20, 20, 3));
  // The glass paint is only 0.6 opaque, so the darker rim colour that Body lays underneath shows
  // through and tints it.
  Body(c, vial, paint::Solid(WithAlpha(Hex(0xE8F0FF), 0.6f)), Hex(0x5A6A9A));
  // The rectangle sets the level of the contents at y 70, and the intersection gives them the
  // vial's rounded bottom.
  c.Fill(Intersect(vial, RoundRect(40, 70, 50, 40, 0)),
         paint::Vertical(70, Hex(0xD8E8FF), 106, Hex(0x8AA8F0)));
  for (Vec p : {Vec{56, 84}, Vec{70, 92}, Vec{62, 98}, Vec{74, 80}}) Glint(c, p.x, p.y, 4);
  Body(c, RoundRect(50, 22, 28, 12, 4), paint::Solid(Hex(0xA8805A)), Hex(0x5A3A1A));
}

void SilverThread(Canvas& c) {
  Shadow(c, 64, 112, 34);
  Body(c, RoundRect(38, 22, 52, 12, 4), paint::Solid(Hex(0xA8805A)), Hex(0x5A3A1A));
  Body(c, RoundRect(38, 98, 52, 12, 4), paint::Solid(Hex(0xA8805A)), Hex(0x5A3A1A));
  // The wound thread overlaps both reel ends by 2, so drawing it after them hides the joints.
  Body(c, RoundRect(44, 32, 40, 68, 6),
       paint::Linear({44, 0}, {84, 0},
                     {{0, Hex(0x9AA0B0)}, {0.5f, Hex(0xF4F6FA)}, {1, Hex(0x8A90A0)}}),
       Hex(0x4A4E5A));
  // Nine slanting strands, from y 36 to 92 on the left and 4 lower on the right, all within the
  // spool's height.
  for (int k = 0; k < 9; ++k)
    c.Fill(Segment({44, 36.f + k * 7}, {84, 40.f + k * 7}, 0.7f), WithAlpha(Hex(0x6A6E7A), 0.6f));
  Path loose({84, 60});
  loose.Cubic({104, 70}, {90, 100}, {110, 110});
  c.Fill(loose.Stroke(1.3f), Hex(0xD8DCE4));
}

void BellBronze(Canvas& c) {
  Shadow(c, 64, 110, 44);
  Shape shard = Polygon({{22, 84}, {40, 40}, {70, 28}, {104, 54}, {96, 92}, {58, 104}});
  Body(c, shard,
       paint::Linear({22, 28}, {104, 104},
                     {{0, Hex(0xE0A860)}, {0.5f, Hex(0xB8803A)}, {1, Hex(0x7A4A1A)}}),
       Hex(0x4A2A0A));
  // The two lines run from corner to corner of the shard and meet at 58, 62, so the single outline
  // reads as several broken faces. Moving a corner means moving the line that ends there.
  c.Fill(Polyline({{40, 40}, {58, 62}, {96, 92}}, 0.9f), WithAlpha(Hex(0xFFE0A0), 0.6f));
  c.Fill(Polyline({{58, 62}, {58, 104}}, 0.9f), WithAlpha(Hex(0x4A2A0A), 0.6f));
  Glint(c, 70, 40, 7);
}

void StarChartScrap(Canvas& c) {
  Shadow(c, 64, 112, 40);
  Shape paper =
      Polygon({{20, 30}, {60, 22}, {100, 30}, {108, 62}, {96, 100}, {64, 96}, {30, 104}, {24, 70}});
  Body(c, paper, Vert(Hex(0x2E3A6A), Hex(0x1E2650), 22, 104), Hex(0x10183A));
  const Vec stars[] = {{40, 44}, {58, 38}, {72, 52}, {88, 46}, {80, 74}, {52, 80}, {40, 66}};
  // This line and the next share stars[2], which makes the constellation fork there.
  c.Fill(Polyline({stars[0], stars[1], stars[2], stars[3]}, 0.8f),
         WithAlpha(pal::GoldLight(), 0.7f));
  c.Fill(Polyline({stars[2], stars[4], stars[5], stars[6]}, 0.8f),
         WithAlpha(pal::GoldLight(), 0.7f));
  for (Vec p : stars) c.Fill(Star(p.x, p.y, 4.5f, 2, 5), pal::GoldLight());
}

void ChoiceEmblem(Canvas& c, int number) {
  Shadow(c, 64, 112, 40);
  Shape card = RoundRect(24, 16, 80, 96, 12);
  Body(c, card, Vert(pal::Plum(), pal::PlumDeep(), 16, 112), pal::Ink());
  c.Fill(Outline(Grow(card, -6), 1.2f), WithAlpha(pal::Gold(), 0.9f));
  Shape moon = Subtract(Circle(64, 58, 28), Circle(78, 48, 24));
  c.Fill(moon, paint::Radial(52, 62, 34, {{0, Hex(0xFFF9E6)}, {1, Hex(0xEDB95E)}}));
  // The choice's number in pips under the moon: a row of up to eight dots, in two rows.
  for (int i = 0; i < number; ++i) {
    // With number 11, row 0 holds eight pips from x 32.5 to 95.5, and row 1 holds the other three
    // at x 55, 64 and 73. Each row is centred by its own count. Two rows, up to 16 pips, fit above
    // the card's lower edge at y 112; 0 draws none.
    int row = i / 8, col = i % 8, inRow = std::min(number - row * 8, 8);
    float x = 64 - (inRow - 1) * 4.5f + col * 9, y = 94 + row * 9.f;
    c.Fill(Circle(x, y, 3), pal::GoldLight());
  }
  Glint(c, 88, 30, 6);
}

}  // namespace

// Single codes are matched first, then the ranges in the default branch. Most helpers draw onto c,
// while cards and puzzle pieces come back as complete canvases that replace it. An unknown code
// gets a plain gift box rather than an error, so a new item without its own case still has an
// icon.
Canvas DrawItemIcon(int code) {
  Canvas c(kIcon, kIcon);
  switch (code) {
    case 2000:
      TeaTin(c);
      break;
    case 2001:
      Gloves(c);
      break;
    case 2002:
      Violets(c);
      break;
    case 2003:
      StarAtlas(c);
      break;
    case 2004:
      FountainPen(c);
      break;
    case 2005:
      MoonBiscuits(c);
      break;
    case 2006:
      BellCharm(c);
      break;
    case 3000:
      Bulb(c);
      break;
    case 4000:
      TicketIcon(c);
      break;
    case 5001:
      RubyIcon(c);
      break;
    case 6000:
      Megaphone(c);
      break;
    case 9110:
      GiftBox(c, Hex(0x8A6AD0), pal::Gold(), 3);
      break;
    case 9111:
      GiftBox(c, Hex(0xF28CA8), Hex(0xFFF4E8), 1);
      break;
    case 9112:
      GiftBox(c, Hex(0x6AB0E0), Hex(0xE25C7E), 2);
      break;
    case 13001:
      Postcard(c);
      break;
    case 16001:
      MoonstoneDust(c);
      break;
    case 16002:
      SilverThread(c);
      break;
    case 16003:
      BellBronze(c);
      break;
    case 16004:
      StarChartScrap(c);
      break;
    default:
      if (code >= 101 && code <= 105) {
        Heart(c, CharacterColour(code));
      } else if (code >= 8000 && code < 8100) {
        ChoiceEmblem(c, code - 8000);
      } else if (code >= 14101 && code <= 14599) {
        c = DrawCardIcon(code);
      } else if (code >= 9000 && code < 9100) {
        // The offset from 9000 is the piece's index, counted from 0 along the rows of the picture.
        c = DrawPuzzlePiece(PuzzlePicture(), code - 9000, kPuzzleColumns, kPuzzleRows);
      } else {
        GiftBox(c, Hex(0xF5C25E), Hex(0xE25C7E), 0);
      }
  }
  return c;
}

// Accepts any number, not just the range DrawItemIcon passes on; CardIcon falls back to character
// 101 when the digit names none of the five.
Canvas DrawCardIcon(int card) {
  Canvas c(kIcon, kIcon);
  CardIcon(c, card);
  return c;
}

// No item code in DrawItemIcon leads to this picture; it has to be asked for by name.
Canvas DrawPhotoIcon() {
  Canvas c(kIcon, kIcon);
  PhotoIcon(c);
  return c;
}

namespace {

Canvas DrawPoster() {
  // An old festival poster of the bell tower: the tower under a great moon, lanterns, the
  // festival's name, and the warm fade of old paper.
  Canvas c(720, 720);
  art::VerticalGradient(c, {{0, Hex(0x1E2250)}, {0.6f, Hex(0x4A2E6A)}, {1, Hex(0x8A4A6A)}});
  c.Fill(Circle(360, 300, 300), paint::Glow(360, 300, 300, 300, WithAlpha(Hex(0xFFE8B0), 0.5f)));
  c.Fill(Circle(360, 300, 170),
         paint::Radial(320, 260, 260, {{0, Hex(0xFFF6DC)}, {1, Hex(0xF0C878)}}));
  const Rgba ink = Hex(0x1A1430);
  // Tower, wings and roofs are joined into one shape and filled once, giving a single silhouette
  // without seams. Each roof overhangs its wall by 10 on both sides.
  Shape tower =
      Union(RoundRect(300, 250, 120, 470, 0), Polygon({{290, 252}, {430, 252}, {360, 120}}));
  tower = Union(tower, Union(RoundRect(120, 470, 180, 250, 0), RoundRect(420, 450, 180, 270, 0)));
  tower = Union(tower, Union(Polygon({{110, 472}, {310, 472}, {210, 400}}),
                             Polygon({{410, 452}, {610, 452}, {510, 380}})));
  c.Fill(tower, ink);
  // A rectangle with a circle of half its width on the top edge makes the arch. The bell is
  // painted over this lit opening afterwards.
  Shape opening = Union(RoundRect(330, 300, 60, 70, 0), Circle(360, 300, 30));
  c.Fill(opening, Hex(0xFFD98A));
  c.Fill(Union(Ellipse(360, 330, 20, 24), RoundRect(340, 330, 40, 22, 0)), Hex(0xB8803A));
  // One fixed seed feeds the windows, the stars and the paper spots in turn, so the poster comes
  // out the same on every run. Adding or removing a call to Next shifts everything drawn after it.
  art::Random rng(900);
  for (int i = 0; i < 40; ++i) {
    float x = rng.Next() * 720, y = 480 + rng.Next() * 200;
    // Keeps the lights off the central tower, which spans x 300 to 420. The test comes after both
    // numbers are drawn, so a skipped window uses up as many as a painted one.
    if (std::abs(x - 360) < 60) continue;
    // The box is centred on the window and reaches 8 by 10 from its centre, 3 more than the
    // window's half size of 5 by 7. Enlarging the window means enlarging the box as well.
    c.FillWithin(BoxAround(x + 5, y + 7, 8, 10), RoundRect(x, y, 10, 14, 2),
                 paint::Solid(Hex(0xFFD98A)));
  }
  for (int i = 0; i < 2; ++i) {
    Path wire({0, 520.f + i * 60});
    // The curve only bends towards its middle control point: the first wire starts at y 520, is
    // pulled towards 600 and hangs lowest at 560.
    wire.Quad({360, 600.f + i * 60}, {720, 520.f + i * 60});
    c.FillWithin(wire.Bounds(3), wire.Stroke(1.2f), paint::Solid(Hex(0x2A2038)));
    // A lantern hangs at each point of the path except the first, at the left edge. Their number
    // and spacing follow from how Path divides the curve.
    for (size_t k = 1; k < wire.Points().size(); k += 1) {
      Vec p = wire.Points()[k];
      c.FillWithin(BoxAround(p.x, p.y + 10, 9, 11), Ellipse(p.x, p.y + 10, 7, 9),
                   paint::Solid(k % 2 ? Hex(0xF7A8A8) : Hex(0xFFD98A)));
    }
  }
  for (int i = 0; i < 60; ++i) {
    float x = rng.Next() * 720, y = rng.Next() * 260;
    c.FillWithin(BoxAround(x, y, 4, 4), Circle(x, y, 1 + rng.Next() * 1.5f),
                 paint::Solid(WithAlpha(Hex(0xFFF8E0), 0.8f)));
  }
  text::Draw(c, "F\u00caTE DE LA LUNE", 360, 90, {text::Style::SerifBold, 56}, Hex(0xFFF4D8),
             text::Align::Centre, 640, 0.5f);
  text::Draw(c, "OMBRELUNE \u00b7 1925", 360, 690, {text::Style::SerifBold, 34}, Hex(0xFFE8B0),
             text::Align::Centre, 640, 0.5f);
  // The border and lettering come before the sepia wash so that they fade with the rest; the spots
  // after it keep their own colour.
  c.Fill(Outline(RoundRect(14, 14, 692, 692, 10), 4), Hex(0xE9B955));
  // Aged paper: a sepia wash and faint spots.
  art::Tint(c, Hex(0xF2D8B0), 0.3f);
  for (int i = 0; i < 200; ++i) {
    float x = rng.Next() * 720, y = rng.Next() * 720;
    c.FillWithin(BoxAround(x, y, 4, 4), Circle(x, y, 0.8f + rng.Next() * 2),
                 paint::Solid(WithAlpha(Hex(0xC8A070), 0.25f)));
  }
  return c;
}

}  // namespace

// The poster is drawn on the first call and kept until the program ends, so later calls cost
// nothing and the returned reference stays valid. Initialising a local static is thread-safe in
// C++, so icons may be requested from several threads.
const Canvas& PuzzlePicture() {
  static const Canvas poster = DrawPoster();
  return poster;
}

Canvas DrawPuzzlePiece(const Canvas& picture, int index, int columns, int rows) {
  // Each piece is a square of the picture with knobs out on its right and bottom edges and
  // sockets in on its left and top, like a jigsaw; shown on a 128 x 128 icon.
  const int col = index % columns, row = (index / columns) % rows;
  const float cw = static_cast<float>(picture.Width()) / columns,
              ch = static_cast<float>(picture.Height()) / rows;
  // The shorter side of a cell sets the scale, so the picture is not stretched. On a 720 x 720
  // picture cut 4 x 3, cells are 180 x 240 and the square shows the top 180 rows of its cell.
  const float cell = std::min(cw, ch);
  Canvas icon(kIcon, kIcon);
  // The 72-pixel square has a margin of 28 on every side, which leaves room for the knobs,
  // reaching 11 beyond it.
  const float scale = 72 / cell, ox = 28, oy = 28;
  Shape piece = RoundRect(ox, oy, 72, 72, 4);
  // Knobs and sockets share the radius 11 and sit at the middle of an edge, so neighbouring pieces
  // match. The picture's outer edges get neither.
  if (col + 1 < columns) piece = Union(piece, Circle(ox + 72, oy + 36, 11));
  if (row + 1 < rows) piece = Union(piece, Circle(ox + 36, oy + 72, 11));
  if (col > 0) piece = Subtract(piece, Circle(ox, oy + 36, 11));
  if (row > 0) piece = Subtract(piece, Circle(ox + 36, oy, 11));
  icon.Shadow(piece, 0, 3, 4, WithAlpha(pal::Ink(), 0.35f));
  icon.Fill(Grow(piece, 2.5f), pal::Cream());
  const float sx = col * cw, sy = row * ch;
  // Maps an icon pixel back to the picture. For the middle piece of a 3 x 3 cut of a 720 x 720
  // picture, sx is 240 and the scale 0.3, so x 64 gives 240 + 36 / 0.3 = 360, the picture's
  // centre. Knobs reach past the cell and so show the part missing from the neighbour's socket.
  // The picture is captured by reference, which holds because the paint is used before this
  // function returns.
  Paint image = [&picture, sx, sy, scale, ox, oy](float x, float y) {
    int px = static_cast<int>(sx + (x - ox) / scale), py = static_cast<int>(sy + (y - oy) / scale);
    // Pixels on the rim of a border piece can map just outside the picture; clamping repeats its
    // edge pixel instead of reading out of range.
    px = std::clamp(px, 0, picture.Width() - 1);
    py = std::clamp(py, 0, picture.Height() - 1);
    Rgba p = picture.Get(px, py);
    p.a = 1;
    return p;
  };
  icon.Fill(piece, image);
  icon.Fill(Outline(piece, 1), WithAlpha(pal::PlumDeep(), 0.5f));
  return icon;
}

}  // namespace gen
