// The faces: eyes, brows, nose, mouth and the small marks of feeling drawn on the skin
// (blush, sweat, tears, shadow lines). Each face changes all three of eyes, brows and mouth,
// so that the twelve faces read apart even at thumbnail size.
#include <algorithm>
#include <cmath>

#include "CharacterParts.h"

namespace gen::chars {

using namespace shape;
using art::BoxAround;
using art::BoxOf;
using art::Path;

// --- Painter -------------------------------------------------------------------------------

Box Painter::Limit(Box a) const {
  // Maps a design box to canvas pixels: scale, shift, then round the low edges down and the high
  // edges up so that partly covered pixels stay inside.
  const float k = m_Scale;
  float x0 = a.x0 * k + m_Dx, x1 = a.x1 * k + m_Dx;
  // Mirroring swaps the edges, since design x lands at dx − x · k. With k = 2 and dx = 100, the
  // box 10…30 becomes 40…80; without the swap x0 would exceed x1 and nothing would be drawn.
  if (m_Mirror) {
    x0 = m_Dx - a.x1 * k;
    x1 = m_Dx - a.x0 * k;
  }
  Box c{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(a.y0 * k + m_Dy)),
        static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(a.y1 * k + m_Dy))};
  // A box that misses the clip comes out with x0 >= x1 or y0 >= y1. That is the sign of "nothing
  // to draw" which Draw, Inked and Touches test for.
  return {std::max(c.x0, m_Clip.x0), std::max(c.y0, m_Clip.y0), std::min(c.x1, m_Clip.x1),
          std::min(c.y1, m_Clip.y1)};
}

// Wraps a design shape so that it can be sampled at canvas pixels. The point goes back through the
// inverse of Limit's mapping, and the distance is multiplied by the scale so that it is measured
// in canvas pixels. At scale 2 and dx = 10, canvas x 30 samples design x 10, and a distance of 3
// comes back as 6. Without that factor, edges would grow softer as the picture grows.
Shape Painter::Place(const Shape& s) const {
  if (m_Scale == 1 && m_Dx == 0 && m_Dy == 0 && !m_Mirror) return s;
  const float k = m_Scale, dx = m_Dx, dy = m_Dy, sx = m_Mirror ? -1.f : 1.f;
  return [=](float x, float y) { return s(sx * (x - dx) / k, (y - dy) / k) * k; };
}

// The same inverse mapping as for shapes, but a paint returns a colour, so the result is not
// scaled.
Paint Painter::Place(const Paint& p) const {
  if (m_Scale == 1 && m_Dx == 0 && m_Dy == 0 && !m_Mirror) return p;
  const float k = m_Scale, dx = m_Dx, dy = m_Dy, sx = m_Mirror ? -1.f : 1.f;
  return [=](float x, float y) { return p(sx * (x - dx) / k, (y - dy) / k); };
}

bool Painter::Touches(Box a) const {
  Box l = Limit(a);
  return l.x0 < l.x1 && l.y0 < l.y1;
}

// The common path of Fill and Clipped; Inked has its own loop. `area` and `blur` are in design
// pixels, and whatever part of the shape lies outside the grown area is not painted, so callers
// must give a box that covers the shape.
void Painter::Draw(Box area, const Shape& s, const Paint& p, float blur) {
  // Room for the soft edge: a blur of 1.5 grows the box by 2 + 1 = 3 design pixels on each side.
  Box grown = art::Inflate(area, static_cast<int>(std::ceil(blur)) + 1);
  Box limit = Limit(grown);
  if (limit.x0 >= limit.x1 || limit.y0 >= limit.y1) return;
  m_Canvas.FillWithin(limit, Place(s), Place(p), blur * m_Scale);
}

void Painter::Fill(Box area, const Shape& s, const Paint& p, float blur) {
  Draw(area, s, p, blur);
}

void Painter::Fill(Box area, const Shape& s, Rgba color, float blur) {
  Draw(area, s, paint::Solid(color), blur);
}

