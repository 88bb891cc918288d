// The characters' looks, hair and heads, and their atlases.
//
// Drawing order, back to front: hair that falls behind the body, the neck and outfit, the
// back of the head's hair, ears and face, the face features, the fringe and locks in front,
// then brows, glasses and ornaments. The face features sit between the face and the fringe,
// so a face is redrawn by repainting only the face box with all layers clipped to it.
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

// Holds what differs for each character and is filled by position, so the order of the fields
// matters. Rarer traits such as glasses or a ghost's pallor are set on the Look after Make.
struct LookSpec {
  int code;
  Hair hair;
  float lift, shoulder;
  uint32_t base, shade, light, line, eye, lash;
  float tilt, open, width, brow;
};

// Skin, blush and lip colours are the same for everyone here; a character with another skin
// replaces them afterwards.
Look Make(const LookSpec& s) {
  Look l;
  l.code = s.code;
  l.hair = s.hair;
  l.lift = s.lift;
  l.shoulder = s.shoulder;
  l.hairBase = Hex(s.base);
  l.hairShade = Hex(s.shade);
  l.hairLight = Hex(s.light);
  l.hairLine = Hex(s.line);
  l.hairTip = Hex(s.base);
  l.eye = Hex(s.eye);
  l.lash = Hex(s.lash);
  l.eyeTilt = s.tilt;
  l.eyeOpen = s.open;
  l.eyeWidth = s.width;
  l.browWeight = s.brow;
  l.skin = Hex(0xFFEADC);
  l.skinShade = Hex(0xF5C8B3);
  l.skinLine = Hex(0x9C5A50);
  l.blush = Hex(0xF7879A);
  l.lip = Hex(0xE07A88);
  return l;
}

std::vector<Look> BuildLooks() {
  // The first entry doubles as the fallback of LookOf for unknown codes, so moving it changes what
  // those codes show.
  std::vector<Look> looks;
  // Yann Séraphin, council president: tall, neat dark-blond hair, composed.
  looks.push_back(Make({101, Hair::Neat, -22, 168, 0xC9A15A, 0x9A7536, 0xEED59A, 0x5E4320, 0x8E7CCB,
                        0x3E2E22, 1.5f, 0.86f, 1.04f, 0.95f}));
  // Silas Wolfe, prefect: the tallest and broadest, short dark hair, a scowl.
  Look silas = Make({102, Hair::Crop, -36, 184, 0x3A3236, 0x231E22, 0x6E6068, 0x120E10, 0xA0503E,
                     0x1A1012, 4, 0.76f, 1.05f, 1.35f});
  // Taken off the inner height of both brows on every face by DrawBrows, so he scowls a little
  // even when he smiles.
  silas.scowl = 5;
  looks.push_back(silas);
  // Jules Garnier, the ghost of 1925: slight, wavy chestnut hair, pale.
  Look jules = Make({103, Hair::Wavy, 12, 150, 0x8E5A3A, 0x6A3E26, 0xC08A62, 0x4A2A18, 0xD08959,
                     0x3A2218, -1, 1.0f, 1.0f, 0.85f});
  // Sends the drawing through the separate layer in DrawAll and adds the glow in DrawLayers. The
  // three skin colours below replace the shared ones from Make.
  jules.ghost = true;
  jules.skin = Hex(0xF8EEEC);
  jules.skinShade = Hex(0xE4D2D8);
  jules.skinLine = Hex(0x8E6E74);
  looks.push_back(jules);
  // Yoël Hart, astronomy club: the shortest, messy copper curls, round glasses.
  Look yoel = Make({104, Hair::Curly, 38, 152, 0xB5602E, 0x8A4220, 0xE69A60, 0x5A2A12, 0xB88A2A,
                    0x3A2218, -2.5f, 1.14f, 0.98f, 0.95f});
  yoel.glasses = 1;
  looks.push_back(yoel);
  // Sidonie Marchal, fencing captain: tall, long black hair in a high ponytail.
  Look sido = Make({105, Hair::HighPonytail, -18, 148, 0x27232F, 0x15121A, 0x5E5E80, 0x08060C,
                    0x5E72C8, 0x14101C, 3, 0.95f, 1.04f, 0.8f});
  sido.lashes = true;
  sido.waist = 16;
  looks.push_back(sido);
  // Headmistress Isaure Vesper: silver chignon, plum robe, spectacles on a chain.
  Look isaure = Make({112, Hair::Chignon, 4, 150, 0xDCDCE4, 0xAAAABA, 0xFFFFFF, 0x6A6A7A, 0x7A6A8A,
                      0x3A3040, 0, 0.82f, 1.0f, 0.7f});
  isaure.lashes = true;
  isaure.older = true;
  isaure.glasses = 2;
  isaure.waist = 8;
  looks.push_back(isaure);
  // The new student, the player.
  looks.push_back(Make({12, Hair::Bob, 22, 152, 0x5A3E34, 0x3E2A22, 0x8E6E5C, 0x2A1A14, 0x7A5A48,
                        0x2A1A14, 0, 1.05f, 1.0f, 0.85f}));
  // The inspector from the ministry.
  Look inspector = Make({13, Hair::Slick, 0, 170, 0x4A4A52, 0x32323A, 0x7A7A86, 0x1A1A20, 0x5A5A6A,
                         0x1A1A20, 1, 0.78f, 1.0f, 1.2f});
  inspector.older = true;
  inspector.moustache = true;
  inspector.scowl = 3;
  looks.push_back(inspector);
  // Students of the academy.
  looks.push_back(Make({14, Hair::Crop, 20, 160, 0x7A5A40, 0x5A4030, 0xA8866A, 0x3A2818, 0x6A5040,
                        0x2A1A14, 0, 1.0f, 1.0f, 1.0f}));
  // Yann's father.
  Look father = Make({17, Hair::Slick, -10, 172, 0xB09A6A, 0x8A7650, 0xD8C8A0, 0x5A4A2A, 0x8E7CCB,
                      0x3E2E22, 1.5f, 0.8f, 1.02f, 1.1f});
  father.older = true;
  father.moustache = true;
  looks.push_back(father);
  return looks;
}

