// Shape and paint builders of the canvas.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "Canvas.h"

namespace gen {

// --- Shapes --------------------------------------------------------------------------------

namespace {
float Length(float x, float y) {
  return std::sqrt(x * x + y * y);
}
}  // namespace

namespace shape {

// Returns a signed distance, the convention the shapes here share: negative inside, zero on the
// edge, positive outside. With r = 10, a point 4 from the centre gives -6. The combinators further
// down rely on that sign.
Shape Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return Length(x - cx, y - cy) - r; };
}

// Estimates the distance from the implicit value over its gradient: close near the edge,
// approximate far from it. With rx = ry it reduces to the exact circle distance.
Shape Ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    float px = x - cx, py = y - cy;
    float k0 = Length(px / rx, py / ry);
    float k1 = Length(px / (rx * rx), py / (ry * ry));
    // At the exact centre the quotient would be 0 / 0; the nearest edge is one smaller radius
    // away.
    if (k1 <= 0) return -std::min(rx, ry);
    return k0 * (k0 - 1) / k1;
  };
}

Shape RoundRect(float x, float y, float w, float h, float r) {
  return RoundRect4(x, y, w, h, r, r, r, r);
}

Shape RoundRect4(float x, float y, float w, float h, float tl, float tr, float br, float bl) {
  float cx = x + w / 2, cy = y + h / 2, hx = w / 2, hy = h / 2;
  return [=](float px, float py) {
    float dx = px - cx, dy = py - cy;
    // Each quadrant has its own radius; y grows downwards, so dy < 0 is the top half.
    float r = dy < 0 ? (dx < 0 ? tl : tr) : (dx < 0 ? bl : br);
    // Offset from the centre of the corner arc. When both are positive the length measures to the
    // arc, otherwise the nearest side decides. The middle of a 100 x 40 box with r = 10 has q =
    // (-40, -10), which gives -10 - 10 = -20.
    float qx = std::abs(dx) - (hx - r), qy = std::abs(dy) - (hy - r);
    return Length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
  };
}

namespace {
float SegmentDistance(Vec p, Vec a, Vec b) {
  float ex = b.x - a.x, ey = b.y - a.y, wx = p.x - a.x, wy = p.y - a.y;
  float len2 = ex * ex + ey * ey;
  // Nearest position along the segment, held to its ends, which gives strokes round caps. A
  // zero-length segment counts as the point a.
  float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.f, 1.f) : 0.f;
  return Length(wx - ex * t, wy - ey * t);
}
}  // namespace

Shape Segment(Vec a, Vec b, float halfWidth) {
  return [=](float x, float y) { return SegmentDistance({x, y}, a, b) - halfWidth; };
}

Shape Polyline(std::vector<Vec> points, float halfWidth) {
  return [points = std::move(points), halfWidth](float x, float y) {
    // With fewer than two points this huge distance remains, so nothing is covered.
    float d = 1e9f;
    for (size_t i = 1; i < points.size(); ++i)
      d = std::min(d, SegmentDistance({x, y}, points[i - 1], points[i]));
    return d - halfWidth;
  };
}