// The ink lies outside the shape: `line` is how far the rim reaches beyond the edge, in design
// pixels. The ink goes down first and the fill over it, so a translucent fill lets the ink show
// through.
void Painter::Inked(Box area, const Shape& s, const Paint& p, Rgba ink, float line) {
  // One distance per pixel serves both the ink rim and the fill inside it.
  Box limit = Limit(art::Inflate(area, static_cast<int>(std::ceil(line)) + 2));
  if (limit.x0 >= limit.x1 || limit.y0 >= limit.y1) return;
  const Shape placed = Place(s);
  const Paint paint = Place(p);
  const float rim = line * m_Scale;
  // The clip comes from the caller and need not fit the canvas, so the loops are cut to the canvas
  // as well.
  for (int y = std::max(limit.y0, 0); y < std::min(limit.y1, m_Canvas.Height()); ++y) {
    for (int x = std::max(limit.x0, 0); x < std::min(limit.x1, m_Canvas.Width()); ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = placed(px, py);
      // Past the outer soft edge of the rim neither ink nor fill has any cover.
      if (d - rim >= 0.5f) continue;
      // Ink is laid under the fill too, so the fill's soft edge blends into ink and not into the
      // background. With a rim of 2, a pixel at d = 2 gets half ink; at d = 0 it gets full ink and
      // then half fill.
      if (rim > 0) m_Canvas.Blend(x, y, ink, Clamp01(0.5f - (d - rim)));
      const float cover = Clamp01(0.5f - d);
      if (cover > 0) m_Canvas.Blend(x, y, paint(px, py), cover);
    }
  }
}

void Painter::Inked(Box area, const Shape& s, Rgba fill, Rgba ink, float line) {
  Inked(area, s, paint::Solid(fill), ink, line);
}

// The clip is applied by intersecting the two shapes, so it follows the clip's outline and not its
// box. `area` still has to cover the visible part.
void Painter::Clipped(Box area, const Shape& s, const Paint& p, const Shape& clip, float blur) {
  Draw(area, Intersect(s, clip), p, blur);
}

void Painter::Clipped(Box area, const Shape& s, Rgba color, const Shape& clip, float blur) {
  Draw(area, Intersect(s, clip), paint::Solid(color), blur);
}

// --- The face skin -------------------------------------------------------------------------

Shape FaceShape(const Head& h) {
  // The outline runs from the left temple down the jaw to the chin, up the right side, and closes
  // over the cranium. DrawHead inks this shape, the marks below are clipped to it, and FaceSprite
  // cuts its picture with it, so a change here moves all of them together.
  Path p(h.At(-90, -40));
  p.Cubic(h.At(-92, 20), h.At(-84, 62), h.At(-54, 94));
  p.Quad(h.At(-24, 118), h.At(0, 120));
  p.Quad(h.At(24, 118), h.At(54, 94));
  p.Cubic(h.At(84, 62), h.At(92, 20), h.At(90, -40));
  // The −118 is the height of the control points, not of the skull: halfway along, the curve
  // reaches −40 / 4 − 118 · 3 / 4 = −98.5.
  p.Cubic(h.At(86, -118), h.At(-86, -118), h.At(-90, -40), 18);
  return p.Fill();
}

// Spans 96 to each side and from 165 above h.y to 125 below it, which leaves 5 pixels under the
// chin at 120. Widen it together with FaceShape, or fills limited to it are cut off.
Box FaceArea(const Head& h) {
  return BoxAround(h.x, h.y - 20, 96, 145);
}

