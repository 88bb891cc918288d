// Necks and outfits. An outfit is a few flat garments (a jacket, the shirt in its opening, a
// collar or a tie) and its details (a sash, an armband, a watch chain, stars, a fencing
// jacket's closure, a sword at the hip), each inked like the rest of the character.
#include <algorithm>
#include <cmath>

#include "CharacterParts.h"

namespace gen::chars {

using namespace shape;
using art::BoxAround;
using art::BoxOf;
using art::Path;

namespace {

enum class Neck { None, Collar, Tie, Ribbon, Cravat, Hood, HighCollar, Scarf };

struct Outfit {
  Rgba main, shade, inner, accent, trim;
  Rgba sleeve{0, 0, 0, 0};  // arms in another colour; none when clear
  Neck neck = Neck::Collar;
  float opening = 0;     // depth of a V opening below the neck, 0 for closed
  float openBottom = 0;  // half width of an open front at the bottom edge, 0 for a V
  bool buttons = false, doubleButtons = false, badge = false, watchChain = false;
  bool stars = false, fencing = false, gown = false, foil = false, cloak = false;
  bool frontTrim = false, epaulettes = false;
  Rgba sash{0, 0, 0, 0};     // a sash across the chest
  Rgba armband{0, 0, 0, 0};  // a band on the left sleeve (the viewer's right)
};

const Rgba kNavy = Hex(0x2F3762), kNavyShade = Hex(0x222848), kWhite = Hex(0xFBFAF7);
const Rgba kGold = Hex(0xE9B955);

Outfit Uniform(Rgba tie, Neck neck) {
  Outfit o{kNavy, kNavyShade, kWhite, tie, kGold};
  o.neck = neck;
  o.opening = 300;
  o.badge = true;
  return o;
}

// The new student (code 12) wears a costume by its item code; 1000, the uniform, for any
// smaller body number.
Outfit OutfitOf(int code, int body) {
  Outfit o;
  const int key = code == 12 ? std::max(body, 1000) * 10 : code * 10 + body;
  switch (key) {
    case 1011:  // navy uniform, lavender sash, the pocket-watch chain
      o = Uniform(Hex(0x3E3A6A), Neck::Tie);
      o.buttons = true;
      o.sash = Hex(0xB6A0E0);
      o.watchChain = true;
      break;
    case 1012:  // formal wear: a cream coat with gold trim, lavender cravat and sash
      o = {Hex(0xF3EEE4), Hex(0xD9D0C0), kWhite, Hex(0xB6A0E0), kGold};
      o.neck = Neck::Cravat;
      o.opening = 250;
      o.doubleButtons = true;
      o.epaulettes = true;
      o.sash = Hex(0xB6A0E0);
      break;
    case 1021:  // uniform buttoned up, the prefect's red armband
      o = Uniform(Hex(0x7A2E2E), Neck::Tie);
      o.opening = 250;
      o.buttons = true;
      o.armband = Hex(0xD2887A);
      break;
    case 1022:  // charcoal formal coat, white cravat, the armband
      o = {Hex(0x3A3A46), Hex(0x2A2A34), kWhite, kWhite, Hex(0xC9CDD6)};
      o.neck = Neck::Cravat;
      o.opening = 240;
      o.doubleButtons = true;
      o.armband = Hex(0xD2887A);
      break;
    case 1031:  // the old high-collared uniform of 1925
      o = {Hex(0x3E4658), Hex(0x2E3444), Hex(0x3E4658), Hex(0xD08959), Hex(0xC9A05A)};
      o.neck = Neck::HighCollar;
      o.buttons = true;
      o.frontTrim = false;
      break;
    case 1032:  // the bell-ringer's cloak
      o = {Hex(0x4A3E46), Hex(0x342A32), Hex(0x3E4658), Hex(0x5A4A52), Hex(0xD08959)};
      o.neck = Neck::Hood;
      o.cloak = true;
      break;
    case 1041:  // uniform open at the front, the yellow scarf
      o = Uniform(Hex(0xE9C659), Neck::Scarf);
      o.opening = 0;
      o.openBottom = 90;
      break;
    case 1042:  // festival wear: midnight jacket sewn with stars, the scarf
      o = {Hex(0x26305E), Hex(0x1A2246), kWhite, Hex(0xE9C659), kGold};
      o.neck = Neck::Scarf;
      o.openBottom = 80;
      o.stars = true;
      break;
    case 1051:  // fencing whites over the uniform, a blue ribbon at the collar
      o = {Hex(0xF7F7F3), Hex(0xDCDDD6), Hex(0xF7F7F3), Hex(0x8A9BDC), Hex(0x8A9BDC)};
      o.neck = Neck::HighCollar;
      o.fencing = true;
      break;
    case 1052:  // masquerade gown with a foil at the hip
      o = {Hex(0x8A9BDC), Hex(0x6A7CC0), Hex(0xF4F0E8), Hex(0x5A6AB0), Hex(0xE8E4F4)};
      o.neck = Neck::None;
      o.gown = true;
      o.foil = true;
      break;
    case 1121:  // the headmistress's plum robe
    case 1122:
      o = {Hex(0x5E3062), Hex(0x44204A), Hex(0x5E3062), Hex(0x9A5A9E), kGold};
      o.neck = Neck::HighCollar;
      o.frontTrim = true;
      break;
    // The new student's wardrobe (item codes of the costumes, body 1 is the uniform).
    case 10000:
      o = Uniform(Hex(0x8A9BDC), Neck::Ribbon);
      break;
    case 10010:  // moonlit masquerade attire
      o = {Hex(0x33285A), Hex(0x241C44), Hex(0xE8E4F4), Hex(0xB6A0E0), Hex(0xD8DCE8)};
      o.neck = Neck::Cravat;
      o.opening = 250;
      o.stars = true;
      o.epaulettes = true;
      break;
    case 10020:  // bell-ringer's cloak
      o = {Hex(0x5A4A40), Hex(0x42362E), kNavy, Hex(0x6A5A4E), Hex(0xD08959)};
      o.neck = Neck::Hood;
      o.cloak = true;
      break;
    case 10030:  // fencing whites
      o = {Hex(0xF7F7F3), Hex(0xDCDDD6), Hex(0xF7F7F3), Hex(0x8A9BDC), Hex(0x8A9BDC)};
      o.neck = Neck::HighCollar;
      o.fencing = true;
      break;
    case 10040:  // stargazer's coat
      o = {Hex(0x26305E), Hex(0x1A2246), kWhite, Hex(0xE9C659), kGold};
      o.neck = Neck::Collar;
      o.openBottom = 80;
      o.stars = true;
      break;
    default:  // 10050, festival finery
      o = {Hex(0xB8434E), Hex(0x942F3C), Hex(0xF7EEDC), Hex(0xF5C25E), kGold};
      o.neck = Neck::Ribbon;
      o.opening = 280;
      o.doubleButtons = true;
      o.epaulettes = true;
      break;
  }
  return o;
}

}  // namespace

void DrawCrescent(Painter& p, float x, float y, float r, Rgba fill, Rgba line) {
  Shape moon = Subtract(Circle(x, y, r), Circle(x + r * 0.45f, y - r * 0.3f, r * 0.85f));
  p.Inked(BoxAround(x, y, r + 4, r + 4), moon, fill, line, 1.2f);
}

// `body` is 1 or 2 for the cast; for the new student it is a costume code (0 or 1000 for the
// uniform).
void DrawBody(Painter& p, const Look& look, const Head& h, int body, float bottom) {
  const Outfit o = OutfitOf(look.code, body);
  const float sw = look.shoulder, waist = look.waist;
  auto P = [&](float dx, float dy) { return h.At(dx, dy); };
  auto B = [&](float dx) { return Vec{h.x + dx, bottom}; };
  const Rgba ink = Darken(o.main, 0.6f);

  // Neck with the shadow of the chin.
  Shape neck = Polygon({P(-30, 60), P(-32, 190), P(32, 190), P(30, 60)});
  Box neckBox = BoxAround(h.x, h.y + 125, 40, 70);
  p.Inked(neckBox, neck, look.skin, look.skinLine, 2);
  p.Clipped(neckBox, Translate(FaceShape(h), 0, 22), look.skinShade, neck);

  if (o.neck == Neck::Hood) {
    Path hood(P(-sw + 36, 200));
    hood.Quad(P(-118, 118), P(-40, 124));
    hood.Quad(P(0, 150), P(40, 124));
    hood.Quad(P(118, 118), P(sw - 36, 200));
    hood.Line(P(0, 230));
    p.Inked(hood.Bounds(4), hood.Fill(), o.accent, Darken(o.accent, 0.55f), 2.4f);
  }

  // The trunk: shoulders, arms hanging at the sides, a waist for fitted clothes.
  Path torso(P(-36, 150));
  torso.Quad(P(-60, 176), P(-sw + 34, 190));
  torso.Quad(P(-sw + 2, 196), P(-sw - 8, 252));
  torso.Quad(P(-sw - 14 + waist * 0.4f, 560), B(-sw - 20 + waist));
  torso.Line(B(sw + 20 - waist));
  torso.Quad(P(sw + 14 - waist * 0.4f, 560), P(sw + 8, 252));
  torso.Quad(P(sw - 2, 196), P(sw - 34, 190));
  torso.Quad(P(60, 176), P(36, 150));
  Shape trunk = torso.Fill();
  Box trunkBox = torso.Bounds(4);
  p.Inked(trunkBox, trunk, paint::Vertical(h.y + 150, o.main, bottom, o.shade), ink, 2.4f);
  if (o.gown) {
    // Puffed shoulders and a lace collar.
    for (float s : {-1.f, 1.f}) {
      Shape puff = Ellipse(h.x + s * (sw - 16), h.y + 214, 40, 34);
      p.Inked(BoxAround(h.x + s * (sw - 16), h.y + 214, 44, 38), puff,
              paint::Vertical(h.y + 180, Lighten(o.main, 0.15f), h.y + 248, o.main), ink, 2.2f);
    }
  }

  for (float s : {-1.f, 1.f}) {
    Path seam(P(s * (sw - 46), 292));
    seam.Quad(P(s * (sw - 50), 600), B(s * (sw - 40 - waist * 0.3f)));
    Path arm = seam;
    arm.Line(B(s * (sw + 40)));
    arm.Line(P(s * (sw + 40), 180));
    Shape armShape = arm.Fill();
    if (o.sleeve.a > 0)
      p.Clipped(arm.Bounds(2), armShape,
                paint::Vertical(h.y + 190, o.sleeve, bottom, Darken(o.sleeve, 0.12f)), trunk);
    else
      p.Clipped(arm.Bounds(2), armShape, WithAlpha(o.shade, 0.55f), trunk);
    p.Clipped(seam.Bounds(3), seam.Stroke(1.7f), ink, trunk);
    p.Clipped(BoxOf({P(s * (sw - 14), 560), P(s * (sw + 4), 590)}, 3),
              Segment(P(s * (sw - 14), 560), P(s * (sw + 4), 590), 1.4f), WithAlpha(ink, 0.6f),
              trunk);
  }
  if (o.armband.a > 0) {
    // On the left sleeve, the viewer's right.
    Path band(P(sw - 40, 340));
    band.Quad(P(sw - 4, 350), P(sw + 26, 336));
    band.Line(P(sw + 30, 390));
    band.Quad(P(sw - 2, 404), P(sw - 42, 394));
    Shape b = Intersect(band.Fill(), trunk);
    Box box = band.Bounds(4);
    p.Inked(box, b, paint::Vertical(h.y + 336, Lighten(o.armband, 0.1f), h.y + 404, o.armband),
            Darken(o.armband, 0.5f), 1.6f);
    p.Clipped(box, Circle(h.x + sw - 6, h.y + 370, 9), kGold, b);
  }
  if (o.stars) {
    art::Random rng(static_cast<uint32_t>(look.code * 7 + body));
    for (int i = 0; i < 26; ++i) {
      float x = h.x + (rng.Next() * 2 - 1) * (sw + 10), y = h.y + 200 + rng.Next() * 640;
      float r = 3 + rng.Next() * 5;
      p.Clipped(BoxAround(x, y, r + 2, r + 2), Star(x, y, r, r * 0.42f, 5),
                WithAlpha(o.trim, 0.85f), trunk);
    }
  }
  if (o.cloak) {
    // A cloak falling from the shoulders over both arms, a clasp at the throat.
    Path cloak(P(-44, 150));
    cloak.Quad(P(-sw + 6, 150), P(-sw - 24, 250));
    cloak.Quad(P(-sw - 34, 600), B(-sw - 34));
    cloak.Line(B(-60));
    cloak.Quad(P(-40, 500), P(-20, 200));
    cloak.Line(P(20, 200));
    cloak.Quad(P(40, 500), B(60));
    cloak.Line(B(sw + 34));
    cloak.Quad(P(sw + 34, 600), P(sw + 24, 250));
    cloak.Quad(P(sw - 6, 150), P(44, 150));
    Shape c = cloak.Fill();
    p.Inked(cloak.Bounds(6), c, paint::Vertical(h.y + 150, Lighten(o.main, 0.08f), bottom, o.shade),
            ink, 2.4f);
    for (float s : {-1.f, 1.f})
      p.Clipped(BoxOf({P(s * 90, 260), B(s * 100)}, 4), Segment(P(s * 90, 280), B(s * 110), 1.5f),
                WithAlpha(ink, 0.6f), c);
  }

  // The opening at the front: a V down to `opening`, or an open front widening downwards.
  Shape front;
  Box frontBox = trunkBox;
  bool hasFront = false;
  if (o.openBottom > 0) {
    Path f(P(-34, 150));
    f.Quad(P(-44, 420), B(-o.openBottom));
    f.Line(B(o.openBottom));
    f.Quad(P(44, 420), P(34, 150));
    front = f.Fill();
    frontBox = f.Bounds(3);
    hasFront = true;
  } else if (o.opening > 0) {
    front = Polygon({P(-38, 150), P(0, o.opening), P(38, 150)});
    frontBox = BoxOf({P(-38, 150), P(0, o.opening), P(38, 150)}, 3);
    hasFront = true;
  }
  if (hasFront) {
    p.Inked(frontBox, Intersect(front, trunk),
            paint::Vertical(h.y + 150, o.inner, bottom, Darken(o.inner, 0.1f)), ink, 2.2f);
    for (float s : {-1.f, 1.f}) {
      Shape lapel =
          o.openBottom > 0
              ? Polygon({P(s * 36, 152), P(s * 74, 206), P(s * 56, 250), P(s * 46, 380)})
              : Polygon({P(s * 38, 152), P(s * 70, 196), P(s * 40, 230), P(s * 6, o.opening - 10)});
      p.Inked(BoxOf({P(s * 36, 152), P(s * 74, 206), P(s * 46, 380), P(s * 6, o.opening)}, 3),
              lapel, o.shade, ink, 1.8f);
    }
  }
  if (o.fencing) {
    // The fencing jacket: a closure running from the collar down the right side, and a
    // padded seam across the chest.
    Path closure(P(10, 180));
    closure.Quad(P(sw * 0.55f, 260), P(sw * 0.62f, 560));
    closure.Line(B(sw * 0.62f));
    p.Clipped(closure.Bounds(4), closure.Stroke(1.8f), ink, trunk);
    for (int i = 0; i < 4; ++i) {
      Vec q = closure.Points()[static_cast<size_t>(3 + i * 2)];
      p.Fill(BoxAround(q.x, q.y, 6, 6), Circle(q.x, q.y, 3.2f), o.shade);
    }
    Path seam(P(-sw + 30, 300));
    seam.Quad(P(0, 330), P(sw - 30, 300));
    p.Clipped(seam.Bounds(4), seam.Stroke(1.2f), WithAlpha(ink, 0.45f), trunk);
  }
  if (o.gown) {
    Path lace(P(-sw + 10, 214));
    lace.Quad(P(0, 260), P(sw - 10, 214));
    Box box = lace.Bounds(10);
    for (size_t i = 0; i < lace.Points().size(); ++i) {
      Vec q = lace.Points()[i];
      p.Inked(BoxAround(q.x, q.y + 4, 10, 10), Circle(q.x, q.y + 4, 7.5f), o.inner,
              Darken(o.inner, 0.4f), 1.2f);
    }
    p.Fill(box, lace.Stroke(3), o.inner);
    // A ribbon at the high waist.
    p.Clipped(BoxAround(h.x, h.y + 520, sw + 30, 16),
              RoundRect(h.x - sw - 30, h.y + 508, 2 * sw + 60, 22, 0), o.accent, trunk);
  }

  // Around the neck.
  switch (o.neck) {
    case Neck::None: {
      Path collar(P(-40, 152));
      collar.Quad(P(0, o.gown ? 236 : 200), P(40, 152));
      p.Fill(BoxAround(h.x, h.y + 190, 46, 50), collar.Stroke(2.2f), Darken(o.main, 0.6f));
      if (o.gown) {
        // The neckline shows skin above the lace.
        Path skin(P(-40, 150));
        skin.Quad(P(0, 236), P(40, 150));
        p.Inked(BoxAround(h.x, h.y + 190, 46, 50), skin.Fill(), look.skin, look.skinLine, 1.6f);
        p.Fill(BoxAround(h.x, h.y + 200, 20, 20), Circle(h.x, h.y + 204, 7), o.accent);
      }
      break;
    }
    case Neck::Collar:
    case Neck::Tie:
    case Neck::Ribbon:
    case Neck::Cravat: {
      const Rgba shirt = o.sleeve.a > 0 ? o.sleeve : kWhite;
      if (o.neck == Neck::Tie) {
        Shape knot = Polygon({P(-10, 170), P(10, 170), P(7, 190), P(-7, 190)});
        Shape blade = Polygon({P(-7, 188), P(7, 188), P(15, 330), P(0, 350), P(-15, 330)});
        Shape tie = Union(blade, knot);
        if (hasFront) tie = Intersect(tie, Grow(front, -1));
        p.Inked(BoxAround(h.x, h.y + 260, 24, 100), tie,
                paint::Vertical(h.y + 170, Lighten(o.accent, 0.1f), h.y + 350, o.accent),
                Darken(o.accent, 0.55f), 1.8f);
      }
      if (o.neck == Neck::Cravat) {
        Shape cravat = Polygon({P(-16, 176), P(16, 176), P(24, 230), P(0, 252), P(-24, 230)});
        p.Inked(BoxAround(h.x, h.y + 214, 30, 44), cravat, o.accent, Darken(o.accent, 0.5f), 1.8f);
        p.Fill(BoxAround(h.x, h.y + 214, 30, 44), Polyline({P(-8, 190), P(0, 214), P(8, 190)}, 1),
               WithAlpha(Darken(o.accent, 0.4f), 0.8f));
        p.Inked(BoxAround(h.x, h.y + 200, 8, 8), Circle(h.x, h.y + 200, 4.5f), kGold,
                Darken(kGold, 0.5f), 1);
      }
      for (float s : {-1.f, 1.f}) {
        Shape point = Polygon({P(s * 34, 140), P(s * 4, 172), P(s * 30, 206), P(s * 52, 164)});
        p.Inked(BoxAround(h.x + s * 30, h.y + 172, 30, 40), point, shirt, Darken(shirt, 0.55f),
                1.8f);
      }
      if (o.neck == Neck::Ribbon) {
        Box box = BoxAround(h.x, h.y + 200, 50, 60);
        for (float s : {-1.f, 1.f}) {
          Shape loop = Polygon({P(0, 186), P(s * 36, 170), P(s * 40, 206)});
          p.Inked(box, Grow(loop, 3), o.accent, Darken(o.accent, 0.55f), 1.8f);
          Shape tail = Polygon({P(s * 4, 192), P(s * 22, 240), P(s * 12, 246), P(s * 2, 200)});
          p.Inked(box, tail, Darken(o.accent, 0.08f), Darken(o.accent, 0.55f), 1.6f);
        }
        p.Inked(box, RoundRect(h.x - 8, h.y + 178, 16, 18, 5), Lighten(o.accent, 0.1f),
                Darken(o.accent, 0.55f), 1.6f);
      }
      break;
    }
    case Neck::Hood: {
      Path rim(P(-46, 136));
      rim.Quad(P(0, 206), P(46, 136));
      Box box = BoxAround(h.x, h.y + 175, 54, 44);
      p.Fill(box, rim.Stroke(8), Darken(o.accent, 0.15f));
      p.Fill(box, rim.Stroke(2.2f), Darken(o.accent, 0.55f));
      // The clasp.
      p.Inked(BoxAround(h.x, h.y + 196, 14, 14), Circle(h.x, h.y + 196, 9), o.trim,
              Darken(o.trim, 0.5f), 1.6f);
      break;
    }
    case Neck::HighCollar: {
      Path collar(P(-38, 108));
      collar.Quad(P(0, 118), P(38, 108));
      collar.Line(P(44, 168));
      collar.Quad(P(0, 186), P(-44, 168));
      Shape band = collar.Fill();
      Box box = BoxAround(h.x, h.y + 148, 50, 44);
      p.Inked(box, band, paint::Vertical(h.y + 108, Lighten(o.main, 0.08f), h.y + 186, o.main), ink,
              2.2f);
      if (!o.fencing) p.Fill(box, Segment(P(0, 114), P(0, 182), 1.6f), Darken(o.main, 0.5f));
      p.Clipped(box, Outline(band, 2.4f), o.trim, band);
      if (o.fencing) {
        // A blue ribbon at the collar.
        Box bow = BoxAround(h.x + 20, h.y + 184, 30, 24);
        for (float s : {-1.f, 1.f})
          p.Inked(bow, Grow(Polygon({P(20, 184), P(20 + s * 22, 174), P(20 + s * 22, 196)}), 2),
                  o.accent, Darken(o.accent, 0.5f), 1.4f);
        p.Inked(bow, Circle(h.x + 20, h.y + 184, 5), Lighten(o.accent, 0.15f),
                Darken(o.accent, 0.5f), 1.2f);
      }
      break;
    }
    case Neck::Scarf: {
      Box box = BoxAround(h.x, h.y + 270, sw, 170);
      Path wrap(P(-72, 148));
      wrap.Quad(P(0, 128), P(72, 148));
      wrap.Quad(P(84, 200), P(52, 228));
      wrap.Quad(P(0, 242), P(-52, 228));
      wrap.Quad(P(-84, 200), P(-72, 148));
      p.Inked(box, wrap.Fill(),
              paint::Vertical(h.y + 140, Lighten(o.accent, 0.1f), h.y + 232, o.accent),
              Darken(o.accent, 0.55f), 2.2f);
      Path tail(P(16, 208));
      tail.Quad(P(40, 300), P(26, 440));
      tail.Line(P(66, 444));
      tail.Quad(P(74, 300), P(58, 214));
      p.Inked(box, tail.Fill(), o.accent, Darken(o.accent, 0.55f), 2);
      for (int i = 0; i < 5; ++i)
        p.Fill(box, Segment(P(30 + i * 8.5f, 438), P(31 + i * 8.5f, 458), 2),
               Darken(o.accent, 0.1f));
      p.Fill(box, Segment(P(-52, 182), P(52, 188), 1.2f), WithAlpha(Darken(o.accent, 0.5f), 0.6f));
      break;
    }
  }

  if (o.buttons) {
    for (int i = 0; i < 4; ++i) {
      float y = (o.opening > 0 ? o.opening + 26.f : 220.f) + i * 80;
      p.Inked(BoxAround(h.x, h.y + y, 10, 10), Circle(h.x, h.y + y, 5.5f), o.trim,
              Darken(o.trim, 0.5f), 1.4f);
    }
    if (o.opening == 0)
      p.Clipped(BoxOf({P(0, 186), B(0)}, 3), Segment(P(0, 186), B(0), 1.5f), ink, trunk);
  }
  if (o.doubleButtons) {
    for (int i = 0; i < 4; ++i)
      for (float s : {-1.f, 1.f}) {
        float y = o.opening + 30.f + i * 74;
        p.Inked(BoxAround(h.x + s * 30, h.y + y, 10, 10), Circle(h.x + s * 30, h.y + y, 5.5f),
                o.trim, Darken(o.trim, 0.5f), 1.4f);
      }
  }
  if (o.frontTrim) {
    const Box strip = BoxOf({P(-12, 180), B(12)}, 2);
    p.Clipped(strip, RoundRect(h.x - 10, h.y + 180, 20, 1000, 0), o.accent, trunk);
    p.Clipped(strip, RoundRect(h.x - 3, h.y + 180, 6, 1000, 0), o.trim, trunk);
  }
  if (o.epaulettes) {
    for (float s : {-1.f, 1.f}) {
      Shape ep = Rotate(RoundRect(h.x + s * (sw - 30) - 26, h.y + 186, 52, 16, 6),
                        h.x + s * (sw - 30), h.y + 194, s * 16);
      p.Inked(BoxAround(h.x + s * (sw - 30), h.y + 194, 36, 26), ep, o.trim, Darken(o.trim, 0.5f),
              1.5f);
    }
  }
  if (o.sash.a > 0) {
    // From the right shoulder (the viewer's left) to the left hip.
    Shape sash = Intersect(
        Polygon({P(-sw + 20, 200), P(-sw + 80, 186), P(sw + 20, 700), P(sw - 40, 730)}), trunk);
    Box box = BoxOf({P(-sw, 180), P(sw + 30, 740)}, 4);
    p.Inked(box, sash,
            paint::Linear(P(-sw, 190), P(sw, 720), {{0, Lighten(o.sash, 0.2f)}, {1, o.sash}}),
            Darken(o.sash, 0.5f), 1.8f);
    p.Clipped(box, Segment(P(-sw + 50, 200), P(sw - 10, 716), 1),
              WithAlpha(Lighten(o.sash, 0.5f), 0.8f), sash);
  }
  if (o.badge) {
    float bx = h.x + sw * 0.5f, by = h.y + 300;
    p.Inked(BoxAround(bx, by, 24, 24), Circle(bx, by, 17), Darken(o.main, 0.2f), ink, 1.6f);
    DrawCrescent(p, bx - 2, by, 10, Hex(0xF5C25E), Hex(0xB07A28));
  }
  if (o.watchChain) {
    // The pocket watch's chain from a button to the pocket.
    Path chain(P(0, o.opening + 26));
    chain.Quad(P(-sw * 0.3f, o.opening + 110), P(-sw * 0.55f, o.opening + 70));
    Box box = chain.Bounds(6);
    for (size_t i = 0; i < chain.Points().size(); ++i) {
      Vec q = chain.Points()[i];
      p.Fill(box, Circle(q.x, q.y, 2.4f), Darken(kGold, 0.45f));
      p.Fill(box, Circle(q.x, q.y, 1.5f), Lighten(kGold, 0.2f));
    }
    p.Fill(BoxAround(h.x - sw * 0.55f, h.y + o.opening + 76, 24, 10),
           RoundRect(h.x - sw * 0.55f - 22, h.y + o.opening + 70, 44, 6, 2), Darken(o.main, 0.4f));
  }
  if (o.foil) {
    // The foil at the left hip: a bell guard and grip, the blade going down.
    const float fx = h.x + sw * 0.72f, fy = h.y + 640;
    Box box = BoxOf({{fx - 40, fy - 90}, {fx + 80, bottom}}, 4);
    p.Inked(box, Segment({fx + 6, fy}, {fx + 60, bottom}, 2.4f), Hex(0xD8DCE4), Hex(0x6A6E7A),
            1.2f);
    p.Inked(box, Ellipse(fx, fy, 26, 12),
            paint::Vertical(fy - 12, Hex(0xF0F2F6), fy + 12, Hex(0xA8ACB8)), Hex(0x5A5E6A), 1.6f);
    p.Inked(box, Rotate(RoundRect(fx - 6, fy - 70, 12, 66, 4), fx, fy, -10), Hex(0x3A3E4A),
            Hex(0x1A1E2A), 1.4f);
    p.Inked(box, Circle(fx - 10, fy - 76, 8), Hex(0xC9CDD6), Hex(0x5A5E6A), 1.4f);
  }
}

}  // namespace gen::chars