// The last vertex joins the first, and either winding direction works. At least one vertex is
// needed, since v[0] seeds the distance, which stays squared until the end.
Shape Polygon(std::vector<Vec> v) {
  return [v = std::move(v)](float x, float y) {
    const size_t n = v.size();
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
      float wx = x - v[i].x, wy = y - v[i].y;
      float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
      float bx = wx - ex * t, by = wy - ey * t;
      d = std::min(d, bx * bx + by * by);
      // Flips the sign for each edge that a horizontal ray from the point crosses. The >= and <
      // pair makes a vertex shared by two edges count consistently.
      bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Shape Star(float cx, float cy, float outer, float inner, int points) {
  std::vector<Vec> v;
  for (int i = 0; i < points * 2; ++i) {
    // Starts at the top and alternates outer and inner vertices; 5 points give 10 vertices, 36
    // degrees apart.
    double angle = -std::numbers::pi / 2 + i * std::numbers::pi / points;
    float r = (i % 2 == 0) ? outer : inner;
    v.push_back({cx + r * static_cast<float>(std::cos(angle)),
                 cy + r * static_cast<float>(std::sin(angle))});
  }
  return Polygon(std::move(v));
}

Shape Heart(float cx, float cy, float size) {
  // The unit heart spans x in [-0.604, 0.604] and y in [0, 1.104] (y up, tip at the origin).
  const float s = size / 1.2071f;
  return [=](float x, float y) {
    // Folds the right half onto the left, flips y upwards and shifts by half the height, so (cx,
    // cy) is the middle of the heart.
    float px = std::abs((x - cx) / s), py = (cy - y) / s + 0.552f;
    float d;
    // Beyond this diagonal the round lobe is nearest; below it, either the notch at (0, 1) or the
    // straight side along px = py.
    if (py + px > 1) {
      d = Length(px - 0.25f, py - 0.75f) - 0.35355f;
    } else {
      float m = 0.5f * std::max(px + py, 0.f);
      float d1 = px * px + (py - 1) * (py - 1);
      float d2 = (px - m) * (px - m) + (py - m) * (py - m);
      d = std::sqrt(std::min(d1, d2)) * (px - py < 0 ? -1.f : 1.f);
    }
    // Back from unit-heart distance to canvas distance.
    return d * s;
  };
}

Shape Glint(float cx, float cy, float r, float waist) {
  // The waist is a fraction of r: r = 10 and waist = 0.2 put the inner corners 2 from the centre
  // on both axes.
  const float w = r * waist;
  return Polygon({{cx, cy - r},
                  {cx + w, cy - w},
                  {cx + r, cy},
                  {cx + w, cy + w},
                  {cx, cy + r},
                  {cx - w, cy + w},
                  {cx - r, cy},
                  {cx - w, cy - w}});
}

Shape Union(Shape a, Shape b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Shape Intersect(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
// Negating b swaps its inside and outside, so this keeps what is in a but not in b.
Shape Subtract(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
// A negative amount shrinks the shape.
Shape Grow(Shape s, float amount) {
  return [=](float x, float y) { return s(x, y) - amount; };
}
// The band straddles the edge: a circle of radius 26 with halfWidth 5 becomes a ring from 21 to
// 31.
Shape Outline(Shape s, float halfWidth) {
  return [=](float x, float y) { return std::abs(s(x, y)) - halfWidth; };
}
Shape Translate(Shape s, float dx, float dy) {
  return [=](float x, float y) { return s(x - dx, y - dy); };
}
// Turns the sample point backwards, so the shape itself turns clockwise on screen for positive
// degrees.
Shape Rotate(Shape s, float cx, float cy, float degrees) {
  const double rad = degrees * std::numbers::pi / 180.0;
  const float c = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
  return [=](float x, float y) {
    float dx = x - cx, dy = y - cy;
    return s(cx + dx * c + dy * sn, cy - dx * sn + dy * c);
  };
}
// The distance is multiplied back by the factor, so later growing or outlining still works in
// canvas units.
Shape Scale(Shape s, float cx, float cy, float factor) {
  return
      [=](float x, float y) { return s(cx + (x - cx) / factor, cy + (y - cy) / factor) * factor; };
}

}  // namespace shape

// --- Paints --------------------------------------------------------------------------------

namespace paint {

Paint Solid(Rgba c) {
  return [=](float, float) { return c; };
}

// Stops must be in ascending order of t; values outside their range take the end colours. Two
// stops at the same t make a hard edge.
Rgba Sample(const std::vector<Stop>& stops, float t) {
  if (stops.empty()) return {};
  if (t <= stops.front().t) return stops.front().c;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].t) {
      float span = stops[i].t - stops[i - 1].t;
      float u = span > 0 ? (t - stops[i - 1].t) / span : 1.f;
      return Mix(stops[i - 1].c, stops[i].c, u);
    }
  }
  return stops.back().c;
}

Paint Linear(Vec from, Vec to, std::vector<Stop> stops) {
  float dx = to.x - from.x, dy = to.y - from.y;
  float len2 = dx * dx + dy * dy;
  return [=, stops = std::move(stops)](float x, float y) {
    // Projects the point onto the gradient line, so colour is constant across it. Coinciding ends
    // give the first stop.
    float t = len2 > 0 ? ((x - from.x) * dx + (y - from.y) * dy) / len2 : 0.f;
    return Sample(stops, t);
  };
}

Paint Vertical(float y0, Rgba c0, float y1, Rgba c1) {
  return Linear({0, y0}, {0, y1}, {{0, c0}, {1, c1}});
}

Paint Radial(float cx, float cy, float r, std::vector<Stop> stops) {
  return [=, stops = std::move(stops)](float x, float y) {
    return Sample(stops, Length(x - cx, y - cy) / r);
  };
}

Paint Glow(float cx, float cy, float rx, float ry, Rgba color) {
  return [=](float x, float y) {
    // Clamping makes the alpha zero from the ellipse outwards; squaring f below pulls the light
    // inwards, leaving a quarter of the alpha halfway out.
    float d = Clamp01(Length((x - cx) / rx, (y - cy) / ry));
    // Smooth at both ends: no bright point in the middle and no visible rim at the edge.
    float f = 1 - Smoothstep(0, 1, d);
    return WithAlpha(color, color.a * f * f);
  };
}

}  // namespace paint

}  // namespace gen