// Built on first use and never changed afterwards, so the references that LookOf hands out stay
// valid until the program ends.
const std::vector<Look>& Looks() {
  static const std::vector<Look> looks = BuildLooks();
  return looks;
}

}  // namespace

// An unknown code does not fail but gets the first look, 101. Codes without a look of their own,
// such as 16 and 18, are mapped by Portrait before it asks.
const Look& LookOf(int code) {
  for (const Look& l : Looks())
    if (l.code == code) return l;
  return Looks().front();
}

// Height is the one thing that moves the head: a lift of −36 puts it at y = 264, one of 38 at y =
// 338. The hair, face and ornaments are placed relative to this point.
Head HeadOf(const Look& look) {
  return {256, 300 + look.lift};
}

}  // namespace chars

// A subset of the looks: 12, 13, 14 and 17 can be drawn too but are not listed here.
const std::vector<int>& CharacterCodes() {
  static const std::vector<int> codes = {101, 102, 103, 104, 105, 112};
  return codes;
}

bool IsLoveInterest(int code) {
  return code >= 101 && code <= 105;
}

Rgba CharacterColour(int code) {
  switch (code) {
    case 101:
      return Hex(0xB6A0E0);
    case 102:
      return Hex(0xD2887A);
    case 103:
      return Hex(0xD08959);
    case 104:
      return Hex(0xE9C659);
    case 105:
      return Hex(0x8A9BDC);
    case 112:
      return Hex(0x9A5A9E);
    default:
      return Hex(0xC8A8B8);
  }
}

Rgba CharacterTint(int code) {
  return Lighten(CharacterColour(code), 0.65f);
}

// This and CharacterTint are derived from CharacterColour, so a colour changed there carries over
// to both. The deep shade is darkened first and then mixed with 35% of a fixed dark violet, which
// draws the characters' dark tones together.
Rgba CharacterDeep(int code) {
  return Mix(Darken(CharacterColour(code), 0.5f), Hex(0x2B1839), 0.35f);
}

// The table is indexed by the enum value less one, the reverse of FaceAt: FaceAt(0) has the value
// 1 and reads the first name. Other values give "None". The order must match the enum, and
// kFaceCount must not exceed the twelve names. CharacterAtlasSprites uses these names for its
// sprites.
const char* FaceName(Face face) {
  static const char* const names[] = {"None", "Smile",  "Laugh", "Angry", "Shout",    "ETC",
                                      "Sad",  "Closed", "Pain",  "Evade", "Surprise", "Sleepy"};
  int i = static_cast<int>(face) - 1;
  return i >= 0 && i < kFaceCount ? names[i] : "None";
}

// Counts from 0 and checks nothing; callers keep the index below kFaceCount.
Face FaceAt(int index) {
  return static_cast<Face>(index + 1);
}

