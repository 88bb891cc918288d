// The characters' looks, hair, bodies and outfits, and their atlases.
//
// Drawing order, back to front: hair that falls behind the body, the neck and outfit, the
// back of the head's hair, ears and face, the face features, the fringe and locks in front,
// then brows and glasses. The face features sit between the face and the fringe, so a face is
// redrawn by repainting only the face box with all layers clipped to it.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "CharacterParts.h"

namespace gen {

using namespace shape;
using art::BoxAround;
using art::BoxOf;
using art::Merge;
using art::Path;
using chars::Hair;
using chars::Head;
using chars::Look;
using chars::Painter;

// --- Looks ---------------------------------------------------------------------------------

namespace chars {

namespace {

Look Make(int code, Hair hair, float lift, float shoulder, uint32_t base, uint32_t shade,
          uint32_t light, uint32_t line, uint32_t tip, uint32_t eye, uint32_t lash, float tilt,
          float open, float width, float brow) {
  Look l;
  l.code = code;
  l.hair = hair;
  l.lift = lift;
  l.shoulder = shoulder;
  l.hairBase = Hex(base);
  l.hairShade = Hex(shade);
  l.hairLight = Hex(light);
  l.hairLine = Hex(line);
  l.hairTip = Hex(tip);
  l.eye = Hex(eye);
  l.lash = Hex(lash);
  l.eyeTilt = tilt;
  l.eyeOpen = open;
  l.eyeWidth = width;
  l.browWeight = brow;
  l.skin = Hex(0xFFEADC);
  l.skinShade = Hex(0xF5C8B3);
  l.skinLine = Hex(0x9C5A50);
  l.blush = Hex(0xF7879A);
  l.lip = Hex(0xE9949A);
  return l;
}

const std::vector<Look>& Looks() {
  static const std::vector<Look> looks = {
      Make(101, Hair::Spiky, 14, 172, 0xF4C66E, 0xD69B47, 0xFFEAB4, 0x8A5A22, 0xF4C66E, 0xE98D24,
           0x5A3418, 0, 1.06f, 1.0f, 1.1f),
      Make(102, Hair::Ponytail, -26, 158, 0xDEE6F4, 0xA8B5D6, 0xFFFFFF, 0x56658E, 0xDEE6F4,
           0x4C94DE, 0x2C3B62, 3.5f, 0.88f, 1.06f, 0.85f),
      Make(103, Hair::Swept, -8, 178, 0x312B37, 0x1B171F, 0x625670, 0x0D0A10, 0xC8323F, 0xD43A48,
           0x190E13, 4.5f, 0.8f, 1.06f, 1.3f),
      Make(104, Hair::Fluffy, 22, 160, 0xA66C48, 0x7A4A30, 0xD6A074, 0x4E2C1C, 0xA66C48, 0x4EA06C,
           0x3E2A1E, -3, 1.1f, 0.98f, 0.9f),
      Make(105, Hair::Long, -14, 154, 0xDCC2F1, 0xAB8BCF, 0xF8F0FF, 0x684A8C, 0xDCC2F1, 0x9B62DA,
           0x38224E, 1, 0.96f, 1.0f, 0.8f),
      Make(112, Hair::Heroine, 40, 146, 0x7E4E3C, 0x58342A, 0xB07A62, 0x3A2018, 0x7E4E3C, 0xC85E82,
           0x3A2020, -1, 1.16f, 1.0f, 0.72f),
  };
  return looks;
}

}  // namespace

const Look& LookOf(int code) {
  for (const Look& l : Looks())
    if (l.code == code) return l;
  return Looks().front();
}

Head HeadOf(const Look& look) {
  return {256, 300 + look.lift};
}

}  // namespace chars

const std::vector<int>& CharacterCodes() {
  static const std::vector<int> codes = {101, 102, 103, 104, 105, 112};
  return codes;
}

bool IsLoveInterest(int code) {
  return code >= 101 && code <= 105;
}

Rgba CharacterColour(int code) {
  switch (code) {
    case 101: return Hex(0xF0923A);
    case 102: return Hex(0x4F86D6);
    case 103: return Hex(0xCC3846);
    case 104: return Hex(0x4FA06E);
    case 105: return Hex(0x9A66D8);
    default: return Hex(0xE46F93);
  }
}

Rgba CharacterTint(int code) {
  return Lighten(CharacterColour(code), 0.72f);
}

Rgba CharacterDeep(int code) {
  return Mix(Darken(CharacterColour(code), 0.55f), Hex(0x2B1839), 0.35f);
}

const char* FaceName(Face face) {
  static const char* const names[] = {"None", "Smile", "Laugh", "Angry",    "Shout", "ETC",
                                      "Sad",  "Closed", "Pain", "Evade", "Surprise", "Sleepy"};
  int i = static_cast<int>(face) - 1;
  return i >= 0 && i < kFaceCount ? names[i] : "None";
}

Face FaceAt(int index) {
  return static_cast<Face>(index + 1);
}

namespace {

// --- Hair ----------------------------------------------------------------------------------

struct HairLayers {
  Shape far;    // behind the body
  Shape back;   // the back of the head, behind the face
  Shape front;  // fringe and locks in front of the face
  Box farBox{}, backBox{}, frontBox{};
  bool hasFar = false;
};

// A strand tip: from the current point down to `tip` and back up to `valley`, with a little
// sweep towards `lean`.
void Strand(Path& p, Vec tip, Vec valley, float lean = 0) {
  Vec a = p.Last();
  p.Quad({(a.x + tip.x) / 2 + lean, (a.y + tip.y) / 2 + 6}, tip, 6);
  p.Quad({(tip.x + valley.x) / 2 + lean * 0.5f, (tip.y + valley.y) / 2 + 4}, valley, 6);
}

Shape Blob(std::vector<Vec> centres, float r) {
  Shape s = Circle(centres[0].x, centres[0].y, r);
  for (size_t i = 1; i < centres.size(); ++i) s = Union(s, Circle(centres[i].x, centres[i].y, r));
  return s;
}

HairLayers HairOf(const Look& look, const Head& h) {
  HairLayers L;
  auto P = [&](float dx, float dy) { return h.At(dx, dy); };
  switch (look.hair) {
    case Hair::Spiky: {
      std::vector<Vec> crown;
      const float radii[] = {104, 126, 110, 146, 116, 150, 118, 154, 116, 148, 112, 140, 106, 122};
      const int n = 14;
      for (int i = 0; i < n; ++i) {
        double a = std::numbers::pi * (0.92 + 1.16 * i / (n - 1));
        double lean = (i % 2 == 1) ? 0.07 : 0;  // spikes lean to the right
        crown.push_back(P(static_cast<float>(std::cos(a + lean) * radii[i]),
                          -36 + static_cast<float>(std::sin(a + lean) * radii[i] * 0.9)));
      }
      crown.push_back(P(98, 60));
      crown.push_back(P(84, 92));
      crown.push_back(P(70, 70));
      crown.push_back(P(-70, 70));
      crown.push_back(P(-84, 92));
      crown.push_back(P(-98, 60));
      L.back = Polygon(crown);
      L.backBox = BoxOf(crown, 4);

      Path f(P(100, 14));
      f.Quad(P(114, -50), P(96, -100));
      f.Quad(P(52, -150), P(-10, -142));
      f.Quad(P(-84, -134), P(-106, -60));
      f.Quad(P(-112, -20), P(-98, 18));
      f.Line(P(-84, -26));
      Strand(f, P(-70, 14), P(-56, -32), 3);
      Strand(f, P(-36, 6), P(-22, -40), 3);
      Strand(f, P(2, 4), P(12, -42), 4);
      Strand(f, P(34, 2), P(48, -36), 4);
      Strand(f, P(68, 10), P(80, -28), 4);
      Strand(f, P(94, 16), P(100, 14), 2);
      Shape front = f.Fill();
      // Sideburns in front of the ears and a lock standing up on top.
      front = Union(front, Polygon({P(-106, -16), P(-84, 6), P(-88, 64), P(-100, 40)}));
      front = Union(front, Polygon({P(106, -16), P(84, 6), P(88, 60), P(100, 38)}));
      Path tuft(P(-6, -138));
      tuft.Quad(P(18, -184), P(48, -176));
      tuft.Quad(P(22, -170), P(8, -134));
      front = Union(front, tuft.Fill());
      L.front = front;
      L.frontBox = BoxAround(h.x, h.y - 60, 120, 130);
      break;
    }
    case Hair::Ponytail: {
      L.back = Union(Ellipse(h.x, h.y - 38, 108, 100),
                     Polygon({P(-96, 0), P(-74, 110), P(74, 110), P(96, 0)}));
      L.backBox = BoxAround(h.x, h.y - 10, 112, 130);
      Path f(P(104, -50));
      f.Quad(P(110, 30), P(98, 112));
      f.Line(P(90, 134));
      f.Quad(P(80, 90), P(72, 30));
      f.Line(P(70, -12));
      Strand(f, P(50, 12), P(36, -30), 5);
      Strand(f, P(12, 8), P(-4, -38), 6);
      Strand(f, P(-30, 0), P(-42, -46), 6);
      f.Quad(P(-54, -30), P(-62, -14));
      f.Line(P(-70, -18));
      f.Quad(P(-76, 50), P(-84, 130));
      f.Quad(P(-102, 60), P(-104, -40));
      f.Cubic(P(-100, -140), P(70, -154), P(104, -50), 18);
      Shape front = f.Fill();
      // The ponytail over the right shoulder.
      Path tail(P(30, 96));
      tail.Quad(P(126, 120), P(150, 250));
      tail.Quad(P(166, 360), P(140, 478));
      tail.Quad(P(136, 360), P(114, 276));
      tail.Quad(P(98, 190), P(30, 140));
      // It lies in front of the body but behind the face, so it belongs to the back layer.
      L.back = Union(L.back, tail.Fill());
      L.backBox = Merge(L.backBox, BoxOf(tail.Points(), 4));
      L.front = front;
      L.frontBox = BoxAround(h.x, h.y - 50, 116, 190);
      break;
    }
    case Hair::Swept: {
      std::vector<Vec> back;
      const float radii[] = {104, 112, 108, 118, 112, 126, 116, 130, 112, 120};
      for (int i = 0; i < 10; ++i) {
        double a = std::numbers::pi * (0.95 + 1.1 * i / 9.0);
        back.push_back(P(static_cast<float>(std::cos(a) * radii[i]),
                         -38 + static_cast<float>(std::sin(a) * radii[i] * 0.92)));
      }
      back.push_back(P(100, 70));
      back.push_back(P(-92, 60));
      L.back = Polygon(back);
      L.backBox = BoxOf(back, 4);
      Path f(P(-58, -128));
      f.Quad(P(-98, -112), P(-104, -56));
      f.Line(P(-100, -26));
      f.Quad(P(-92, -36), P(-80, -46));
      f.Quad(P(-40, -62), P(-6, -50));
      Strand(f, P(26, 4), P(34, -32), 6);
      Strand(f, P(60, 18), P(68, -18), 6);
      Strand(f, P(90, 40), P(98, -2), 4);
      f.Quad(P(108, 30), P(104, 64));
      f.Quad(P(116, 0), P(110, -60));
      f.Quad(P(92, -134), P(20, -154));
      f.Quad(P(-30, -152), P(-58, -128));
      Shape front = f.Fill();
      // A spiky crown sweeping back.
      front = Union(front, Polygon({P(-40, -140), P(-14, -172), P(10, -150), P(46, -170),
                                    P(52, -140), P(86, -146), P(96, -104), P(0, -120)}));
      L.front = front;
      L.frontBox = BoxAround(h.x, h.y - 56, 124, 124);
      break;
    }
    case Hair::Fluffy: {
      // Soft waves: a round crown of large bumps, a fringe of rounded locks.
      std::vector<Vec> bumps;
      for (int i = 0; i < 8; ++i) {
        double a = std::numbers::pi * (0.95 + 1.1 * i / 7.0);
        bumps.push_back(
            P(static_cast<float>(std::cos(a) * 92), -34 + static_cast<float>(std::sin(a) * 86)));
      }
      for (float s : {-1.f, 1.f}) {
        bumps.push_back(P(s * 96, 40));
        bumps.push_back(P(s * 86, 84));
      }
      L.back = Union(Blob(bumps, 38), Ellipse(h.x, h.y - 34, 104, 98));
      L.backBox = BoxAround(h.x, h.y - 10, 146, 160);
      Path cap(P(104, 10));
      cap.Cubic(P(118, -160), P(-118, -160), P(-104, 10), 18);
      cap.Quad(P(-90, -34), P(-60, -40));
      cap.Line(P(60, -40));
      cap.Quad(P(90, -34), P(104, 10));
      Shape front = cap.Fill();
      const float fx[] = {-80, -54, -27, 0, 27, 54, 80};
      const float fy[] = {-24, -20, -18, -16, -18, -22, -26};
      for (int i = 0; i < 7; ++i) {
        Vec c = P(fx[i], fy[i]);
        float lean = -fx[i] * 0.22f + (i % 2 ? 6.f : -4.f);
        front = Union(front, Rotate(Ellipse(c.x, c.y, 16, 27), c.x, c.y, lean));
      }
      for (float s : {-1.f, 1.f}) {
        Vec a = P(s * 96, 22), b = P(s * 92, 70);
        front = Union(front, Rotate(Ellipse(a.x, a.y, 19, 42), a.x, a.y, -s * 8));
        front = Union(front, Rotate(Ellipse(b.x, b.y, 16, 32), b.x, b.y, s * 10));
      }
      L.front = front;
      L.frontBox = BoxAround(h.x, h.y - 30, 130, 150);
      break;
    }
    case Hair::Long: {
      Path far(P(-104, -40));
      far.Quad(P(-170, 200), P(-204, 560));
      far.Line(P(-200, 660));
      for (int i = 1; i <= 10; ++i) {
        float x = -200 + i * 40.f;
        far.Line(P(x - 20, 690 + (i % 2) * 16));
        far.Line(P(x, 668 + (i % 3) * 6));
      }
      far.Quad(P(170, 200), P(104, -40));
      far.Cubic(P(100, -150), P(-100, -150), P(-104, -40));
      L.far = far.Fill();
      L.farBox = far.Bounds(4);
      L.hasFar = true;
      L.back = Ellipse(h.x, h.y - 38, 106, 100);
      L.backBox = BoxAround(h.x, h.y - 38, 110, 104);
      Path f(P(100, -20));
      f.Cubic(P(104, -150), P(-104, -150), P(-100, -20), 18);
      const float bx[] = {-82, -70, -56, -40, -22, -6, 10, 28, 44, 60, 76, 90, 100};
      const float by[] = {4, -4, 8, 0, 10, 2, 10, 2, 8, -2, 6, -6, -20};
      for (int i = 0; i < 13; ++i) f.Line(P(bx[i], by[i]));
      Shape front = f.Fill();
      for (float s : {-1.f, 1.f}) {
        // Hime side locks cut bluntly at the jaw, and long locks over the chest that taper
        // and sway a little.
        front = Union(front, Polygon({P(s * 104, -24), P(s * 76, -10), P(s * 74, 128),
                                      P(s * 92, 136), P(s * 108, 130)}));
        Path lock(P(s * 98, 30));
        lock.Quad(P(s * 122, 120), P(s * 128, 230));
        lock.Quad(P(s * 140, 330), P(s * 124, 440));
        lock.Line(P(s * 116, 420));
        lock.Quad(P(s * 108, 330), P(s * 104, 240));
        lock.Quad(P(s * 100, 140), P(s * 86, 90));
        front = Union(front, lock.Fill());
      }
      L.front = front;
      L.frontBox = BoxAround(h.x, h.y + 140, 150, 310);
      break;
    }
    case Hair::Heroine: {
      Path far(P(-104, -40));
      far.Quad(P(-140, 160), P(-150, 330));
      far.Quad(P(-130, 380), P(-100, 360));
      far.Quad(P(-60, 390), P(0, 370));
      far.Quad(P(60, 390), P(100, 360));
      far.Quad(P(130, 380), P(150, 330));
      far.Quad(P(140, 160), P(104, -40));
      far.Cubic(P(100, -150), P(-100, -150), P(-104, -40));
      L.far = far.Fill();
      L.farBox = far.Bounds(4);
      L.hasFar = true;
      L.back = Ellipse(h.x, h.y - 38, 106, 100);
      L.backBox = BoxAround(h.x, h.y - 38, 110, 104);
      Path f(P(102, -30));
      f.Quad(P(108, 40), P(96, 120));
      f.Quad(P(84, 70), P(74, 20));
      Strand(f, P(56, 14), P(44, -26), 4);
      Strand(f, P(22, 8), P(8, -34), 5);
      Strand(f, P(-14, 4), P(-28, -36), 5);
      Strand(f, P(-50, 10), P(-62, -20), 4);
      f.Quad(P(-74, 30), P(-82, 126));
      f.Quad(P(-106, 60), P(-104, -40));
      f.Cubic(P(-100, -150), P(100, -150), P(102, -30), 18);
      L.front = f.Fill();
      L.frontBox = BoxAround(h.x, h.y - 10, 120, 150);
      break;
    }
  }
  L.back = art::Accelerate(L.back, L.backBox, 8);
  L.front = art::Accelerate(L.front, L.frontBox, 8);
  if (L.hasFar) L.far = art::Accelerate(L.far, L.farBox, 8);
  return L;
}

Paint HairPaint(const Look& look, const Head& h) {
  if (look.hair == Hair::Swept) {
    // Black hair that turns crimson towards the tips.
    return [=](float x, float y) {
      float t = Clamp01((y - (h.y - 50)) / 80 + (x - h.x) / 400);
      return Mix(look.hairBase, look.hairTip, Smoothstep(0.35f, 1, t));
    };
  }
  return paint::Vertical(h.y - 150, Lighten(look.hairBase, 0.12f), h.y + 120, look.hairBase);
}

// Cel shading of a hair mass: a darker band along its lower edges and a glossy ring broken
// into short arcs, as light catches separate strands.
void ShadeHair(Painter& p, const Look& look, const Head& h, const Shape& hair, Box box,
               bool ring) {
  p.Clipped(box, Subtract(hair, Translate(hair, 0, -13)), WithAlpha(look.hairShade, 0.75f), hair);
  if (ring) {
    const float cx = h.x - 4, cy = h.y - 44, rx = 82, ry = 62;
    for (int i = 0; i < 7; ++i) {
      const double a0 = std::numbers::pi * (1.12 + i * 0.11), a1 = a0 + std::numbers::pi * 0.075;
      std::vector<Vec> arc;
      for (int k = 0; k <= 6; ++k) {
        double a = a0 + (a1 - a0) * k / 6;
        arc.push_back({cx + rx * static_cast<float>(std::cos(a)),
                       cy + ry * static_cast<float>(std::sin(a))});
      }
      const float w = i == 0 || i == 6 ? 2.6f : 4.f;
      p.Clipped(BoxOf(arc, w + 2), Polyline(arc, w), WithAlpha(look.hairLight, 0.85f),
                Grow(hair, -3), 0.8f);
    }
  }
}

void DrawHairLayer(Painter& p, const Look& look, const Head& h, const Shape& s, Box box,
                   bool ring) {
  p.Inked(box, s, HairPaint(look, h), look.hairLine, 2.2f);
  ShadeHair(p, look, h, s, box, ring);
}

// --- Outfits -------------------------------------------------------------------------------

enum class Neck { None, Collar, Tie, Ribbon, Hood, HighCollar, Turtleneck, Sailor };

struct Outfit {
  Rgba main, shade, inner, accent, trim;
  Rgba sleeve{0, 0, 0, 0};  // arms in another colour (a vest over a shirt); none when clear
  Neck neck = Neck::Collar;
  float opening = 0;      // depth of a V opening below the neck, 0 for closed
  float openBottom = 0;   // half width of an open front at the bottom edge, 0 for a V
  bool buttons = false, badge = false, cape = false, chain = false, brooch = false;
  bool strings = false, scarf = false, plaid = false, frontTrim = false, capelet = false;
};

Outfit OutfitOf(int code, int body) {
  Outfit o;
  const Rgba white = Hex(0xFBFAF7), gold = Hex(0xE9B955);
  o.trim = gold;
  switch (code * 10 + body) {
    case 1011:  // cream blazer worn open, loose orange tie
      o = {Hex(0xF2E6CF), Hex(0xD9C4A0), white, Hex(0xF08A3C), gold};
      o.neck = Neck::Tie;
      o.openBottom = 96;
      o.badge = true;
      break;
    case 1012:  // orange hoodie
      o = {Hex(0xF49A4C), Hex(0xDE7A33), white, Hex(0xE0772E), gold};
      o.neck = Neck::Hood;
      o.opening = 215;
      o.strings = true;
      break;
    case 1021:  // buttoned blue coat, standing collar, half cape
      o = {Hex(0x4066B2), Hex(0x2E4C8C), white, Hex(0x22305A), gold};
      o.neck = Neck::HighCollar;
      o.opening = 0;
      o.buttons = true;
      o.cape = true;
      break;
    case 1022:  // white shirt and blue waistcoat, ribbon tie
      o = {Hex(0x4A70B8), Hex(0x385A9A), white, Hex(0x4F86D6), gold};
      o.sleeve = white;
      o.neck = Neck::Ribbon;
      o.opening = 300;
      o.buttons = true;
      break;
    case 1031:  // black jacket open over a crimson hoodie
      o = {Hex(0x2C2830), Hex(0x1D1A21), Hex(0xB8303F), Hex(0x9E2634), Hex(0xC9CDD6)};
      o.neck = Neck::Hood;
      o.openBottom = 116;
      o.strings = true;
      o.chain = true;
      break;
    case 1032:  // crimson flannel open over a black tee
      o = {Hex(0xB8303F), Hex(0x962432), Hex(0x2C2830), Hex(0x2C2830), Hex(0xC9CDD6)};
      o.neck = Neck::None;
      o.openBottom = 110;
      o.plaid = true;
      o.chain = true;
      break;
    case 1041:  // sage cardigan over shirt and tie
      o = {Hex(0x8FBA8A), Hex(0x6E9A6A), white, Hex(0x2F6B4A), gold};
      o.neck = Neck::Tie;
      o.opening = 330;
      o.buttons = true;
      o.badge = true;
      break;
    case 1042:  // cream turtleneck and a green scarf
      o = {Hex(0xF0E7D7), Hex(0xD9CDB7), Hex(0xF0E7D7), Hex(0x5E9E6E), gold};
      o.neck = Neck::Turtleneck;
      o.scarf = true;
      break;
    case 1051:  // plum robe with a violet-lined standing collar and a moon brooch
      o = {Hex(0x3D2753), Hex(0x2A1A3C), Hex(0x8E62C4), Hex(0x8E62C4), Hex(0xB99AE6)};
      o.neck = Neck::HighCollar;
      o.brooch = true;
      o.frontTrim = true;
      o.capelet = true;
      break;
    case 1052:  // white blouse, dark waistcoat, violet ribbon
      o = {Hex(0x3D2753), Hex(0x2A1A3C), Hex(0xF8F4FB), Hex(0x9A66D8), gold};
      o.sleeve = Hex(0xF8F4FB);
      o.neck = Neck::Ribbon;
      o.opening = 320;
      o.brooch = true;
      break;
    case 1121:  // sailor uniform
      o = {Hex(0xFAF8F4), Hex(0xE2DDD6), Hex(0xFAF8F4), Hex(0xE25C7E), Hex(0x3B3A6A)};
      o.neck = Neck::Sailor;
      o.badge = true;
      break;
    default:  // 1122: pink cardigan over a blouse
      o = {Hex(0xF5A9BC), Hex(0xE08CA2), white, Hex(0xE25C7E), gold};
      o.neck = Neck::Ribbon;
      o.openBottom = 80;
      break;
  }
  return o;
}

void DrawCrescent(Painter& p, float x, float y, float r, Rgba fill, Rgba line) {
  Shape moon = Subtract(Circle(x, y, r), Circle(x + r * 0.45f, y - r * 0.3f, r * 0.85f));
  p.Inked(BoxAround(x, y, r + 4, r + 4), moon, fill, line, 1.2f);
}

void DrawBody(Painter& p, const Look& look, const Head& h, int body, float bottom) {
  const Outfit o = OutfitOf(look.code, body);
  const float sw = look.shoulder;
  auto P = [&](float dx, float dy) { return h.At(dx, dy); };
  auto B = [&](float dx) { return Vec{h.x + dx, bottom}; };
  const Rgba ink = Darken(o.main, 0.6f);

  // Neck with the shadow of the chin.
  Shape neck = Polygon({P(-31, 60), P(-33, 190), P(33, 190), P(31, 60)});
  Box neckBox = BoxAround(h.x, h.y + 125, 40, 70);
  p.Inked(neckBox, neck, look.skin, look.skinLine, 2);
  p.Clipped(neckBox, Translate(chars::FaceShape(h), 0, 22), look.skinShade, neck);

  if (o.neck == Neck::Hood) {
    Path hood(P(-sw + 40, 200));
    hood.Quad(P(-118, 120), P(-40, 126));
    hood.Quad(P(0, 150), P(40, 126));
    hood.Quad(P(118, 120), P(sw - 40, 200));
    hood.Line(P(0, 230));
    p.Inked(hood.Bounds(4), hood.Fill(), o.accent, Darken(o.accent, 0.55f), 2.4f);
  }

  Path torso(P(-36, 150));
  torso.Quad(P(-60, 176), P(-sw + 34, 190));
  torso.Quad(P(-sw + 2, 196), P(-sw - 8, 252));
  torso.Quad(P(-sw - 16, 520), B(-sw - 22));
  torso.Line(B(sw + 22));
  torso.Quad(P(sw + 16, 520), P(sw + 8, 252));
  torso.Quad(P(sw - 2, 196), P(sw - 34, 190));
  torso.Quad(P(60, 176), P(36, 150));
  Shape trunk = torso.Fill();
  Box trunkBox = torso.Bounds(4);
  p.Inked(trunkBox, trunk, paint::Vertical(h.y + 150, o.main, bottom, o.shade), ink, 2.4f);

  // Arms: a seam from the armpit down, the outer part a shade darker or in the sleeve colour.
  for (float s : {-1.f, 1.f}) {
    Path seam(P(s * (sw - 46), 292));
    seam.Quad(P(s * (sw - 50), 600), B(s * (sw - 40)));
    Path arm = seam;
    arm.Line(B(s * (sw + 40)));
    arm.Line(P(s * (sw + 40), 180));
    Shape armShape = arm.Fill();
    if (o.sleeve.a > 0)
      p.Clipped(arm.Bounds(2), armShape, paint::Vertical(h.y + 190, o.sleeve, bottom,
                                                    Darken(o.sleeve, 0.12f)),
                trunk);
    else
      p.Clipped(arm.Bounds(2), armShape, WithAlpha(o.shade, 0.55f), trunk);
    p.Clipped(seam.Bounds(3), seam.Stroke(1.7f), ink, trunk);
    // A fold at the elbow.
    p.Clipped(BoxOf({P(s * (sw - 14), 560), P(s * (sw + 4), 590)}, 3),
              Segment(P(s * (sw - 14), 560), P(s * (sw + 4), 590), 1.4f),
              WithAlpha(ink, 0.6f), trunk);
  }
  if (o.plaid) {
    for (int i = 0; i < 12; ++i) {
      float x = h.x - sw - 20 + i * 36;
      p.Clipped({static_cast<int>(x) - 1, trunkBox.y0, static_cast<int>(x) + 10, trunkBox.y1},
                RoundRect(x, h.y + 140, 8, 900, 0), WithAlpha(Hex(0x5A1018), 0.25f), trunk);
      float y = h.y + 190 + i * 52;
      p.Clipped({trunkBox.x0, static_cast<int>(y) - 1, trunkBox.x1, static_cast<int>(y) + 11},
                RoundRect(h.x - 260, y, 520, 9, 0), WithAlpha(Hex(0x5A1018), 0.22f), trunk);
    }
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
    p.Inked(frontBox, Intersect(front, trunk), paint::Vertical(h.y + 150, o.inner, bottom,
                                                               Darken(o.inner, 0.1f)),
            ink, 2.2f);
    if (o.openBottom > 0) {
      // Lapels folded back along the opening.
      for (float s : {-1.f, 1.f}) {
        Shape lapel = Polygon({P(s * 36, 152), P(s * 74, 206), P(s * 56, 250), P(s * 46, 380)});
        p.Inked(BoxOf({P(s * 36, 152), P(s * 74, 206), P(s * 46, 380)}, 3), lapel, o.shade, ink,
                1.8f);
      }
    }
  }

  if (o.capelet) {
    // A short mantle over both shoulders, its hem in scallops.
    Path cape(P(-44, 150));
    cape.Quad(P(-sw + 10, 160), P(-sw - 20, 236));
    cape.Line(P(-sw - 24, 330));
    const int n = 6;
    for (int i = 0; i < n; ++i) {
      float x0 = -sw - 24 + (2 * sw + 48) * i / n, x1 = -sw - 24 + (2 * sw + 48) * (i + 1) / n;
      cape.Quad(P((x0 + x1) / 2, 372), P(x1, 330));
    }
    cape.Line(P(sw + 20, 236));
    cape.Quad(P(sw - 10, 160), P(44, 150));
    Shape c = cape.Fill();
    Box box = cape.Bounds(6);
    p.Inked(box, c, paint::Vertical(h.y + 150, Lighten(o.main, 0.12f), h.y + 370, o.main), ink,
            2.4f);
    p.Clipped(box, Outline(c, 3.5f), o.trim, c);
    p.Clipped(box, Outline(Grow(c, -9), 1), WithAlpha(o.trim, 0.7f), c);
  }
  // Around the neck.
  const Rgba white = o.inner;
  switch (o.neck) {
    case Neck::None: {
      Path collar(P(-34, 150));
      collar.Quad(P(0, 196), P(34, 150));
      p.Fill(BoxAround(h.x, h.y + 170, 40, 30), collar.Stroke(2.2f), Darken(o.inner, 0.6f));
      break;
    }
    case Neck::Collar:
    case Neck::Tie:
    case Neck::Ribbon: {
      const Rgba shirt = o.sleeve.a > 0 ? o.sleeve : (hasFront ? o.inner : Hex(0xFBFAF7));
      if (o.neck == Neck::Tie) {
        Shape knot = Polygon({P(-10, 170), P(10, 170), P(7, 190), P(-7, 190)});
        Shape blade = Polygon({P(-7, 188), P(7, 188), P(15, 330), P(0, 350), P(-15, 330)});
        Shape tie = Union(blade, knot);
        if (hasFront) tie = Intersect(tie, Grow(front, -1));
        p.Inked(BoxAround(h.x, h.y + 260, 24, 100), tie,
                paint::Vertical(h.y + 170, Lighten(o.accent, 0.1f), h.y + 350, o.accent),
                Darken(o.accent, 0.55f), 1.8f);
      }
      for (float s : {-1.f, 1.f}) {
        Shape point = Polygon({P(s * 34, 140), P(s * 4, 172), P(s * 30, 206), P(s * 52, 164)});
        p.Inked(BoxAround(h.x + s * 30, h.y + 172, 30, 40), point, shirt, Darken(shirt, 0.55f),
                1.8f);
      }
      if (o.neck == Neck::Ribbon) {
        Box box = BoxAround(h.x, h.y + 190, 50, 60);
        for (float s : {-1.f, 1.f}) {
          Shape loop = Polygon({P(0, 186), P(s * 38, 168), P(s * 42, 206)});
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
      // The hood's rim around the neck and the drawstrings.
      Path rim(P(-44, 138));
      rim.Quad(P(0, 206), P(44, 138));
      p.Fill(BoxAround(h.x, h.y + 175, 50, 40), rim.Stroke(7), Darken(o.accent, 0.2f));
      p.Fill(BoxAround(h.x, h.y + 175, 50, 40), rim.Stroke(2.2f), Darken(o.accent, 0.55f));
      if (o.strings) {
        for (float s : {-1.f, 1.f}) {
          Path str(P(s * 16, 182));
          str.Quad(P(s * 20, 250), P(s * 14, 300));
          Box box = BoxAround(h.x + s * 16, h.y + 240, 14, 70);
          p.Fill(box, str.Stroke(2.6f), Darken(white, 0.5f));
          p.Fill(box, str.Stroke(1.6f), Hex(0xF6F2EA));
          p.Inked(box, RoundRect(h.x + s * 14 - 3, h.y + 296, 6, 12, 2), o.trim,
                  Darken(o.trim, 0.5f), 1);
        }
      }
      break;
    }
    case Neck::HighCollar: {
      Path collar(P(-38, 108));
      collar.Quad(P(0, 118), P(38, 108));
      collar.Line(P(44, 168));
      collar.Quad(P(0, 186), P(-44, 168));
      Shape band = collar.Fill();
      Box box = BoxAround(h.x, h.y + 148, 50, 44);
      p.Inked(box, band, paint::Vertical(h.y + 108, Lighten(o.main, 0.08f), h.y + 186, o.main),
              ink, 2.2f);
      p.Fill(box, Segment(P(0, 114), P(0, 182), 2), o.inner);
      p.Clipped(box, Outline(band, 2.6f), o.trim, band);
      if (look.code == 102) {
        // A white cravat under the collar.
        Shape cravat = Polygon({P(-16, 184), P(16, 184), P(22, 236), P(0, 256), P(-22, 236)});
        p.Inked(BoxAround(h.x, h.y + 220, 30, 44), cravat, Hex(0xFBFAF7), Hex(0x7A86A6), 1.8f);
        p.Fill(BoxAround(h.x, h.y + 220, 30, 44),
               Polyline({P(-8, 196), P(0, 220), P(8, 196)}, 1), Hex(0xB7C0D6));
      }
      break;
    }
    case Neck::Turtleneck: {
      Shape band = RoundRect(h.x - 40, h.y + 110, 80, 74, 20);
      Box box = BoxAround(h.x, h.y + 150, 48, 44);
      p.Inked(box, band, o.main, ink, 2.2f);
      for (int i = 0; i < 3; ++i)
        p.Fill(box, Segment(P(-34, 128 + i * 16), P(34, 128 + i * 16), 1.1f), WithAlpha(ink, 0.4f));
      break;
    }
    case Neck::Sailor: {
      Box box = BoxAround(h.x, h.y + 260, sw + 10, 130);
      Shape collar = Polygon({P(-40, 150), P(-sw + 30, 200), P(-sw + 40, 300), P(0, 330),
                              P(sw - 40, 300), P(sw - 30, 200), P(40, 150), P(0, 250)});
      p.Inked(box, collar, o.trim, Darken(o.trim, 0.5f), 2.2f);
      p.Clipped(box, Outline(Grow(collar, -9), 1.4f), Hex(0xFBFAF7), collar);
      Box bow = BoxAround(h.x, h.y + 280, 60, 60);
      for (float s : {-1.f, 1.f}) {
        p.Inked(bow, Grow(Polygon({P(0, 262), P(s * 44, 246), P(s * 40, 290)}), 3), o.accent,
                Darken(o.accent, 0.5f), 1.8f);
        p.Inked(bow, Polygon({P(s * 4, 268), P(s * 26, 330), P(s * 12, 336), P(s * 2, 276)}),
                o.accent, Darken(o.accent, 0.5f), 1.6f);
      }
      p.Inked(bow, RoundRect(h.x - 9, h.y + 256, 18, 20, 6), Lighten(o.accent, 0.1f),
              Darken(o.accent, 0.5f), 1.6f);
      break;
    }
  }

  if (o.buttons) {
    for (int i = 0; i < 5; ++i) {
      float y = std::max(o.opening + 24.f, 230.f) + i * 74;
      if (o.opening == 0) {
        for (float s : {-1.f, 1.f})
          p.Inked(BoxAround(h.x + s * 30, h.y + y, 10, 10), Circle(h.x + s * 30, h.y + y, 6),
                  o.trim, Darken(o.trim, 0.5f), 1.4f);
      } else {
        p.Inked(BoxAround(h.x, h.y + y, 10, 10), Circle(h.x, h.y + y, 5.5f), o.trim,
                Darken(o.trim, 0.5f), 1.4f);
      }
    }
    if (o.opening == 0)
      p.Clipped(BoxOf({P(0, 186), B(0)}, 3), Segment(P(0, 186), B(0), 1.5f), ink, trunk);
  }
  if (o.frontTrim) {
    const Box strip = BoxOf({P(-10, 180), B(10)}, 2);
    p.Clipped(strip, RoundRect(h.x - 9, h.y + 180, 18, 900, 0), o.inner, trunk);
    p.Clipped(strip, RoundRect(h.x - 3, h.y + 180, 6, 900, 0), o.trim, trunk);
  }
  if (o.badge) {
    // The academy's crescent on the chest.
    float bx = h.x + sw * 0.52f, by = h.y + 300;
    p.Inked(BoxAround(bx, by, 24, 24), Circle(bx, by, 17), Darken(o.main, 0.15f), ink, 1.6f);
    DrawCrescent(p, bx - 2, by, 10, Hex(0xF5C25E), Hex(0xB07A28));
  }
  if (o.brooch) {
    float bx = h.x, by = h.y + (o.neck == Neck::HighCollar ? 196 : 210);
    p.Inked(BoxAround(bx, by, 22, 22), Circle(bx, by, 15), Hex(0xF5C25E), Hex(0x8A5A1E), 1.6f);
    DrawCrescent(p, bx - 2, by, 9, o.accent, Darken(o.accent, 0.5f));
  }
  if (o.chain) {
    Path chain(P(-28, 168));
    chain.Quad(P(0, 260), P(28, 168));
    Box box = BoxAround(h.x, h.y + 210, 40, 60);
    for (size_t i = 0; i < chain.Points().size(); i += 1) {
      Vec q = chain.Points()[i];
      p.Fill(box, Circle(q.x, q.y, 2.6f), Darken(o.trim, 0.4f));
      p.Fill(box, Circle(q.x, q.y, 1.7f), o.trim);
    }
    p.Inked(box, Polygon({P(-7, 212), P(7, 212), P(0, 232)}), o.trim, Darken(o.trim, 0.5f), 1.2f);
  }
  if (o.scarf) {
    Box box = BoxAround(h.x, h.y + 260, sw, 150);
    Path wrap(P(-70, 150));
    wrap.Quad(P(0, 130), P(70, 150));
    wrap.Quad(P(80, 200), P(50, 226));
    wrap.Quad(P(0, 240), P(-50, 226));
    wrap.Quad(P(-80, 200), P(-70, 150));
    p.Inked(box, wrap.Fill(), paint::Vertical(h.y + 140, Lighten(o.accent, 0.1f), h.y + 230,
                                              o.accent),
            Darken(o.accent, 0.55f), 2.2f);
    Shape tail = Polygon({P(20, 210), P(62, 214), P(70, 420), P(30, 424)});
    p.Inked(box, tail, o.accent, Darken(o.accent, 0.55f), 2);
    for (int i = 0; i < 4; ++i)
      p.Fill(box, Segment(P(30 + i * 10, 414), P(32 + i * 10, 436), 2.2f), Darken(o.accent, 0.1f));
    p.Fill(box, Segment(P(-50, 180), P(50, 186), 1.2f), WithAlpha(Darken(o.accent, 0.5f), 0.6f));
  }
  if (o.cape) {
    // A half cape over the right shoulder (the viewer's left).
    Path cape(P(-40, 160));
    cape.Quad(P(-sw, 170), P(-sw - 22, 260));
    cape.Quad(P(-sw - 30, 500), P(-sw - 26, 640));
    cape.Quad(P(-sw + 40, 660), P(-70, 620));
    cape.Quad(P(-50, 380), P(-30, 200));
    Shape c = cape.Fill();
    Box box = cape.Bounds(6);
    p.Inked(box, c, paint::Vertical(h.y + 160, Lighten(o.accent, 0.12f), h.y + 660, o.accent),
            Darken(o.accent, 0.6f), 2.4f);
    p.Clipped(box, Outline(c, 4), o.trim, c);
    p.Inked(BoxAround(h.x - 44, h.y + 186, 14, 14), Circle(h.x - 44, h.y + 186, 9), o.trim,
            Darken(o.trim, 0.5f), 1.6f);
    // Gold cord across the chest.
    Path cord(P(-44, 186));
    cord.Quad(P(0, 250), P(sw * 0.6f, 214));
    p.Fill(BoxAround(h.x, h.y + 220, sw, 50), cord.Stroke(2.2f), o.trim);
  }
}

// --- Head ----------------------------------------------------------------------------------

void DrawHead(Painter& p, const Look& look, const Head& h) {
  for (float s : {-1.f, 1.f}) {
    Shape ear = Ellipse(h.x + s * 88, h.y + 38, 13, 21);
    Box box = BoxAround(h.x + s * 88, h.y + 38, 18, 26);
    p.Inked(box, ear, look.skin, look.skinLine, 1.8f);
    p.Fill(box, Ellipse(h.x + s * 89, h.y + 39, 5, 10), look.skinShade);
  }
  const Shape face = chars::FaceShape(h);
  const Box box = chars::FaceArea(h);
  p.Inked(box, face, paint::Vertical(h.y - 40, look.skin, h.y + 120, Mix(look.skin, look.skinShade, 0.25f)),
          look.skinLine, 2);
}

void DrawAccessories(Painter& p, const Look& look, const Head& h) {
  if (look.code == 104) {
    const Rgba frame = Hex(0x6B4A36);
    for (float s : {-1.f, 1.f}) {
      float cx = h.x + s * 40, cy = h.y + 33;
      Box box = BoxAround(cx, cy, 30, 30);
      p.Fill(box, Circle(cx, cy, 25), WithAlpha(Hex(0xFFFFFF), 0.10f));
      p.Fill(box, Outline(Circle(cx, cy, 25), 1.7f), frame);
      p.Fill(box, Intersect(Circle(cx, cy, 24), Segment({cx - 16, cy - 2}, {cx - 4, cy - 16}, 2.2f)),
             WithAlpha(Hex(0xFFFFFF), 0.55f));
      p.Fill(BoxAround(h.x + s * 77, h.y + 30, 14, 8),
             Segment({h.x + s * 65, h.y + 30}, {h.x + s * 90, h.y + 27}, 1.7f), frame);
    }
    Path bridge(h.At(-15, 30));
    bridge.Quad(h.At(0, 22), h.At(15, 30));
    p.Fill(BoxAround(h.x, h.y + 27, 18, 10), bridge.Stroke(1.6f), frame);
  }
  if (look.code == 103) {
    // A silver hoop and a stud on the ear the undercut shows.
    Box box = BoxAround(h.x - 90, h.y + 60, 14, 16);
    p.Fill(box, Outline(Circle(h.x - 92, h.y + 64, 6.5f), 1.6f), Hex(0xD8DCE4));
    p.Fill(box, Circle(h.x - 90, h.y + 46, 2.4f), Hex(0xE8EBF0));
  }
  if (look.code == 105) {
    DrawCrescent(p, h.x - 64, h.y - 64, 14, Hex(0xF5C25E), Hex(0x8A5A1E));
    p.Fill(BoxAround(h.x - 44, h.y - 80, 6, 6), Glint(h.x - 44, h.y - 80, 6), Hex(0xFFF4D8));
  }
  if (look.code == 101) {
    // A star pin holding the fringe back.
    p.Inked(BoxAround(h.x + 70, h.y - 52, 14, 14), Grow(Star(h.x + 70, h.y - 52, 11, 5, 5), 1),
            Hex(0xFFD45E), Hex(0xA0641E), 1.4f);
  }
  if (look.code == 112) {
    // A big ribbon on the left of the head.
    Rgba r = Hex(0xE25C7E);
    Box box = BoxAround(h.x + 74, h.y - 92, 46, 40);
    for (float s : {-1.f, 1.f}) {
      Shape loop = Grow(Polygon({h.At(74, -92), h.At(74 + s * 38, -112), h.At(74 + s * 34, -70)}), 3);
      p.Inked(box, loop, r, Darken(r, 0.5f), 1.8f);
    }
    p.Inked(box, Circle(h.x + 74, h.y - 92, 8), Lighten(r, 0.15f), Darken(r, 0.5f), 1.6f);
  }
}

void DrawFrontHairExtras(Painter& p, const Look& look, const Head& h, const HairLayers& L) {
  // Strand lines inside the fringe, following its flow.
  const Rgba line = WithAlpha(look.hairLine, 0.45f);
  auto strand = [&](Vec a, Vec c, Vec b, bool back = false) {
    Path s(a);
    s.Quad(c, b, 8);
    p.Clipped(s.Bounds(3), s.Stroke(1.1f), line, Grow(back ? L.back : L.front, -2));
  };
  switch (look.hair) {
    case Hair::Spiky:
      strand(h.At(-40, -100), h.At(-50, -50), h.At(-40, -10));
      strand(h.At(20, -110), h.At(14, -60), h.At(24, -14));
      strand(h.At(64, -90), h.At(70, -50), h.At(74, -12));
      break;
    case Hair::Ponytail:
      strand(h.At(-20, -110), h.At(-50, -60), h.At(-54, -6));
      strand(h.At(30, -112), h.At(20, -50), h.At(14, -6));
      strand(h.At(140, 300), h.At(146, 380), h.At(138, 450), true);
      strand(h.At(110, 200), h.At(136, 280), h.At(140, 400), true);
      break;
    case Hair::Swept:
      strand(h.At(-40, -120), h.At(10, -60), h.At(54, 6));
      strand(h.At(0, -130), h.At(50, -70), h.At(86, 30));
      break;
    case Hair::Fluffy:
      for (float s : {-1.f, 1.f}) {
        strand(h.At(s * 92, 20), h.At(s * 104, 50), h.At(s * 92, 76));
        strand(h.At(s * 50, -90), h.At(s * 40, -50), h.At(s * 56, -20));
      }
      break;
    case Hair::Long:
      for (float s : {-1.f, 1.f}) {
        strand(h.At(s * 90, 0), h.At(s * 88, 60), h.At(s * 88, 126));
        strand(h.At(s * 116, 160), h.At(s * 122, 280), h.At(s * 120, 410));
      }
      strand(h.At(-30, -110), h.At(-30, -50), h.At(-24, 2));
      strand(h.At(30, -110), h.At(30, -50), h.At(26, 2));
      break;
    case Hair::Heroine:
      strand(h.At(-30, -110), h.At(-40, -50), h.At(-48, 2));
      strand(h.At(30, -110), h.At(24, -50), h.At(18, 2));
      break;
  }
}

// `bottom` is where the clothes end, in design pixels: below the picture's edge.
void DrawAll(Canvas& c, Box clip, const Look& look, int body, Face face, float scale = 1,
             float dx = 0, float dy = 0, bool mirror = false, float bottom = kBodyHeight + 12) {
  Painter p(c, clip, scale, dx, dy, mirror);
  const Head h = chars::HeadOf(look);
  const HairLayers hair = HairOf(look, h);
  if (hair.hasFar) {
    p.Inked(hair.farBox, hair.far, paint::Vertical(h.y - 150, look.hairBase, h.y + 660,
                                                   look.hairShade),
            look.hairLine, 2.2f);
    ShadeHair(p, look, h, hair.far, hair.farBox, false);
  }
  DrawBody(p, look, h, body, bottom);
  DrawHairLayer(p, look, h, hair.back, hair.backBox, false);
  if (look.hair == Hair::Swept) {
    // The undercut: cropped short and darker above the ear.
    Shape side = Polygon({h.At(-112, -60), h.At(-80, -60), h.At(-80, 40), h.At(-112, 40)});
    p.Clipped(hair.backBox, side, Mix(look.hairShade, look.skin, 0.22f), hair.back);
  }
  DrawHead(p, look, h);
  // The shadow the fringe casts on the forehead.
  p.Clipped(chars::FaceArea(h), Translate(hair.front, 3, 9), WithAlpha(look.skinShade, 0.9f),
            chars::FaceShape(h), 1.5f);
  chars::DrawFaceFeatures(p, look, h, face);
  DrawHairLayer(p, look, h, hair.front, hair.frontBox, true);
  DrawFrontHairExtras(p, look, h, hair);
  if (look.hair == Hair::Ponytail) {
    // The ribbon tying the ponytail.
    Box box = BoxAround(h.x + 90, h.y + 150, 24, 24);
    p.Inked(box, Rotate(RoundRect(h.x + 74, h.y + 140, 34, 14, 5), h.x + 90, h.y + 147, 38),
            CharacterColour(102), Darken(CharacterColour(102), 0.5f), 1.6f);
  }
  chars::DrawBrows(p, look, h, face);
  DrawAccessories(p, look, h);
}

}  // namespace

Box FaceBox(int code) {
  const Head h = chars::HeadOf(chars::LookOf(code));
  return {static_cast<int>(h.x) - 96, static_cast<int>(h.y) - 32, static_cast<int>(h.x) + 96,
          static_cast<int>(h.y) + 114};
}

Vec FaceOffset(int code) {
  Box b = FaceBox(code);
  return {(b.x0 + b.x1) / 2.f - kBodyWidth / 2.f, kBodyHeight / 2.f - (b.y0 + b.y1) / 2.f};
}

Vec HeadCentre(int code) {
  const Head h = chars::HeadOf(chars::LookOf(code));
  return {h.x, h.y - 20};
}

Canvas DrawCharacter(int code, int body, Face face) {
  Canvas c(kBodyWidth, kBodyHeight);
  DrawAll(c, {0, 0, kBodyWidth, kBodyHeight}, chars::LookOf(code), body, face);
  return c;
}

void DrawCharacterInto(Canvas& c, int code, int body, Face face, Vec head, float scale,
                       bool mirror) {
  const Head h = chars::HeadOf(chars::LookOf(code));
  const float dx = mirror ? head.x + h.x * scale : head.x - h.x * scale;
  const float dy = head.y - h.y * scale;
  DrawAll(c, {0, 0, c.Width(), c.Height()}, chars::LookOf(code), body, face, scale, dx, dy, mirror,
          std::max((c.Height() - dy) / scale + 12, static_cast<float>(kBodyHeight + 12)));
}

Canvas DrawCharacterScaled(int code, int body, Face face, float scale) {
  const int w = static_cast<int>(std::lround(kBodyWidth * scale));
  const int h = static_cast<int>(std::lround(kBodyHeight * scale));
  Canvas c(w, h);
  DrawAll(c, {0, 0, w, h}, chars::LookOf(code), body, face, scale);
  return c;
}

Canvas FaceSprite(int code, Face face) {
  const Box box = FaceBox(code);
  // Only the face box is painted: every layer is drawn, clipped to it.
  Canvas c(kBodyWidth, kBodyHeight);
  DrawAll(c, box, chars::LookOf(code), 1, face);
  return art::Crop(c, box, 5);
}

Canvas Portrait(int code, Face face, int size, bool disc) {
  const Head h = chars::HeadOf(chars::LookOf(code));
  const Box area{static_cast<int>(h.x) - 150, static_cast<int>(h.y) - 170,
                 static_cast<int>(h.x) + 150, static_cast<int>(h.y) + 130};
  Canvas full(kBodyWidth, kBodyHeight);
  DrawAll(full, area, chars::LookOf(code), 1, face);
  Canvas crop = art::Crop(full, area, 0);
  Canvas out(300, 300);
  const Shape round = Circle(150, 150, 146);
  if (disc) {
    out.Fill(Circle(150, 151, 148), Darken(CharacterColour(code), 0.35f));
    out.Fill(round, paint::Radial(150, 110, 190, {{0, Lighten(CharacterTint(code), 0.4f)},
                                                  {1, CharacterTint(code)}}));
  }
  // The head, clipped to the disc.
  Canvas clipped(300, 300);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) {
      Rgba px = crop.Get(x, y);
      float cover = disc ? Clamp01(0.5f - round(x + 0.5f, y + 0.5f)) : 1.f;
      px.a *= cover;
      clipped.Set(x, y, px);
    }
  }
  out.Draw(clipped, 0, 0);
  if (disc) out.Fill(Outline(round, 2.5f), Hex(0xFFF8EC));
  return art::Resized(out, size, size);
}

std::vector<Sprite> CharacterAtlasSprites(int code) {
  std::vector<Sprite> sprites;
  sprites.push_back({"1", DrawCharacter(code, 1, Face::None), {}});
  sprites.push_back({"2", DrawCharacter(code, 2, Face::None), {}});
  for (int i = 0; i < kFaceCount; ++i) sprites.push_back({FaceName(FaceAt(i)), FaceSprite(code, FaceAt(i)), {}});
  return sprites;
}

}  // namespace gen