namespace {

Shape HalfPlaneBelow(Vec a, Vec b) {
  // Negative below the line through a and b (y grows downwards).
  const float dx = b.x - a.x, dy = b.y - a.y;
  // The points must differ, since the length divides below. The lid ends passed in by DrawEye lie
  // more than an eye's width apart.
  const float len = std::sqrt(dx * dx + dy * dy);
  return [=](float x, float y) {
    float cross = (x - a.x) * dy - (y - a.y) * dx;  // > 0 on one side
    float d = cross / len;
    // The sign is turned when the line runs leftwards, so that below stays negative. This matters
    // because inner to outer runs left for one eye and right for the other. For a = (0, 0), b =
    // (10, 0) and the point (0, 5), cross is −50 and the result −5; with b = (−10, 0) it is −5
    // again.
    return dx > 0 ? d : -d;
  };
}

// SpecOf fills this by position, so the order of the fields matters: {Open, 0.92f, 2, 1, 0, 0, 1,
// 4} lowers the lid by 2 and 1, looks straight ahead, keeps the iris size and raises the lower lid
// by 4. Happy, Closed and Squeeze read none of the fields after `kind`.
struct EyeSpec {
  enum Kind { Open, Happy, Closed, Squeeze } kind = Open;
  float open = 1;        // height of the opening, relative
  float dropInner = 0;   // upper lid lowered at the inner corner, pixels
  float dropOuter = 0;   // and at the outer corner
  // In picture pixels, x to the right and y down. It is not mirrored between the eyes, so both
  // look the same way.
  float gx = 0, gy = 0;  // gaze
  float iris = 1;        // iris size, relative
  float smile = 0;       // lower lid raised, pixels
  bool tears = false;
};

struct BrowSpec {
  float inner = 0, outer = 0, arch = 0;  // pixels up
};

// DrawMouth has one case for each value and no default, so a new value needs a case there. A mouth
// that stays shut should also join the list for tinted lips in DrawFaceFeatures.
enum class Mouth { Line, Smile, Laugh, Frown, Pout, Oh, Shout, Grit, Wavy, Smirk, Yawn };

struct FaceSpec {
  EyeSpec left, right;  // as seen by the viewer
  BrowSpec browLeft, browRight;
  Mouth mouth = Mouth::Line;
  float blush = 0;
  bool sweat = false;
  bool gloom = false;     // blue shadow lines on the forehead
  bool scowl = false;     // shade over the eyes
  bool yawnTear = false;  // a drop at the eye's corner
};

// Builds a fresh value on each call, which lets DrawBrows alter its copy. Face::None keeps the
// defaults: open eyes, level brows and a plain line for the mouth.
FaceSpec SpecOf(Face face) {
  FaceSpec f;
  auto both = [&](EyeSpec e) { f.left = f.right = e; };
  auto brows = [&](BrowSpec b) { f.browLeft = f.browRight = b; };
  switch (face) {
    case Face::None:
      break;
    case Face::Smile:
      both({EyeSpec::Open, 0.92f, 2, 1, 0, 0, 1, 4});
      brows({1.5f, -1, 1});
      f.mouth = Mouth::Smile;
      f.blush = 0.55f;
      break;
    case Face::Laugh:
      both({EyeSpec::Happy});
      brows({4, 2, 2});
      f.mouth = Mouth::Laugh;
      f.blush = 0.85f;
      break;
    case Face::Angry:
      // The lid drops 10 at the nose and 1 outside. With an opening of 15 above the eye's centre,
      // its edge runs from 5 above the centre at the inner corner to 14 above at the outer one,
      // which gives the glare.
      both({EyeSpec::Open, 1, 10, 1, 0, -1, 0.82f, 2});
      brows({-9, 4, -1});
      f.mouth = Mouth::Frown;
      f.scowl = true;
      break;
    case Face::Shout:
      both({EyeSpec::Open, 1.18f, 3, 0, 0, 0, 0.66f, 0});
      brows({-6, 6, 0});
      f.mouth = Mouth::Shout;
      break;
    case Face::ETC:
      // A wink: this face sets the two sides separately, while the other faces use the same spec
      // for both.
      f.left = {EyeSpec::Happy};
      f.right = {EyeSpec::Open, 1, 5, 6, -2, 0, 1, 2};
      f.browLeft = {1, 0, 0};
      f.browRight = {6, 5, 2};
      f.mouth = Mouth::Smirk;
      f.blush = 0.45f;
      break;
    case Face::Sad:
      both({EyeSpec::Open, 1, 3, 7, 0, 4, 1, 0, true});
      brows({8, -4, 0});
      f.mouth = Mouth::Pout;
      break;
    case Face::Closed:
      both({EyeSpec::Closed});
      brows({1, -1, 0});
      f.mouth = Mouth::Line;
      break;
    case Face::Pain:
      both({EyeSpec::Squeeze});
      brows({6, -4, 0});
      f.mouth = Mouth::Grit;
      f.sweat = true;
      f.gloom = true;
      break;
    case Face::Evade:
      both({EyeSpec::Open, 0.95f, 3, 2, 8, 2, 0.95f, 1});
      brows({5, -1, 0});
      f.mouth = Mouth::Wavy;
      f.blush = 1;
      f.sweat = true;
      break;
    case Face::Surprise:
      both({EyeSpec::Open, 1.22f, 0, 0, 0, 0, 0.6f, 0});
      brows({10, 8, 4});
      f.mouth = Mouth::Oh;
      break;
    case Face::Sleepy:
      both({EyeSpec::Open, 1, 13, 12, 0, 2, 1, 0});
      brows({-1, -3, -1});
      f.mouth = Mouth::Yawn;
      f.yawnTear = true;
      break;
  }
  return f;
}

// `s` is −1 for the eye on the left of the picture and +1 for the right one, so ex + s · hw is the
// outer corner and ex − s · hw the one by the nose. The three shut kinds are single strokes and
// return early; the rest draws the open eye from the white outwards to the lashes.
void DrawEye(Painter& p, const Look& look, float ex, float ey, float s, const EyeSpec& e) {
  const float hw = 22.5f * look.eyeWidth;
  // The character's own opening and that of the face multiply. For a relative opening of 1,
  // Surprise (1.22) gives 18.3 above the centre and 14.6 below it.
  const float ht = 15 * look.eyeOpen * e.open, hb = 12 * look.eyeOpen * e.open;
  const Box area = BoxAround(ex, ey, hw + 14, 30);
  const Rgba lash = look.lash;

  if (e.kind == EyeSpec::Happy) {
    Path arc({ex - hw * 0.95f, ey + 6});
    arc.Quad({ex, ey - 16}, {ex + hw * 0.95f, ey + 6}, 14);
    p.Fill(area, arc.Stroke(2.9f), lash);
    return;
  }
  if (e.kind == EyeSpec::Closed) {
    Path arc({ex - hw, ey + 1});
    arc.Quad({ex, ey + 14}, {ex + hw, ey + 1 - look.eyeTilt * 0.3f}, 14);
    p.Fill(area, arc.Stroke(2.7f), lash);
    // Lashes at the outer end.
    Vec o{ex + s * hw, ey + 1 - look.eyeTilt * 0.3f};
    p.Fill(area, Segment(o, {o.x + s * 6, o.y + 5}, 1.6f), lash);
    p.Fill(area, Segment({o.x - s * 5, o.y + 4}, {o.x - s * 2, o.y + 9}, 1.3f), lash);
    return;
  }
  if (e.kind == EyeSpec::Squeeze) {
    // The tip points to the nose and the arms open outwards, so the pair reads as > <.
    Vec tip{ex - s * hw * 0.55f, ey + 1};
    Path chevron({ex + s * hw * 0.85f, ey - 9});
    chevron.Line(tip).Line({ex + s * hw * 0.85f, ey + 11});
    p.Fill(area, chevron.Stroke(2.9f), lash);
    return;
  }

  const Vec inner{ex - s * hw, ey + 2}, outer{ex + s * hw, ey - 1 - look.eyeTilt};
  const Vec peak{ex - s * 2, ey - ht}, bottom{ex + s * 3, ey + hb - e.smile};
  // Finds the control point that makes a quadratic curve pass through `through` at its middle,
  // where the curve is a/4 + c/2 + b/4. For ends at y = 2 and −1 and a peak at −15, the control is
  // −30 − 0.5 = −30.5, and 0.5 − 15.25 − 0.25 gives −15 again.
  auto control = [](Vec through, Vec a, Vec b) {
    return Vec{2 * through.x - (a.x + b.x) / 2, 2 * through.y - (a.y + b.y) / 2};
  };
  Path upper(inner);
  upper.Quad(control(peak, inner, outer), outer, 14);
  // Copied before the lower curve is added, because `upper` is still needed alone for the lash
  // line.
  Path outline = upper;
  outline.Quad(control(bottom, outer, inner), inner, 12);
  Shape eye = outline.Fill();

  const bool lidded = e.dropInner > 0.5f || e.dropOuter > 0.5f;
  // The lid's edge is a straight line that starts 4 pixels beyond each corner, so it cuts across
  // the whole opening.
  const Vec lidA{inner.x - s * 4, ey - ht + e.dropInner},
      lidB{outer.x + s * 4, ey - ht + e.dropOuter};
  Shape below = HalfPlaneBelow(lidA, lidB);
  Shape white = lidded ? Intersect(eye, below) : eye;

  // The parts inside the eye that follow are clipped to `white`, so the lids cover the iris. At
  // normal size the iris reaches 17.5 below the centre while the lower lid is near 12, so its
  // bottom is hidden.
  p.Fill(area, white, Hex(0xFFFDF9));
  // The lid's shadow on the white.
  p.Clipped(area,
            Subtract(RoundRect(ex - hw - 10, ey - 40, 2 * hw + 20, 80, 0),
                     Translate(lidded ? below : eye, 0, 4.5f)),
            WithAlpha(Darken(look.eye, 0.2f), 0.28f), white, 1.5f);

  // Iris, pupil and the catch lights.
  const float ix = ex + e.gx, iy = ey + 2 + e.gy;
  // The iris does not follow the height of the opening, so a narrow eye hides more of it. Its
  // width follows the eye's only up to 1.1.
  const float rx = 12.5f * e.iris * std::min(look.eyeWidth, 1.1f), ry = 15.5f * e.iris;
  Shape iris = Ellipse(ix, iy, rx, ry);
  p.Clipped(area, iris,
            paint::Linear(
                {ix, iy - ry}, {ix, iy + ry},
                {{0, Darken(look.eye, 0.55f)}, {0.45f, look.eye}, {1, Lighten(look.eye, 0.45f)}}),
            white);
  p.Clipped(area, Outline(iris, 0.9f), Darken(look.eye, 0.6f), white);
  p.Clipped(area, Ellipse(ix, iy + 1, rx * 0.45f, ry * 0.5f), Darken(look.eye, 0.75f), white);
  p.Clipped(area, Ellipse(ix, iy + ry * 0.55f, rx * 0.7f, ry * 0.3f),
            WithAlpha(Lighten(look.eye, 0.6f), 0.5f), white, 2);
  // The main light shrinks less than the iris: at Shout's 0.66 the factor stays at 0.8 and the
  // radius at 3.1. Both lights keep the same side in both eyes, as from one lamp.
  p.Clipped(area, Circle(ix - rx * 0.38f, iy - ry * 0.42f, 3.9f * std::max(e.iris, 0.8f)),
            Hex(0xFFFFFF), white);
  p.Clipped(area, Circle(ix + rx * 0.42f, iy + ry * 0.35f, 1.8f), WithAlpha(Hex(0xFFFFFF), 0.9f),
            white);
  if (e.tears) {
    // Welling tears along the lower lid.
    p.Clipped(area, Subtract(Grow(eye, 4), Translate(eye, 0, -4)), WithAlpha(Hex(0xCDEBFA), 0.85f),
              white);
  }

  // Lash lines: the upper one thick and winged at the outer corner, the lower one light.
  if (lidded) {
    // A lowered lid carries the thick line itself, trimmed close to the eye. The curved lash line
    // is then drawn just where it still shows below the lid.
    p.Clipped(area, Segment(lidA, lidB, 2.5f), lash, Grow(eye, 1.5f));
    p.Clipped(area, upper.Stroke(2.2f), lash, below);
  } else {
    p.Fill(area, upper.Stroke(2.3f), lash);
    // `upper` runs from inner to outer, so skipping its first six points leaves the outer part for
    // the thicker stroke. The curve must have more than six points.
    std::vector<Vec> outerPart(upper.Points().begin() + 6, upper.Points().end());
    p.Fill(area, Polyline(outerPart, 3.1f), lash);
  }
  // y grows downwards, so max picks the lower of the corner and the lid's end, and the wing sinks
  // with a heavy lid. For Sleepy with an opening of 0.86 and a tilt of 1.5, the corner is at −2.5
  // and the lid at −0.9, so −0.9 is used.
  const Vec wingBase{outer.x, lidded ? std::max(outer.y, lidB.y) : outer.y};
  p.Fill(area,
         Polygon({{wingBase.x - s * 6, wingBase.y - 3},
                  {wingBase.x + s * 7, wingBase.y - 5},
                  {wingBase.x + s * 1, wingBase.y + 3}}),
         lash);
  if (look.lashes) {
    // Long lashes sweeping out from the outer corner.
    for (int i = 0; i < 3; ++i) {
      // Each lash starts further in and is shorter and finer than the last: they reach 9, 7.5 and
      // 6 pixels out.
      Vec base{wingBase.x - s * (4 + i * 5.f), wingBase.y - 3 - i * 2.f};
      Vec tip{base.x + s * (9 - i * 1.5f), base.y - 7 + i * 1.5f};
      p.Fill(area, Segment(base, tip, 1.3f - i * 0.2f), lash);
    }
  }
  // Drawn from the outer corner this time, so the first six points are the outer part; the line
  // fades out towards the nose by simply stopping.
  Path lower(outer);
  lower.Quad(control(bottom, outer, inner), inner, 12);
  std::vector<Vec> lowerOuter(lower.Points().begin(), lower.Points().begin() + 6);
  p.Fill(area, Polyline(lowerOuter, 1.1f), WithAlpha(lash, 0.75f));
  if (e.smile > 0) {
    // Cheeks pushing the lower lid up.
    Path crease({ex - hw * 0.6f, ey + hb + 6 - e.smile});
    crease.Quad({ex, ey + hb + 2 - e.smile}, {ex + hw * 0.6f, ey + hb + 6 - e.smile});
    p.Fill(area, crease.Stroke(0.9f), WithAlpha(look.skinLine, 0.35f));
  }
}

void DrawBrow(Painter& p, const Look& look, float ex, float by, float s, const BrowSpec& b) {
  const Vec inner{ex - s * 15, by - b.inner};
  // The middle follows 0.4 of what both ends are raised, so lifting the ends does not flatten the
  // brow. For Surprise (10, 8, 4) it lies 4 + 4 + 7.2 = 15.2 above `by`. It is a control point, so
  // the curve itself stays lower.
  const Vec mid{ex + s * 4, by - 4 - b.arch - (b.inner + b.outer) * 0.4f};
  const Vec outer{ex + s * 24, by + 3 - b.outer};
  const float w = 2.6f * look.browWeight;
  Path brow(inner);
  brow.Quad(mid, outer, 10);
  const Box area = BoxOf({inner, mid, outer}, 10);
  // Thick at the inner end, tapering outwards.
  std::vector<Vec> pts = brow.Points();
  std::vector<Vec> head(pts.begin(), pts.begin() + 6);
  p.Fill(area, Polyline(pts, w * 0.75f), look.hairLine);
  // The first points are stroked again at full width over the thinner whole, which makes the inner
  // end heavier.
  p.Fill(area, Polyline(head, w), look.hairLine);
}

void DrawMouth(Painter& p, const Look& look, const Head& h, Mouth m) {
  const float mx = h.x + 1, my = h.y + 90;
  // Reaches 22 above and 38 below the mouth's line. Mouth parts drawn outside it would be cut.
  const Box area = BoxAround(mx, my + 8, 30, 30);
  const Rgba line = look.skinLine;
  const Rgba inside = Hex(0x7D2F3C), tongue = Hex(0xE97F8E);
  auto stroke = [&](Path path, float w) { p.Fill(area, path.Stroke(w), line); };
  switch (m) {
    case Mouth::Line: {
      Path path({mx - 9, my});
      path.Quad({mx, my + 2}, {mx + 9, my - 0.5f});
      stroke(path, 1.6f);
      break;
    }
    // A control point below the ends smiles, one above them frowns. Here the ends at −4 and the
    // control at 8 put the middle at +2; in Frown, 4 and −5 put it at −0.5.
    case Mouth::Smile: {
      Path path({mx - 14, my - 4});
      path.Quad({mx, my + 8}, {mx + 14, my - 4}, 12);
      stroke(path, 1.8f);
      break;
    }
    // The open mouth is inked first, then tongue and teeth are clipped to it. The teeth's box
    // starts above the lip, so the lip's curve trims its upper edge.
    case Mouth::Laugh: {
      Path path({mx - 17, my - 5});
      path.Quad({mx, my - 1}, {mx + 17, my - 5});
      path.Quad({mx + 2, my + 26}, {mx - 17, my - 5}, 14);
      Shape open = path.Fill();
      p.Inked(area, open, inside, line, 1.5f);
      p.Clipped(area, Ellipse(mx, my + 15, 10, 6.5f), tongue, open);
      p.Clipped(area, RoundRect(mx - 17, my - 8, 34, 6.5f, 2), Hex(0xFFFFFF), open);
      break;
    }
    case Mouth::Frown: {
      Path path({mx - 12, my + 4});
      path.Quad({mx, my - 5}, {mx + 12, my + 4});
      stroke(path, 1.9f);
      break;
    }
    case Mouth::Pout: {
      Path path({mx - 8, my + 3});
      path.Quad({mx, my - 2.5f}, {mx + 8, my + 3});
      stroke(path, 1.7f);
      break;
    }
    case Mouth::Oh: {
      Shape o = Ellipse(mx, my + 4, 6.5f, 8.5f);
      p.Inked(area, o, inside, line, 1.5f);
      p.Clipped(area, Ellipse(mx, my + 10, 4.5f, 3), tongue, o);
      break;
    }
    case Mouth::Shout: {
      Path path({mx - 21, my - 7});
      path.Quad({mx, my - 12}, {mx + 21, my - 7});
      path.Quad({mx + 14, my + 26}, {mx, my + 27}, 8);
      path.Quad({mx - 14, my + 26}, {mx - 21, my - 7}, 8);
      Shape open = path.Fill();
      p.Inked(area, open, inside, line, 1.6f);
      p.Clipped(area, RoundRect(mx - 22, my - 14, 44, 8.5f, 2), Hex(0xFFFFFF), open);
      p.Clipped(area, Ellipse(mx, my + 23, 13, 7), tongue, open);
      break;
    }
    case Mouth::Grit: {
      Shape teeth = RoundRect(mx - 15, my - 3, 30, 11, 4);
      p.Inked(area, teeth, Hex(0xFFFFFF), line, 1.5f);
      p.Clipped(area, Segment({mx - 16, my + 2.5f}, {mx + 16, my + 2.5f}, 0.8f), line, teeth);
      for (float x : {-7.f, 0.f, 7.f})
        p.Clipped(area, Segment({mx + x, my - 4}, {mx + x, my + 9}, 0.7f), WithAlpha(line, 0.7f),
                  teeth);
      // The corners pulled down.
      p.Fill(area, Segment({mx - 15, my + 5}, {mx - 19, my + 9}, 1.2f), line);
      p.Fill(area, Segment({mx + 15, my + 5}, {mx + 19, my + 9}, 1.2f), line);
      break;
    }
    case Mouth::Wavy: {
      Path path({mx - 13, my + 1});
      path.Quad({mx - 9.5f, my - 4}, {mx - 6, my});
      path.Quad({mx - 3, my + 4}, {mx, my});
      path.Quad({mx + 3, my - 4}, {mx + 6, my});
      path.Quad({mx + 9.5f, my + 4}, {mx + 13, my - 1});
      stroke(path, 1.6f);
      break;
    }
    // The raised corner is fixed on the right of the picture, next to the eye that stays open in
    // the wink.
    case Mouth::Smirk: {
      Path path({mx - 11, my + 1});
      path.Quad({mx + 3, my + 5}, {mx + 14, my - 6}, 12);
      stroke(path, 1.8f);
      p.Fill(area, Segment({mx + 14, my - 6}, {mx + 16.5f, my - 2}, 1.1f), line);
      break;
    }
    case Mouth::Yawn: {
      Shape o = Ellipse(mx, my + 3, 5.5f, 6.5f);
      p.Inked(area, o, inside, line, 1.4f);
      p.Clipped(area, Ellipse(mx, my + 8, 4, 2.5f), tongue, o);
      break;
    }
  }
}

// (x, y) is the centre of the round part, and the tip stands 2.4 sizes above it. The triangle
// starts at (0.92, −0.4) sizes, which lies almost on the circle, so the sides join without a step.
void DrawDrop(Painter& p, float x, float y, float size, Rgba fill, Rgba line) {
  Shape drop = Union(Circle(x, y, size), Polygon({{x - size * 0.92f, y - size * 0.4f},
                                                  {x, y - size * 2.4f},
                                                  {x + size * 0.92f, y - size * 0.4f}}));
  const Box area = BoxAround(x, y - size, size * 1.6f + 2, size * 2 + 3);
  p.Inked(area, drop, fill, line, 1.3f);
  p.Fill(area, Ellipse(x - size * 0.35f, y - size * 0.1f, size * 0.25f, size * 0.42f),
         WithAlpha(Hex(0xFFFFFF), 0.9f));
}

}  // namespace