namespace {

// --- Hair ----------------------------------------------------------------------------------

struct HairLayers {
  Shape far;    // behind the body
  Shape back;   // the back of the head, behind the face
  Shape front;  // fringe and locks in front of the face
  // The boxes limit both the fills and the sampling prepared at the end of HairOf, so each must
  // enclose its shape. A part that sticks out is cut off.
  Box farBox{}, backBox{}, frontBox{};
  // `far` is set just when this is true, so test it before using the shape or its box.
  bool hasFar = false;
};

// A strand tip: from the current point down to `tip` and back up to `valley`, with a little
// sweep towards `lean`.
void Strand(Path& p, Vec tip, Vec valley, float lean = 0) {
  // Both curves are bent by moving their control points off the middle: a little down, and
  // sideways by `lean`. From (−86, −30) to the tip (−68, −12) with lean 3, the control point is
  // (−74, −15).
  Vec a = p.Last();
  p.Quad({(a.x + tip.x) / 2 + lean, (a.y + tip.y) / 2 + 6}, tip, 5);
  p.Quad({(tip.x + valley.x) / 2 + lean * 0.5f, (tip.y + valley.y) / 2 + 4}, valley, 5);
}

// Needs at least one centre, since the first circle starts the union.
Shape Blob(const std::vector<Vec>& centres, float r) {
  Shape s = Circle(centres[0].x, centres[0].y, r);
  for (size_t i = 1; i < centres.size(); ++i) s = Union(s, Circle(centres[i].x, centres[i].y, r));
  return s;
}

// The top of the head from the right temple over the crown to the left temple.
void Cap(Path& f, const Head& h, float right, float left, float top = -150) {
  // Continues from wherever the path stands, so the caller first places it at the right temple.
  // `top` is the height of the control points; from −20 on the right, the default −150 gives a
  // crown near −119.
  f.Cubic(h.At(right * 1.02f, top), h.At(left * 1.02f, top), h.At(left, -30), 16);
}

// Builds the hair around the head in design coordinates. Each style sets the front, and may add to
// the back or replace it; the outlines are closed paths with the fringe as their lower edge. A new
// style needs a case here and, for its inner lines, one in DrawFrontHairExtras.
HairLayers HairOf(const Look& look, const Head& h) {
  HairLayers L;
  auto P = [&](float dx, float dy) { return h.At(dx, dy); };
  // The plain round back. HighPonytail and Slick keep it as it is, Crop and Curly replace it, and
  // the others add to it.
  L.back = Ellipse(h.x, h.y - 38, 106, 100);
  L.backBox = BoxAround(h.x, h.y - 38, 110, 104);
  switch (look.hair) {
    case Hair::Neat: {
      // A side parting on the left, the fringe swept in one smooth wave to the right.
      L.back = Union(L.back, Polygon({P(-98, 0), P(-80, 70), P(80, 70), P(98, 0)}));
      L.backBox = BoxAround(h.x, h.y - 20, 110, 124);
      Path f(P(-30, -134));
      f.Cubic(P(40, -152), P(104, -124), P(108, -40));
      f.Quad(P(110, 20), P(98, 52));
      f.Quad(P(92, 20), P(88, 4));
      f.Quad(P(64, 2), P(50, -8));
      // The short straight lines here and at (4, −14) drop back below the curve before it, which
      // cuts the smooth fringe into separate pointed strands.
      f.Line(P(42, 4));
      f.Quad(P(26, -14), P(14, -26));
      f.Line(P(4, -14));
      f.Quad(P(-6, -34), P(-24, -50));
      f.Quad(P(-58, -46), P(-84, -26));
      f.Quad(P(-96, -10), P(-98, 10));
      f.Quad(P(-110, -40), P(-100, -90));
      f.Quad(P(-76, -136), P(-30, -134));
      L.front = f.Fill();
      L.frontBox = BoxAround(h.x, h.y - 40, 124, 110);
      break;
    }
    case Hair::Crop: {
      std::vector<Vec> crown;
      const float radii[] = {104, 114, 106, 120, 110, 124, 112, 122, 108, 118, 104, 110};
      for (int i = 0; i < 12; ++i) {
        // The angle runs from 0.93π to 2.07π, and as y grows downwards 1.5π is the crown. The
        // first point lands at about (−101, −15), just above the left ear. Uneven radii, with
        // every second point nudged by 0.05, give spikes that do not look regular. The loop count
        // must match the radii.
        double a = std::numbers::pi * (0.93 + 1.14 * i / 11.0) + (i % 2 ? 0.05 : 0);
        crown.push_back(P(static_cast<float>(std::cos(a) * radii[i]),
                          -36 + static_cast<float>(std::sin(a) * radii[i] * 0.92)));
      }
      // These two low points close the outline behind the cheeks; without them the hair would end
      // above the ears.
      crown.push_back(P(96, 56));
      crown.push_back(P(-96, 56));
      L.back = Polygon(crown);
      L.backBox = BoxOf(crown, 4);
      Path f(P(100, 4));
      f.Quad(P(112, -50), P(96, -100));
      f.Quad(P(50, -146), P(-10, -140));
      f.Quad(P(-84, -132), P(-106, -60));
      f.Quad(P(-110, -20), P(-98, 8));
      f.Line(P(-86, -30));
      // Each strand goes from the current valley to a tip and up to the next valley, left to
      // right, so its start depends on the end of the one before.
      Strand(f, P(-68, -12), P(-52, -44), 3);
      Strand(f, P(-34, -16), P(-20, -50), 3);
      Strand(f, P(0, -10), P(14, -48), 4);
      Strand(f, P(34, -14), P(48, -44), 4);
      Strand(f, P(68, -6), P(80, -34), 4);
      Strand(f, P(94, 8), P(100, 4), 2);
      Shape front = f.Fill();
      // Sideburns, added as separate shapes because they reach below the fringe's outline.
      front = Union(front, Polygon({P(-106, -16), P(-86, 4), P(-90, 44), P(-100, 30)}));
      front = Union(front, Polygon({P(106, -16), P(86, 4), P(90, 44), P(100, 30)}));
      L.front = front;
      L.frontBox = BoxAround(h.x, h.y - 50, 120, 110);
      break;
    }
    case Hair::Wavy: {
      // Soft waves from a parting on the right, the fringe falling across the forehead and
      // the sides curling down to the jaw.
      std::vector<Vec> waves;
      for (float s : {-1.f, 1.f}) {
        waves.push_back(P(s * 98, 30));
        waves.push_back(P(s * 90, 76));
        waves.push_back(P(s * 64, 100));
      }
      L.back = Union(L.back, Blob(waves, 24));
      L.backBox = BoxAround(h.x, h.y - 10, 126, 146);
      // Runs the other way round than the neat style: from the parting on the right over to the
      // left side, down to the jaw, then back along the fringe. The points near y = 120 and 114
      // are the tips of the side locks.
      Path f(P(34, -136));
      f.Cubic(P(-40, -154), P(-106, -126), P(-108, -40));
      f.Quad(P(-120, 10), P(-100, 40));
      f.Quad(P(-86, 62), P(-104, 92));
      f.Line(P(-94, 120));
      f.Quad(P(-80, 84), P(-86, 52));
      f.Quad(P(-76, 22), P(-82, -8));
      f.Quad(P(-66, -4), P(-58, 10));
      f.Quad(P(-52, -18), P(-40, -30));
      f.Quad(P(-24, -12), P(-12, 4));
      f.Quad(P(-4, -22), P(8, -34));
      f.Quad(P(22, -20), P(32, -10));
      f.Quad(P(42, -34), P(54, -46));
      f.Quad(P(76, -40), P(88, -14));
      f.Quad(P(90, 24), P(100, 48));
      f.Quad(P(110, 66), P(96, 92));
      f.Line(P(104, 114));
      f.Quad(P(118, 70), P(110, 30));
      f.Quad(P(116, -70), P(34, -136));
      L.front = f.Fill();
      L.frontBox = BoxAround(h.x, h.y - 20, 124, 150);
      break;
    }
    case Hair::Curly: {
      // Messy curls: many small bumps all round, a few springing out.
      art::Random rng(104);
      std::vector<Vec> curls;
      for (int i = 0; i < 16; ++i) {
        double a = std::numbers::pi * (0.88 + 1.24 * i / 15.0);
        // The generator starts from the same seed on each call, so body picture and face sprite
        // get the same curls. An extra draw anywhere in this case would shift all the draws after
        // it and change the whole head.
        float r = 104 + rng.Range(-6, 10);
        curls.push_back(P(static_cast<float>(std::cos(a) * r),
                          -34 + static_cast<float>(std::sin(a) * r * 0.92f)));
      }
      for (float s : {-1.f, 1.f}) {
        curls.push_back(P(s * 102, 24));
        curls.push_back(P(s * 94, 56));
      }
      L.back = Union(Blob(curls, 27), Ellipse(h.x, h.y - 34, 104, 98));
      L.backBox = BoxAround(h.x, h.y - 30, 140, 150);
      Path cap(P(104, 4));
      Cap(cap, h, 104, -104, -160);
      cap.Line(P(-104, 4));
      cap.Quad(P(-90, -40), P(-60, -44));
      cap.Line(P(60, -44));
      cap.Quad(P(90, -40), P(104, 4));
      Shape front = cap.Fill();
      for (int i = 0; i < 8; ++i) {
        // x and y draw in this order because each is initialised in turn. The eight curls step 24
        // apart from −84 to 84, each moved by up to 4 sideways.
        float x = -84 + i * 24 + rng.Range(-4, 4), y = -28 + rng.Range(-6, 6);
        front = Union(front, Circle(P(x, y).x, P(x, y).y, 15 + rng.Range(-2, 3)));
      }
      for (float s : {-1.f, 1.f})
        front = Union(front, Blob({P(s * 98, -4), P(s * 100, 26), P(s * 94, 50)}, 15));
      L.front = front;
      L.frontBox = BoxAround(h.x, h.y - 40, 130, 140);
      break;
    }
    case Hair::HighPonytail: {
      // The ponytail springs from the crown and falls behind the right shoulder.
      Path tail(P(6, -150));
      // Swings out to the right of the crown and hangs to 360 below the head's centre, where the
      // gradient in DrawLayers also ends.
      tail.Quad(P(110, -214), P(156, -120));
      tail.Quad(P(196, 40), P(176, 340));
      tail.Line(P(160, 360));
      tail.Quad(P(150, 120), P(112, -30));
      tail.Quad(P(84, -112), P(6, -120));
      L.far = tail.Fill();
      L.farBox = tail.Bounds(4);
      L.hasFar = true;
      Path f(P(104, -20));
      Cap(f, h, 104, -104);
      f.Line(P(-100, -10));
      Strand(f, P(-76, 10), P(-62, -26), 6);
      Strand(f, P(-44, 6), P(-30, -30), 7);
      Strand(f, P(-10, 10), P(6, -26), 7);
      Strand(f, P(30, 8), P(44, -22), 6);
      Strand(f, P(66, 2), P(82, -24), 5);
      f.Line(P(104, -20));
      Shape front = f.Fill();
      for (float s : {-1.f, 1.f}) {
        // Thin locks framing the face down to the chin.
        Path lock(P(s * 104, -24));
        // The lock's tip is at 128, just below the chin at 120. Both sides come from one set of
        // numbers by turning the sign of x.
        lock.Quad(P(s * 104, 60), P(s * 92, 128));
        lock.Quad(P(s * 84, 70), P(s * 78, -16));
        front = Union(front, lock.Fill());
      }
      L.front = front;
      L.frontBox = BoxAround(h.x, h.y - 10, 120, 150);
      break;
    }
    case Hair::Chignon: {
      // Swept back from a high hairline into a bun on the crown.
      L.back = Union(L.back, Circle(h.x + 10, h.y - 140, 46));
      L.backBox = BoxAround(h.x, h.y - 60, 112, 136);
      // A band rather than a fringe: the outer edge goes over the skull, and the inner one comes
      // back along a hairline near 78 above the centre, leaving the forehead bare.
      Path f(P(-100, 30));
      f.Quad(P(-114, -60), P(-70, -118));
      f.Quad(P(0, -148), P(70, -118));
      f.Quad(P(114, -60), P(100, 30));
      f.Quad(P(90, 0), P(84, -24));
      f.Quad(P(60, -70), P(4, -78));
      f.Line(P(-4, -78));
      f.Quad(P(-60, -70), P(-84, -24));
      f.Quad(P(-90, 0), P(-100, 30));
      L.front = f.Fill();
      L.frontBox = BoxAround(h.x, h.y - 50, 120, 100);
      break;
    }
    case Hair::Bob: {
      // Fills in the sides and nape down to 112, behind the face. The front panels added below
      // come down beside the cheeks, so the two layers together give the blunt cut.
      L.back = Union(L.back, Polygon({P(-106, -10), P(-102, 96), P(-74, 112), P(74, 112),
                                      P(102, 96), P(106, -10)}));
      L.backBox = BoxAround(h.x, h.y - 10, 112, 126);
      Path f(P(104, -20));
      Cap(f, h, 104, -104);
      f.Line(P(-100, -10));
      Strand(f, P(-78, 4), P(-62, -24), 3);
      Strand(f, P(-44, 2), P(-30, -26), 3);
      Strand(f, P(-10, 6), P(6, -24), 3);
      Strand(f, P(26, 4), P(42, -24), 3);
      Strand(f, P(62, 2), P(80, -22), 3);
      f.Line(P(104, -20));
      Shape front = f.Fill();
      for (float s : {-1.f, 1.f})
        front = Union(front, Polygon({P(s * 106, -30), P(s * 82, -10), P(s * 78, 84),
                                      P(s * 94, 108), P(s * 108, 70)}));
      L.front = front;
      L.frontBox = BoxAround(h.x, h.y - 20, 118, 140);
      break;
    }
    case Hair::Slick: {
      Path f(P(-100, 20));
      f.Quad(P(-112, -60), P(-70, -118));
      f.Quad(P(0, -146), P(70, -118));
      f.Quad(P(112, -60), P(100, 20));
      f.Quad(P(92, -10), P(84, -34));
      f.Quad(P(40, -70), P(-20, -64));
      f.Quad(P(-70, -60), P(-86, -30));
      f.Quad(P(-92, 0), P(-100, 20));
      L.front = f.Fill();
      L.frontBox = BoxAround(h.x, h.y - 50, 120, 100);
      break;
    }
  }
  // Done last, when the shapes are final: each is a union of many pieces that is sampled again for
  // ink, shading, fringe shadow and strand lines. A later change to a layer would have to come
  // before this point.
  L.back = art::Accelerate(L.back, L.backBox, 8);
  L.front = art::Accelerate(L.front, L.frontBox, 8);
  if (L.hasFar) L.far = art::Accelerate(L.far, L.farBox, 8);
  return L;
}

// The gradient is tied to the head and not to the layer's box, so front and back hair have the
// same colour at the same height and no seam shows between them.
Paint HairPaint(const Look& look, const Head& h) {
  return paint::Vertical(h.y - 150, Lighten(look.hairBase, 0.12f), h.y + 120, look.hairBase);
}

// Cel shading of a hair mass: a darker band along its lower edges and a glossy ring broken
// into short arcs, as light catches separate strands.
void ShadeHair(Painter& p, const Look& look, const Head& h, const Shape& hair, Box box, bool ring) {
  // The hair minus a copy of itself moved up by 10 leaves a band of 10 pixels along the lower
  // edges. Hair from y = 0 to 50 loses 0 to 40 to the copy, and 40 to 50 is shaded.
  p.Clipped(box, Subtract(hair, Translate(hair, 0, -10)), WithAlpha(look.hairShade, 0.7f), hair,
            1.5f);
  if (ring) {
    const float cx = h.x - 4, cy = h.y - 44, rx = 82, ry = 62;
    for (int i = 0; i < 7; ++i) {
      // Seven arcs over the upper half of an ellipse. Each spans 0.075π and the next starts 0.11π
      // later, which leaves gaps of 0.035π between the strands of light.
      const double a0 = std::numbers::pi * (1.12 + i * 0.11), a1 = a0 + std::numbers::pi * 0.075;
      std::vector<Vec> arc;
      for (int k = 0; k <= 6; ++k) {
        double a = a0 + (a1 - a0) * k / 6;
        arc.push_back(
            {cx + rx * static_cast<float>(std::cos(a)), cy + ry * static_cast<float>(std::sin(a))});
      }
      // The two end arcs are thinner, so the ring tapers off towards the sides.
      const float w = i == 0 || i == 6 ? 2.6f : 4.f;
      // Clipped 3 pixels inside the hair, so the gloss does not run into the ink outline.
      p.Clipped(BoxOf(arc, w + 2), Polyline(arc, w), WithAlpha(look.hairLight, 0.7f),
                Grow(hair, -3), 0.8f);
    }
  }
}

void DrawHairLayer(Painter& p, const Look& look, const Head& h, const Shape& s, Box box,
                   bool ring) {
  p.Inked(box, s, HairPaint(look, h), look.hairLine, 2.2f);
  ShadeHair(p, look, h, s, box, ring);
}

void DrawFrontHairExtras(Painter& p, const Look& look, const Head& h, const HairLayers& L) {
  // Strand lines inside the hair, following its flow.
  const Rgba line = WithAlpha(look.hairLine, 0.45f);
  // The arguments are start, control point and end, in that order. `layer` picks the shape that
  // the line is clipped to, 0 for the front hair and 2 for the ponytail. A line that lies outside
  // the chosen shape does not appear.
  auto strand = [&](Vec a, Vec c, Vec b, int layer = 0) {
    Path s(a);
    s.Quad(c, b, 8);
    const Shape& in = layer == 0 ? L.front : layer == 1 ? L.back : L.far;
    p.Clipped(s.Bounds(3), s.Stroke(1.1f), line, Grow(in, -2));
  };
  switch (look.hair) {
    case Hair::Neat:
      strand(h.At(-20, -120), h.At(30, -80), h.At(70, -10));
      strand(h.At(10, -128), h.At(60, -90), h.At(92, 0));
      strand(h.At(-40, -110), h.At(-70, -70), h.At(-88, -20));
      break;
    case Hair::Crop:
      strand(h.At(-40, -100), h.At(-50, -60), h.At(-40, -30));
      strand(h.At(20, -110), h.At(14, -70), h.At(24, -30));
      break;
    case Hair::Wavy:
      for (float s : {-1.f, 1.f}) strand(h.At(s * 92, 10), h.At(s * 106, 44), h.At(s * 94, 70));
      strand(h.At(30, -120), h.At(0, -80), h.At(-30, -30));
      break;
    case Hair::Curly:
      for (float s : {-1.f, 1.f}) strand(h.At(s * 40, -110), h.At(s * 56, -80), h.At(s * 40, -50));
      break;
    case Hair::HighPonytail:
      strand(h.At(120, -150), h.At(170, -40), h.At(168, 250), 2);
      strand(h.At(40, -150), h.At(140, -130), h.At(150, 100), 2);
      strand(h.At(-40, -110), h.At(-30, -60), h.At(-20, -10));
      break;
    case Hair::Chignon:
      for (float s : {-1.f, 1.f}) strand(h.At(s * 90, 10), h.At(s * 90, -80), h.At(s * 20, -120));
      break;
    case Hair::Bob:
      strand(h.At(-30, -110), h.At(-40, -50), h.At(-46, -4));
      strand(h.At(30, -110), h.At(24, -50), h.At(18, -4));
      break;
    case Hair::Slick:
      strand(h.At(-60, -60), h.At(-20, -110), h.At(50, -100));
      strand(h.At(-30, -60), h.At(20, -100), h.At(80, -80));
      break;
  }
}

// --- Head ----------------------------------------------------------------------------------

void DrawHead(Painter& p, const Look& look, const Head& h) {
  // The ears come before the face, so that the face covers their inner halves: they span 75 to 101
  // from the middle, and the face's edge lies between.
  for (float s : {-1.f, 1.f}) {
    Shape ear = Ellipse(h.x + s * 88, h.y + 38, 13, 21);
    Box box = BoxAround(h.x + s * 88, h.y + 38, 18, 26);
    p.Inked(box, ear, look.skin, look.skinLine, 1.8f);
    p.Fill(box, Ellipse(h.x + s * 89, h.y + 39, 5, 10), look.skinShade);
  }
  const Shape face = chars::FaceShape(h);
  const Box box = chars::FaceArea(h);
  p.Inked(box, face,
          paint::Vertical(h.y - 40, look.skin, h.y + 120, Mix(look.skin, look.skinShade, 0.25f)),
          look.skinLine, 2);
}

// Called last in DrawLayers, so these pieces lie over fringe and brows. `body` matters just for
// the mask that goes with the second outfit.
void DrawOrnaments(Painter& p, const Look& look, const Head& h, int body) {
  if (look.glasses == 1) {
    const Rgba frame = Hex(0x6B4A36);
    for (float s : {-1.f, 1.f}) {
      // The lenses sit on the eyes, which are drawn at the same 40 to each side and at h.y + 32.
      // Move them together.
      float cx = h.x + s * 40, cy = h.y + 33;
      Box box = BoxAround(cx, cy, 30, 30);
      p.Fill(box, Circle(cx, cy, 26), WithAlpha(Hex(0xFFFFFF), 0.10f));
      p.Fill(box, Outline(Circle(cx, cy, 26), 1.8f), frame);
      p.Fill(box,
             Intersect(Circle(cx, cy, 25), Segment({cx - 16, cy - 2}, {cx - 4, cy - 16}, 2.2f)),
             WithAlpha(Hex(0xFFFFFF), 0.55f));
      // The arm starts at 66, the lens's outer edge (40 + 26), and ends over the ear. The bridge
      // below spans 14 to each side, which is 40 − 26.
      p.Fill(BoxAround(h.x + s * 78, h.y + 30, 14, 8),
             Segment({h.x + s * 66, h.y + 30}, {h.x + s * 90, h.y + 27}, 1.7f), frame);
    }
    Path bridge(h.At(-14, 30));
    bridge.Quad(h.At(0, 22), h.At(14, 30));
    p.Fill(BoxAround(h.x, h.y + 27, 18, 10), bridge.Stroke(1.6f), frame);
  }
  if (look.glasses == 2) {
    // Half-moon spectacles low on the nose, on a fine chain.
    const Rgba frame = Hex(0xC9A05A);
    for (float s : {-1.f, 1.f}) {
      float cx = h.x + s * 38, cy = h.y + 40;
      // A half-moon: the circle is cut by a box that begins 6 below its centre, so just the part
      // from h.y + 40 to h.y + 56 is left.
      Shape lens = Intersect(Circle(cx, cy - 6, 22), RoundRect(cx - 30, cy, 60, 30, 0));
      Box box = BoxAround(cx, cy + 6, 28, 22);
      p.Fill(box, lens, WithAlpha(Hex(0xFFFFFF), 0.12f));
      p.Fill(box, Outline(lens, 1.5f), frame);
    }
    p.Fill(BoxAround(h.x, h.y + 40, 18, 8), Segment(h.At(-16, 40), h.At(16, 40), 1.4f), frame);
    for (float s : {-1.f, 1.f}) {
      Path chain(h.At(s * 60, 40));
      chain.Quad(h.At(s * 84, 120), h.At(s * 56, 186));
      // Dots on every second point of the curve read as links, so the number of points in the path
      // sets their spacing.
      for (size_t i = 0; i < chain.Points().size(); i += 2) {
        Vec q = chain.Points()[i];
        p.Fill(BoxAround(q.x, q.y, 4, 4), Circle(q.x, q.y, 1.6f), frame);
      }
    }
  }
  if (look.moustache) {
    // Two curves between the same ends enclose a sliver about 3 thick in the middle, from 75 to
    // 78. Growing it by 2.5 on each side gives the moustache its body and rounds its ends.
    Path m(h.At(-20, 80));
    m.Quad(h.At(0, 70), h.At(20, 80));
    m.Quad(h.At(0, 76), h.At(-20, 80));
    p.Inked(BoxAround(h.x, h.y + 78, 26, 10), Grow(m.Fill(), 2.5f), look.hairBase, look.hairLine,
            1.2f);
  }
  // Chosen by hair style, though the colour is fixed to that of 105; another character with this
  // style would wear the same ribbon.
  if (look.hair == Hair::HighPonytail) {
    // The blue ribbon tying the ponytail.
    Rgba r = CharacterColour(105);
    Box box = BoxAround(h.x + 40, h.y - 142, 40, 30);
    for (float s : {-1.f, 1.f})
      p.Inked(box,
              Grow(Polygon({h.At(40, -142), h.At(40 + s * 30, -162), h.At(40 + s * 28, -126)}), 3),
              r, Darken(r, 0.5f), 1.6f);
    p.Inked(box, Circle(h.x + 40, h.y - 142, 7), Lighten(r, 0.15f), Darken(r, 0.5f), 1.4f);
  }
  // Drawn with the second outfit alone, while FaceSprite paints the first. That works because the
  // mask ends at h.y − 72, well above the face box's upper edge at h.y − 32, so a face laid over
  // the second outfit does not cut into it.
  if (look.code == 104 && body == 2) {
    // The star-map mask pushed up onto the curls.
    Shape mask = Union(Ellipse(h.x - 34, h.y - 92, 34, 20), Ellipse(h.x + 34, h.y - 92, 34, 20));
    // Cuts the eye holes before the ink is drawn, so that they get an outline as well.
    mask = Subtract(mask,
                    Union(Ellipse(h.x - 34, h.y - 90, 13, 8), Ellipse(h.x + 34, h.y - 90, 13, 8)));
    Box box = BoxAround(h.x, h.y - 92, 74, 26);
    p.Inked(box, mask, paint::Vertical(h.y - 112, Hex(0x3A4A8A), h.y - 72, Hex(0x222A5A)),
            Hex(0x10142E), 1.8f);
    for (Vec q : {h.At(-54, -100), h.At(-20, -96), h.At(24, -102), h.At(54, -94), h.At(40, -84),
                  h.At(-44, -82)})
      p.Fill(BoxAround(q.x, q.y, 5, 5), Star(q.x, q.y, 4, 1.7f, 5), Hex(0xF5D77A));
    p.Fill(box, Polyline({h.At(-54, -100), h.At(-20, -96), h.At(24, -102), h.At(54, -94)}, 0.7f),
           WithAlpha(Hex(0xF5D77A), 0.7f));
  }
  if (look.code == 105) {
    for (float s : {-1.f, 1.f})
      p.Fill(BoxAround(h.x + s * 90, h.y + 62, 5, 5), Circle(h.x + s * 90, h.y + 62, 3),
             CharacterColour(105));
  }
}

// Marks of age and lashes, drawn with the face.
void DrawFaceDetails(Painter& p, const Look& look, const Head& h) {
  // A curved line at the outer corner of each eye and a fold beside the mouth. DrawLayers calls
  // this before the features, so eyes and mouth go over the lines.
  if (look.older) {
    for (float s : {-1.f, 1.f}) {
      Path line(h.At(s * 66, 34));
      line.Quad(h.At(s * 72, 40), h.At(s * 70, 48));
      p.Fill(BoxAround(h.x + s * 70, h.y + 40, 8, 12), line.Stroke(0.8f),
             WithAlpha(look.skinLine, 0.45f));
      Path fold(h.At(s * 22, 72));
      fold.Quad(h.At(s * 30, 84), h.At(s * 28, 96));
      p.Fill(BoxAround(h.x + s * 26, h.y + 84, 8, 16), fold.Stroke(0.8f),
             WithAlpha(look.skinLine, 0.3f));
    }
  }
}

// `bottom` is where the clothes end, in design pixels: below the picture's edge.
void DrawLayers(Canvas& c, Box clip, const Look& look, int body, Face face, float scale, float dx,
                float dy, bool mirror, float bottom) {
  // `clip` is in canvas pixels, while everything drawn from here on is given in design pixels and
  // converted by this painter.
  Painter p(c, clip, scale, dx, dy, mirror);
  const Head h = chars::HeadOf(look);
  const HairLayers hair = HairOf(look, h);
  // Painted first, so the glow stays behind the figure. It is on the same layer as the ghost and
  // therefore fades with him in DrawAll.
  if (look.ghost) {
    // The amber glow of his lantern around him.
    p.Fill(BoxAround(h.x, h.y + 420, 256, 560), Ellipse(h.x - 30, h.y + 560, 250, 480),
           paint::Glow(h.x - 30, h.y + 560, 250, 480, WithAlpha(CharacterColour(103), 0.75f)));
  }
  // The ponytail's own gradient runs its full length to the shade colour. HairPaint ends at h.y +
  // 120 and would leave most of it flat.
  if (hair.hasFar) {
    p.Inked(hair.farBox, hair.far,
            paint::Vertical(h.y - 150, look.hairBase, h.y + 360, look.hairShade), look.hairLine,
            2.2f);
    ShadeHair(p, look, h, hair.far, hair.farBox, false);
  }
  chars::DrawBody(p, look, h, body, bottom);
  // Comes after the body, so the hair lies over neck and collar, and before the head, which covers
  // its middle.
  DrawHairLayer(p, look, h, hair.back, hair.backBox, false);
  if (look.hair == Hair::Chignon) {
    Path swirl(h.At(-20, -150));
    swirl.Quad(h.At(10, -180), h.At(40, -146));
    swirl.Quad(h.At(20, -110), h.At(-6, -134));
    p.Clipped(swirl.Bounds(3), swirl.Stroke(1.3f), WithAlpha(look.hairLine, 0.5f), hair.back);
  }
  DrawHead(p, look, h);
  // The shadow the fringe casts on the forehead.
  p.Clipped(chars::FaceArea(h), Translate(hair.front, 3, 9), WithAlpha(look.skinShade, 0.9f),
            chars::FaceShape(h), 1.5f);
  DrawFaceDetails(p, look, h);
  chars::DrawFaceFeatures(p, look, h, face);
  // Curls, waves and the chignon go without the glossy ring; it suits smooth hair that lies round
  // the skull.
  DrawHairLayer(p, look, h, hair.front, hair.frontBox,
                look.hair != Hair::Curly && look.hair != Hair::Wavy && look.hair != Hair::Chignon);
  DrawFrontHairExtras(p, look, h, hair);
  // The brows have to follow the front hair, or the fringe would hide them.
  chars::DrawBrows(p, look, h, face);
  DrawOrnaments(p, look, h, body);
}

void DrawAll(Canvas& c, Box clip, const Look& look, int body, Face face, float scale = 1,
             float dx = 0, float dy = 0, bool mirror = false, float bottom = kBodyHeight + 12) {
  if (!look.ghost) {
    DrawLayers(c, clip, look, body, face, scale, dx, dy, mirror, bottom);
    return;
  }
  // The ghost fades out below the chest: drawn apart, faded, then laid over the picture.
  Canvas layer(c.Width(), c.Height());
  // The fade changes the alpha of finished pixels. Done on `c` itself, it would also fade whatever
  // the picture already held behind the ghost.
  DrawLayers(layer, clip, look, body, face, scale, dx, dy, mirror, bottom);
  const Head h = chars::HeadOf(look);
  // The fade's range is turned into canvas rows by the same scale and offset as the drawing. With
  // the head at y = 312 and scale 1 it runs from 692 to 1072, so in row 1023 about 0.19 of the
  // alpha is left. Rows above the range keep their alpha and are skipped.
  const float y0 = (h.y + 380) * scale + dy, y1 = (h.y + 760) * scale + dy;
  for (int y = std::max(clip.y0, static_cast<int>(y0)); y < std::min(clip.y1, c.Height()); ++y) {
    const float keep = 1 - 0.85f * Smoothstep(y0, y1, static_cast<float>(y));
    for (int x = std::max(clip.x0, 0); x < std::min(clip.x1, c.Width()); ++x) {
      Rgba px = layer.Get(x, y);
      if (px.a <= 0) continue;
      px.a *= keep;
      layer.Set(x, y, px);
    }
  }
  c.Draw(layer, 0, 0);
}

}  // namespace

