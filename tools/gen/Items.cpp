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

namespace gen {

namespace {

using namespace shape;
using art::Path;
namespace pal = palette;

constexpr int kIcon = 128;

void Shadow(Canvas& c, float cx, float y, float rx) {
  c.Fill(Ellipse(cx, y, rx, rx * 0.2f), WithAlpha(pal::Ink(), 0.25f), 5);
}

void Body(Canvas& c, const Shape& s, const Paint& fill, Rgba rim) {
  c.Fill(Grow(s, 2.4f), rim);
  c.Fill(s, fill);
}

Paint Vert(Rgba top, Rgba bottom, float y0 = 16, float y1 = 112) {
  return paint::Vertical(y0, top, y1, bottom);
}

void Glint(Canvas& c, float x, float y, float r) {
  c.Fill(shape::Glint(x, y, r, 0.2f), WithAlpha(pal::White(), 0.95f));
}

void GiftBox(Canvas& c, Rgba box, Rgba ribbon, int mark) {
  Shadow(c, 64, 112, 44);
  Shape lower = RoundRect(22, 52, 84, 58, 8);
  Shape lid = RoundRect(16, 38, 96, 22, 7);
  Body(c, lower, Vert(Lighten(box, 0.1f), Darken(box, 0.15f), 52, 110), Darken(box, 0.5f));
  Body(c, lid, Vert(Lighten(box, 0.25f), box, 38, 60), Darken(box, 0.5f));
  c.Fill(Intersect(RoundRect(56, 38, 16, 72, 0), Union(lower, lid)), Vert(Lighten(ribbon, 0.2f), ribbon));
  for (float s : {-1.f, 1.f}) {
    Shape loop = Grow(Polygon({{64, 38}, {64 + s * 30, 16}, {64 + s * 34, 36}}), 3);
    Body(c, loop, Vert(Lighten(ribbon, 0.25f), ribbon, 12, 40), Darken(ribbon, 0.5f));
  }
  Body(c, Circle(64, 36, 7), paint::Solid(Lighten(ribbon, 0.15f)), Darken(ribbon, 0.5f));
  if (mark == 1) {  // a question mark: something random inside
    Path hook({50, 72});
    hook.Cubic({50, 58}, {78, 58}, {78, 72});
    hook.Cubic({78, 80}, {64, 80}, {64, 90});
    Shape q = Union(hook.Stroke(4.5f), Circle(64, 100, 4.2f));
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

void Chocolates(Canvas& c) {
  Shadow(c, 64, 110, 44);
  Shape box = Heart(64, 66, 92);
  Body(c, box, paint::Linear({30, 20}, {90, 110}, {{0, Hex(0xF26A86)}, {1, Hex(0xB8304E)}}), Hex(0x6E1830));
  c.Fill(Grow(Heart(64, 64, 70), 0), paint::Solid(Hex(0x5A2E2A)));
  const Vec spots[] = {{50, 52}, {78, 52}, {64, 68}, {50, 80}, {78, 80}, {64, 94}};
  for (Vec p : spots) {
    Body(c, Circle(p.x, p.y, 8), paint::Radial(p.x - 3, p.y - 3, 12, {{0, Hex(0xA86A4A)}, {1, Hex(0x6A3A26)}}), Hex(0x3A1E16));
    c.Fill(Circle(p.x - 2.5f, p.y - 3, 2.2f), WithAlpha(pal::White(), 0.6f));
  }
  Body(c, RoundRect(84, 24, 28, 14, 5), paint::Solid(pal::Gold()), pal::GoldDeep());
  Glint(c, 32, 40, 7);
}

void Bouquet(Canvas& c) {
  Shadow(c, 64, 114, 30);
  Shape wrap = Polygon({{28, 56}, {100, 56}, {72, 116}, {56, 116}});
  for (float x : {48.f, 64.f, 80.f})
    c.Fill(Segment({x, 56}, {64, 110}, 2.2f), Hex(0x4E8A4E));
  const Vec roses[] = {{44, 46}, {84, 46}, {64, 34}, {56, 60}, {74, 60}};
  const Rgba colors[] = {Hex(0xF06A8A), Hex(0xF28CA8), Hex(0xE0405E), Hex(0xF7B8C8), Hex(0xF06A8A)};
  for (int i = 0; i < 5; ++i) {
    Vec p = roses[i];
    Body(c, Circle(p.x, p.y, 13), paint::Radial(p.x - 3, p.y - 4, 16, {{0, Lighten(colors[i], 0.3f)}, {1, colors[i]}}), Darken(colors[i], 0.5f));
    Path swirl({p.x - 6, p.y});
    swirl.Quad({p.x, p.y - 9}, {p.x + 6, p.y - 1});
    swirl.Quad({p.x + 2, p.y + 6}, {p.x - 2, p.y + 1});
    c.Fill(swirl.Stroke(1.4f), WithAlpha(Darken(colors[i], 0.45f), 0.8f));
  }
  for (Vec p : {Vec{30, 60}, Vec{98, 60}})
    c.Fill(Rotate(Ellipse(p.x, p.y, 12, 6), p.x, p.y, p.x < 64 ? -30.f : 30.f), Hex(0x6FA86A));
  Body(c, wrap, Vert(Hex(0xFFF4E8), Hex(0xE8D8C4), 56, 116), Hex(0xA88A6A));
  Body(c, RoundRect(50, 82, 28, 12, 4), paint::Solid(Hex(0xB07AE0)), Hex(0x5A3A8A));
  Glint(c, 94, 30, 6);
}

void Bear(Canvas& c) {
  Shadow(c, 64, 114, 40);
  const Rgba fur = Hex(0xD9A86E), rim = Hex(0x7A5030);
  for (float s : {-1.f, 1.f}) Body(c, Circle(64 + s * 28, 26, 13), paint::Solid(fur), rim);
  Body(c, Ellipse(64, 92, 34, 24), Vert(Lighten(fur, 0.1f), Darken(fur, 0.1f), 68, 116), rim);
  for (float s : {-1.f, 1.f}) Body(c, Circle(64 + s * 30, 104, 11), paint::Solid(fur), rim);
  Body(c, Circle(64, 50, 30), paint::Radial(56, 40, 40, {{0, Lighten(fur, 0.2f)}, {1, fur}}), rim);
  for (float s : {-1.f, 1.f}) c.Fill(Circle(64 + s * 28, 26, 6), Hex(0xF2C8A0));
  c.Fill(Ellipse(64, 60, 12, 9), Hex(0xF6DCC0));
  c.Fill(Ellipse(64, 56, 4.5f, 3.5f), Hex(0x3A2418));
  for (float s : {-1.f, 1.f}) c.Fill(Circle(64 + s * 12, 46, 3.6f), Hex(0x3A2418));
  c.Fill(Polyline({{58, 64}, {64, 67}, {70, 64}}, 1.2f), Hex(0x3A2418));
  // A ribbon bow at the neck.
  for (float s : {-1.f, 1.f})
    Body(c, Grow(Polygon({{64, 78}, {64 + s * 18, 70}, {64 + s * 18, 86}}), 2), paint::Solid(Hex(0xE25C7E)), Hex(0x8A2A44));
  Body(c, Circle(64, 78, 5), paint::Solid(Hex(0xF27A98)), Hex(0x8A2A44));
}

void Perfume(Canvas& c) {
  Shadow(c, 64, 114, 34);
  Shape bottle = Union(RoundRect(30, 50, 68, 62, 20), RoundRect(52, 38, 24, 16, 4));
  Body(c, bottle, paint::Linear({30, 50}, {98, 112}, {{0, Hex(0xE8D8FF)}, {0.5f, Hex(0xB48CE0)}, {1, Hex(0x7A52B8)}}), Hex(0x4A2E78));
  c.Fill(RoundRect(38, 76, 52, 30, 14), WithAlpha(Hex(0xF7A8C8), 0.7f));
  Body(c, RoundRect(48, 20, 32, 20, 8), Vert(pal::GoldLight(), pal::Gold(), 20, 40), pal::GoldDeep());
  c.Fill(RoundRect(40, 56, 10, 40, 5), WithAlpha(pal::White(), 0.55f));
  Glint(c, 90, 56, 7);
}

void Book(Canvas& c) {
  Shadow(c, 64, 112, 44);
  Shape cover = Rotate(RoundRect(26, 24, 76, 84, 6), 64, 66, -8);
  Shape pages = Rotate(RoundRect(30, 96, 70, 10, 3), 64, 66, -8);
  Body(c, pages, paint::Solid(Hex(0xFBF4E4)), Hex(0xA88A6A));
  Body(c, cover, Vert(Hex(0x5A8AD0), Hex(0x2E4E8C), 24, 108), Hex(0x1E2E5A));
  c.Fill(Rotate(Outline(RoundRect(36, 34, 56, 60, 4), 1.6f), 64, 66, -8), pal::Gold());
  Shape moon = Rotate(Subtract(Circle(64, 62, 14), Circle(72, 56, 12)), 64, 66, -8);
  c.Fill(moon, pal::GoldLight());
  c.Fill(Rotate(Polygon({{80, 100}, {90, 100}, {90, 122}, {85, 116}, {80, 122}}), 64, 66, -8), Hex(0xE25C7E));
  Glint(c, 34, 30, 6);
}

void MusicBox(Canvas& c) {
  Shadow(c, 64, 114, 44);
  Shape base = RoundRect(22, 62, 84, 46, 8);
  Shape lid = Polygon({{20, 62}, {108, 62}, {100, 22}, {28, 22}});
  Body(c, lid, Vert(Hex(0xF7C8D8), Hex(0xE08AA8), 22, 62), Hex(0x8A3A5A));
  c.Fill(Polygon({{30, 58}, {98, 58}, {92, 28}, {36, 28}}), Vert(Hex(0x4A3A8A), Hex(0x2A2458), 28, 58));
  for (Vec p : {Vec{50, 40}, Vec{72, 36}, Vec{84, 48}, Vec{60, 50}})
    c.Fill(Circle(p.x, p.y, 1.6f), pal::White());
  Body(c, base, Vert(Hex(0xFBE0EA), Hex(0xE8A8C0), 62, 108), Hex(0x8A3A5A));
  c.Fill(Outline(RoundRect(30, 70, 68, 30, 5), 1.4f), pal::Gold());
  Body(c, Circle(64, 85, 6), paint::Solid(pal::Gold()), pal::GoldDeep());
  c.Fill(Union(Ellipse(104, 30, 6, 4.5f), RoundRect(108, 6, 3, 24, 1)), Hex(0x8A3A5A));
}

void Pendant(Canvas& c) {
  Shadow(c, 64, 114, 30);
  Path chain({26, 12});
  chain.Quad({40, 70}, {64, 76});
  chain.Quad({88, 70}, {102, 12});
  for (size_t i = 0; i < chain.Points().size(); ++i) {
    Vec q = chain.Points()[i];
    c.Fill(Circle(q.x, q.y, 2.2f), pal::GoldDeep());
    c.Fill(Circle(q.x, q.y, 1.4f), pal::GoldLight());
  }
  Shape gem = Polygon({{64, 72}, {86, 90}, {64, 118}, {42, 90}});
  Body(c, Grow(gem, 4), paint::Solid(pal::Gold()), pal::GoldDeep());
  c.Fill(gem, paint::Linear({44, 74}, {84, 116}, {{0, Hex(0xE8F4FF)}, {0.5f, Hex(0x9AC8F0)}, {1, Hex(0x6A8AD0)}}));
  c.Fill(Polygon({{64, 72}, {86, 90}, {64, 92}}), WithAlpha(pal::White(), 0.35f));
  Glint(c, 56, 86, 7);
}

void Bulb(Canvas& c) {
  Shadow(c, 64, 114, 26);
  c.Fill(Circle(64, 50, 46), paint::Radial(64, 50, 46, {{0, WithAlpha(pal::GoldLight(), 0.7f)}, {1, WithAlpha(pal::GoldLight(), 0)}}));
  Shape bulb = Union(Circle(64, 50, 28), Polygon({{46, 66}, {82, 66}, {74, 88}, {54, 88}}));
  Body(c, bulb, paint::Radial(56, 40, 44, {{0, Hex(0xFFF6D2)}, {0.5f, pal::GoldLight()}, {1, pal::Gold()}}), pal::GoldDeep());
  c.Fill(Polyline({{56, 80}, {56, 64}, {60, 58}, {68, 58}, {72, 64}, {72, 80}}, 1.6f), WithAlpha(pal::GoldDeep(), 0.85f));
  Body(c, RoundRect(52, 88, 24, 20, 5), Vert(pal::GreyTop(), pal::GreyBottom(), 88, 108), pal::GreyDeep());
  c.Fill(Segment({46, 36}, {52, 28}, 3), WithAlpha(pal::White(), 0.85f));
}

void TicketIcon(Canvas& c) {
  Shadow(c, 64, 110, 44);
  Shape body = RoundRect(12, 34, 104, 60, 10);
  for (float side : {12.f, 116.f}) body = Subtract(body, Circle(side, 64, 11));
  body = Rotate(body, 64, 64, -12);
  Body(c, body, Vert(pal::AccentTop(), pal::AccentBottom(), 28, 100), pal::AccentDeep());
  for (int i = 0; i < 5; ++i) c.Fill(Rotate(Circle(80, 41 + i * 11.5f, 2.6f), 64, 64, -12), pal::Cream());
  c.Fill(Rotate(Grow(Star(48, 65, 15, 7, 5), 1.5f), 64, 64, -12), pal::Cream());
}

void RubyIcon(Canvas& c) {
  Shadow(c, 64, 114, 34);
  const Vec l{16, 48}, tl{40, 20}, tr{88, 20}, r{112, 48}, tip{64, 112};
  const Vec il{50, 48}, ir{78, 48};
  Body(c, Polygon({l, tl, tr, r, tip}), paint::Solid(Hex(0xD62E58)), Hex(0x7E1234));
  auto facet = [&](std::vector<Vec> pts, Rgba col) { c.Fill(Grow(Polygon(std::move(pts)), 0.4f), col); };
  facet({tl, tr, ir, il}, Hex(0xFF8FA6));
  facet({l, tl, il}, Hex(0xF45C80));
  facet({tr, r, ir}, Hex(0xC9264F));
  facet({l, il, tip}, Hex(0xE23A63));
  facet({il, ir, tip}, Hex(0xF06383));
  facet({ir, r, tip}, Hex(0xA81640));
  Glint(c, 82, 30, 11);
}

void NoAds(Canvas& c) {
  Shadow(c, 64, 114, 40);
  Shape screen = RoundRect(18, 26, 92, 68, 12);
  Body(c, screen, Vert(Hex(0xF7F0FF), Hex(0xD8CCE8), 26, 94), pal::PlumDeep());
  c.Fill(RoundRect(50, 94, 28, 10, 3), pal::PlumDeep());
  c.Fill(RoundRect(40, 102, 48, 8, 4), pal::Plum());
  // "AD" in blocks, struck through.
  Shape a = Union(Polyline({{34, 76}, {44, 44}, {54, 76}}, 3.5f), Segment({38, 64}, {50, 64}, 3));
  Shape d = Union(Segment({64, 44}, {64, 76}, 3.5f), Outline(Intersect(Ellipse(64, 60, 24, 16), RoundRect(64, 40, 40, 40, 0)), 3.5f));
  c.Fill(Union(a, d), pal::Plum());
  c.Fill(Outline(Circle(64, 60, 42), 5), pal::Accent());
  c.Fill(Segment({34, 90}, {94, 30}, 5), pal::Accent());
}

void Heart(Canvas& c, Rgba color) {
  Shadow(c, 64, 112, 36);
  Shape heart = shape::Heart(64, 62, 96);
  Body(c, heart, paint::Linear({36, 20}, {84, 110}, {{0, Lighten(color, 0.45f)}, {0.5f, color}, {1, Darken(color, 0.25f)}}), Darken(color, 0.55f));
  c.Fill(Rotate(Ellipse(42, 40, 11, 6), 42, 40, -40), WithAlpha(pal::White(), 0.7f), 1);
}

// Folded clothes (style 0–5) or an accessory (style 0–5), coloured by `color`.
void Garment(Canvas& c, bool accessory, int style, Rgba color) {
  Shadow(c, 64, 112, 42);
  const Rgba rim = Darken(color, 0.55f);
  if (!accessory) {
    switch (style % 3) {
      case 0: {  // a jacket
        Shape coat = Polygon({{30, 28}, {52, 20}, {64, 34}, {76, 20}, {98, 28}, {112, 70}, {98, 76}, {94, 56}, {94, 108}, {34, 108}, {34, 56}, {30, 76}, {16, 70}});
        Body(c, coat, Vert(Lighten(color, 0.15f), Darken(color, 0.1f)), rim);
        c.Fill(Polygon({{52, 20}, {64, 34}, {76, 20}, {70, 60}, {64, 70}, {58, 60}}), Hex(0xFBFAF7));
        c.Fill(Segment({64, 60}, {64, 106}, 1.6f), rim);
        for (float y : {74.f, 90.f}) c.Fill(Circle(68, y, 3), pal::Gold());
        break;
      }
      case 1: {  // a dress
        Shape dress = Polygon({{46, 20}, {82, 20}, {80, 50}, {104, 108}, {24, 108}, {48, 50}});
        Body(c, dress, Vert(Lighten(color, 0.2f), color), rim);
        c.Fill(RoundRect(46, 46, 36, 8, 3), Darken(color, 0.2f));
        for (float x : {40.f, 56.f, 72.f, 88.f}) c.Fill(Segment({x + (64 - x) * 0.6f, 56}, {x, 106}, 1), WithAlpha(rim, 0.4f));
        break;
      }
      default: {  // a hoodie
        Shape hood = Polygon({{28, 34}, {64, 18}, {100, 34}, {112, 74}, {98, 78}, {94, 60}, {94, 108}, {34, 108}, {34, 60}, {30, 78}, {16, 74}});
        Body(c, hood, Vert(Lighten(color, 0.15f), Darken(color, 0.1f)), rim);
        c.Fill(Ellipse(64, 36, 20, 12), Darken(color, 0.3f));
        c.Fill(RoundRect(44, 80, 40, 18, 6), Darken(color, 0.12f));
        break;
      }
    }
  } else {
    switch (style % 3) {
      case 0: {  // a ribbon
        for (float s : {-1.f, 1.f})
          Body(c, Grow(Polygon({{64, 62}, {64 + s * 46, 36}, {64 + s * 42, 88}}), 4), Vert(Lighten(color, 0.2f), color), rim);
        Body(c, Circle(64, 62, 11), paint::Solid(Lighten(color, 0.1f)), rim);
        break;
      }
      case 1: {  // a hat
        Body(c, Ellipse(64, 86, 54, 16), Vert(Lighten(color, 0.1f), color, 70, 102), rim);
        Body(c, RoundRect(36, 36, 56, 52, 20), Vert(Lighten(color, 0.2f), color, 36, 88), rim);
        c.Fill(RoundRect(36, 70, 56, 10, 0), Hex(0xFBFAF7));
        break;
      }
      default: {  // a hairpin with a star
        c.Fill(Segment({22, 104}, {86, 40}, 4), Hex(0xB8BCC8));
        Body(c, Grow(Star(86, 40, 26, 12, 5), 2), Vert(Lighten(color, 0.3f), color, 14, 66), rim);
        break;
      }
    }
  }
  Glint(c, 100, 24, 6);
}

void CardIcon(Canvas& c, int character) {
  Shadow(c, 64, 116, 38);
  const int code = character >= 101 && character <= 105 ? character : 101;
  Shape card = RoundRect(24, 10, 80, 104, 8);
  Body(c, card, Vert(pal::GoldLight(), pal::Gold(), 10, 114), pal::GoldDeep());
  Canvas face = Portrait(code, Face::Smile, 68, true);
  c.Draw(face, 30, 22);
  c.Fill(RoundRect(32, 94, 64, 12, 4), CharacterColour(code));
  for (float x : {44.f, 64.f, 84.f}) c.Fill(Star(x, 100, 5, 2.2f, 5), pal::White());
}

void PhotoIcon(Canvas& c) {
  Shadow(c, 64, 112, 40);
  Shape frame = Rotate(RoundRect(18, 24, 92, 80, 6), 64, 64, 6);
  Body(c, frame, paint::Solid(Hex(0xFFFDF8)), pal::GreyDeep());
  Shape photo = Rotate(RoundRect(26, 32, 76, 56, 3), 64, 64, 6);
  c.Fill(photo, Vert(Hex(0x6A5AA8), Hex(0xE8A0B4), 32, 88));
  c.Fill(Intersect(Circle(84, 50, 9), photo), Hex(0xFFF4D8));
  c.Fill(Intersect(Union(Ellipse(44, 92, 30, 18), Ellipse(80, 96, 36, 20)), photo), Hex(0x3A2E5A));
}

}  // namespace

Canvas DrawItemIcon(int code) {
  Canvas c(kIcon, kIcon);
  switch (code) {
    case 2000: Chocolates(c); break;
    case 2001: Bouquet(c); break;
    case 2002: Bear(c); break;
    case 2003: Perfume(c); break;
    case 2004: Book(c); break;
    case 2005: MusicBox(c); break;
    case 2006: Pendant(c); break;
    case 3000: Bulb(c); break;
    case 4000: TicketIcon(c); break;
    case 5001: RubyIcon(c); break;
    case 6000: NoAds(c); break;
    case 9110: GiftBox(c, Hex(0x8A6AD0), pal::Gold(), 3); break;
    case 9111: GiftBox(c, Hex(0xF28CA8), Hex(0xFFF4E8), 1); break;
    case 9112: GiftBox(c, Hex(0x6AB0E0), Hex(0xE25C7E), 2); break;
    default:
      if (code >= 101 && code <= 105) {
        Heart(c, CharacterColour(code));
      } else if (code >= 9000 && code < 9100) {
        static const Canvas picture = PuzzlePicture();
        c = DrawPuzzlePiece(picture, code - 9000, kPuzzleColumns, kPuzzleRows);
      } else {
        GiftBox(c, Hex(0xF5C25E), Hex(0xE25C7E), 0);
      }
  }
  return c;
}

Canvas DrawCostumeIcon(int code, bool accessory, int style, Rgba color) {
  (void)code;
  Canvas c(kIcon, kIcon);
  Garment(c, accessory, style, color);
  return c;
}

Canvas DrawCardIcon(int character) {
  Canvas c(kIcon, kIcon);
  CardIcon(c, character);
  return c;
}

Canvas DrawPhotoIcon() {
  Canvas c(kIcon, kIcon);
  PhotoIcon(c);
  return c;
}

Canvas PuzzlePicture() {
  IllustrationSpec spec;
  spec.cast = {101, 102, 103, 104, 105};
  spec.scene = SceneOf("Courtyard_Night");
  spec.mood = Mood::Festive;
  spec.face = 3;
  spec.closeUp = false;
  return DrawIllustration(spec);
}

Canvas DrawPuzzlePiece(const Canvas& picture, int index, int columns, int rows) {
  // Each piece is a square of the picture with knobs out on its right and bottom edges and
  // sockets in on its left and top, like a jigsaw; shown on a 128 x 128 icon.
  const int col = index % columns, row = (index / columns) % rows;
  const float cw = static_cast<float>(picture.Width()) / columns, ch = static_cast<float>(picture.Height()) / rows;
  const float cell = std::min(cw, ch);
  Canvas icon(kIcon, kIcon);
  const float scale = 72 / cell, ox = 28, oy = 28;
  Shape piece = RoundRect(ox, oy, 72, 72, 4);
  if (col + 1 < columns) piece = Union(piece, Circle(ox + 72, oy + 36, 11));
  if (row + 1 < rows) piece = Union(piece, Circle(ox + 36, oy + 72, 11));
  if (col > 0) piece = Subtract(piece, Circle(ox, oy + 36, 11));
  if (row > 0) piece = Subtract(piece, Circle(ox + 36, oy, 11));
  icon.Shadow(piece, 0, 3, 4, WithAlpha(pal::Ink(), 0.35f));
  icon.Fill(Grow(piece, 2.5f), pal::Cream());
  const float sx = col * cw, sy = row * ch;
  Paint image = [&picture, sx, sy, scale, ox, oy](float x, float y) {
    int px = static_cast<int>(sx + (x - ox) / scale), py = static_cast<int>(sy + (y - oy) / scale);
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