// Shade and blush go on the bare skin first, then nose, eyes and mouth over them, and the drops
// last so that nothing of the face covers them. The brows are left to DrawBrows.
void DrawFaceFeatures(Painter& p, const Look& look, const Head& h, Face face) {
  const FaceSpec f = SpecOf(face);
  const Shape skin = FaceShape(h);
  const Box faceBox = FaceArea(h);
  const float ey = h.y + 32;

  // The shade of an angry face, fading from h.y − 40 to nothing at h.y + 35, about the height of
  // the eyes' centre. It is separate from Look's `scowl`, which lowers the brows.
  if (f.scowl) {
    p.Clipped(faceBox, RoundRect(h.x - 100, h.y - 60, 200, 95, 30),
              paint::Vertical(h.y - 40, WithAlpha(Hex(0x5A3A6A), 0.28f), h.y + 35,
                              WithAlpha(Hex(0x5A3A6A), 0)),
              skin);
  }
  if (f.gloom) {
    for (int i = 0; i < 5; ++i) {
      float x = h.x - 34 + i * 17;
      p.Clipped(faceBox, Segment({x, h.y - 30}, {x, h.y + 4 - (i % 2) * 8}, 1.6f),
                WithAlpha(Hex(0x7468B0), 0.45f), skin);
    }
  }
  if (f.blush > 0) {
    for (float s : {-1.f, 1.f}) {
      float cx = h.x + s * 52, cy = h.y + 62;
      p.Clipped(faceBox, Ellipse(cx, cy, 19, 9), WithAlpha(look.blush, 0.5f * f.blush), skin, 6);
      // Small hatch strokes mark strong feeling: Laugh (0.85) and Evade (1) get them, Smile (0.55)
      // and ETC (0.45) do not.
      if (f.blush > 0.7f) {
        for (int i = 0; i < 3; ++i) {
          float x = cx - 9 + i * 8;
          p.Fill(BoxAround(x, cy, 8, 8), Segment({x + 3, cy - 4}, {x - 2, cy + 4}, 1.1f),
                 WithAlpha(Darken(look.blush, 0.15f), 0.7f));
        }
      }
    }
  }

  // Nose: a small shaded tick.
  p.Fill(BoxAround(h.x + 3, h.y + 66, 8, 8),
         Segment({h.x + 4, h.y + 62}, {h.x + 1, h.y + 69}, 1.3f), WithAlpha(look.skinLine, 0.55f));

  DrawEye(p, look, h.x - 40, ey, -1, f.left);
  DrawEye(p, look, h.x + 40, ey, 1, f.right);
  // Lips are tinted for the mouths drawn as a single line; the open mouths and Grit go without.
  // The tint comes before DrawMouth so that the line stays on top.
  if (look.lashes &&
      (f.mouth == Mouth::Line || f.mouth == Mouth::Smile || f.mouth == Mouth::Pout ||
       f.mouth == Mouth::Frown || f.mouth == Mouth::Smirk || f.mouth == Mouth::Wavy)) {
    // Tinted lips under the line of the mouth.
    p.Fill(BoxAround(h.x + 1, h.y + 95, 14, 8), Ellipse(h.x + 1, h.y + 95, 9, 4),
           WithAlpha(look.lip, 0.45f), 1.5f);
  }
  DrawMouth(p, look, h, f.mouth);

  // Sad sets the tears on both eyes, so testing one is enough. A single drop falls, under the eye
  // on the right.
  if (f.left.tears) {
    DrawDrop(p, h.x + 40 + 16, ey + 26, 4.5f, Hex(0xCDEBFA), Hex(0x76AFD0));
  }
  if (f.yawnTear) DrawDrop(p, h.x + 40 + 24, ey + 6, 3.2f, Hex(0xCDEBFA), Hex(0x76AFD0));
  if (f.sweat) DrawDrop(p, h.x + 74, h.y - 2, 6.5f, Hex(0xCDEBFA), Hex(0x76AFD0));
}

void DrawBrows(Painter& p, const Look& look, const Head& h, Face face) {
  FaceSpec f = SpecOf(face);
  // A scowling character keeps his brows low at the middle whatever the face.
  f.browLeft.inner -= look.scowl;
  // A scowl of 5 turns Smile's inner height of 1.5 into −3.5. The outer ends keep the height the
  // face gives them.
  f.browRight.inner -= look.scowl;
  const float by = h.y + 6;
  DrawBrow(p, look, h.x - 40, by, -1, f.browLeft);
  DrawBrow(p, look, h.x + 40, by, 1, f.browRight);
}

}  // namespace gen::chars