// Gives every character a box of the same size, 192 by 158, moved with the head. It starts below
// the crown, so a face sprite holds the features and lower fringe but not the top of the hair. The
// chin at 120 and its ink of 2 fit above the lower edge at 126.
Box FaceBox(int code) {
  const Head h = chars::HeadOf(chars::LookOf(code));
  return {static_cast<int>(h.x) - 96, static_cast<int>(h.y) - 32, static_cast<int>(h.x) + 96,
          static_cast<int>(h.y) + 126};
}

// The distance from the middle of the body picture to the middle of the face box, with y turned to
// point up. For 101 the box is centred on y = 325, so with a picture 1024 high the result is 187.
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
  // Solves for the shift that puts the head's design point on `head`. With h.x = 256, scale 0.5
  // and head.x = 400, dx is 272; mirrored, x maps to dx − x · scale, so it must be 528.
  const float dx = mirror ? head.x + h.x * scale : head.x - h.x * scale;
  const float dy = head.y - h.y * scale;
  // The canvas may show more below the head than the body picture does, so its lower edge is
  // turned back into design pixels and the clothes are drawn 12 past it. For a height of 1000, dy
  // = 100 and scale 0.5 that is 1812. The normal length is the minimum.
  DrawAll(c, {0, 0, c.Width(), c.Height()}, chars::LookOf(code), body, face, scale, dx, dy, mirror,
          std::max((c.Height() - dy) / scale + 12, static_cast<float>(kBodyHeight + 12)));
}

Canvas DrawCharacterScaled(int code, int body, Face face, float scale) {
  // Rounds to the nearest pixel; a plain cast would cut 153.6 to 153.
  const int w = static_cast<int>(std::lround(kBodyWidth * scale));
  const int h = static_cast<int>(std::lround(kBodyHeight * scale));
  Canvas c(w, h);
  DrawAll(c, {0, 0, w, h}, chars::LookOf(code), body, face, scale);
  return c;
}

Canvas FaceSprite(int code, Face face) {
  const Box box = FaceBox(code);
  const chars::Look& look = chars::LookOf(code);
  // Only the face box is painted: every layer is drawn, clipped to it.
  Canvas c(kBodyWidth, kBodyHeight);
  // Drawn on a full-size canvas with the same numbers as the body picture, so the sprite matches
  // it pixel for pixel when laid at its box.
  DrawAll(c, box, look, 1, face);
  Canvas crop = art::Crop(c, box, 4);
  // Keep only the face itself (its skin, the fringe and the features on it), where the picture
  // is opaque: around it the neck, collar or hair may differ between the two bodies, and
  // repeating a half-transparent edge would thicken it.
  const Shape skin = Translate(Grow(chars::FaceShape(chars::HeadOf(look)), 0.5f),
                               -static_cast<float>(box.x0), -static_cast<float>(box.y0));
  for (int y = 0; y < crop.Height(); ++y)
    for (int x = 0; x < crop.Width(); ++x) {
      Rgba p = crop.Get(x, y);
      if (p.a <= 0) continue;
      // The edges are given in falling order, so the result is 1 from 1.2 pixels inside the skin,
      // one half at its edge and 0 from 1.2 outside. The sprite blends softly into the body
      // picture.
      const float inside = Smoothstep(1.2f, -1.2f, skin(x + 0.5f, y + 0.5f));
      // An all-or-nothing test on the full picture. The small margin below 1 lets through pixels
      // that blending left a hair short of opaque.
      const float solid = c.Get(box.x0 + x, box.y0 + y).a >= 0.995f ? 1.f : 0.f;
      p.a *= inside * solid;
      crop.Set(x, y, p);
    }
  return crop;
}

Canvas Portrait(int code, Face face, int size, bool disc) {
  // The player speaks as 12 (the new student) and 18 (the nickname); an unseen voice (16) is a
  // shadow with a question mark.
  const int drawn = code == 18 ? 12 : code == 16 ? 14 : code;
  const chars::Look& look = chars::LookOf(drawn);
  const Head h = chars::HeadOf(look);
  // The design square (h.x − 150, h.y − 170) … (h.x + 150, h.y + 130), drawn at `size`.
  const float k = size / 300.f;
  Canvas out(size, size);
  const Shape round = Circle(size / 2.f, size / 2.f, size / 2.f - 2 * k);
  const Rgba tint = code == 16 ? Hex(0xC8C0D8) : CharacterTint(code);
  if (disc) {
    // The dark disc is moved down by k and is k larger in radius than the light one. Their tops
    // meet at 2k, and the dark one shows as a crescent up to 2k deep at the bottom.
    out.Fill(Circle(size / 2.f, size / 2.f + k, size / 2.f - k), Darken(tint, 0.45f));
    out.Fill(round, paint::Radial(size / 2.f, size * 0.37f, size * 0.63f,
                                  {{0, Lighten(tint, 0.45f)}, {1, tint}}));
  }
  Canvas head(size, size);
  // The shift puts the head's design point at 150 · k across, the middle of the square, and 170 ·
  // k down. The canvas is separate so that the head can be recoloured and cut to the disc without
  // touching the background.
  DrawAll(head, {0, 0, size, size}, look, drawn == 12 ? 1000 : 1, face, k, (150 - h.x) * k,
          (170 - h.y) * k);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Rgba px = head.Get(x, y);
      if (px.a <= 0) continue;
      // The colour is replaced and the alpha kept at 92%, which turns the finished drawing into a
      // flat silhouette.
      if (code == 16) px = WithAlpha(Hex(0x3A3050), px.a * 0.92f);
      // Cuts the head to the disc with an edge one pixel soft: half the alpha on the circle, none
      // from half a pixel outside. Without the disc the head is left square.
      if (disc) px.a *= Clamp01(0.5f - round(x + 0.5f, y + 0.5f));
      head.Set(x, y, px);
    }
  }
  out.Draw(head, 0, 0);
  if (code == 16) {
    Path hook({size * 0.42f, size * 0.4f});
    hook.Cubic({size * 0.42f, size * 0.28f}, {size * 0.6f, size * 0.28f},
               {size * 0.6f, size * 0.4f});
    hook.Cubic({size * 0.6f, size * 0.48f}, {size * 0.5f, size * 0.48f},
               {size * 0.5f, size * 0.56f});
    Shape q = Union(hook.Stroke(size * 0.035f), Circle(size * 0.5f, size * 0.65f, size * 0.03f));
    out.Fill(q, Hex(0xF4EEFF));
  }
  // Drawn last, so the ring covers the cut edge of the head. Its width follows the size but stays
  // at 1.2 or more, which takes effect below a size of 144.
  if (disc) out.Fill(Outline(round, std::max(1.2f, 2.5f * k)), Hex(0xFFF8EC));
  return out;
}

std::vector<Sprite> CharacterAtlasSprites(int code) {
  std::vector<Sprite> sprites;
  sprites.push_back({"1", DrawCharacter(code, 1, Face::None), {}});
  // 112 has a single outfit, so her atlas has no sprite "2".
  if (code != 112) sprites.push_back({"2", DrawCharacter(code, 2, Face::None), {}});
  // The bodies are drawn with Face::None, and each sprite here is a face to lay over them. The
  // names come from FaceName in table order, starting with "None".
  for (int i = 0; i < kFaceCount; ++i)
    sprites.push_back({FaceName(FaceAt(i)), FaceSprite(code, FaceAt(i)), {}});
  return sprites;
}

}  // namespace gen
