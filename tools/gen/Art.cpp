/*
 * Turns outlines into signed distance functions, negative inside and positive outside, paints them
 * on a canvas, and resamples finished pixels. A path gathers flattened points, its fill or stroke
 * wraps them in a closure, and the canvas asks that closure for distances. The accelerated
 * closures hold their grid through a shared pointer and fill it on the first query under
 * std::call_once, so copies of a shape share one grid, also across threads. Grid answers rest on
 * one rule: a distance changes by at most one per pixel moved, so the value at a cell's centre
 * bounds the whole cell.
 */
#include "Art.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace gen::art {

// The three shifts never turn a non-zero state into zero, and a zero state would stay zero for
// ever, which is why the constructor replaces seed 0. Dropping 8 bits leaves 24, which a float
// holds exactly, so the result stays below 1. Seed 1 becomes 270369, which gives 1056 / 16777216,
// about 0.00006.
float Random::Next() {
  m_State ^= m_State << 13;
  m_State ^= m_State >> 17;
  m_State ^= m_State << 5;
  return static_cast<float>(m_State >> 8) / 16777216.f;
}

// Each call advances the state once, even when lo equals hi, so adding or removing a call changes
// the random values drawn after it.
float Random::Range(float lo, float hi) {
  return lo + (hi - lo) * Next();
}

// --- Accelerated shapes -------------------------------------------------------------------

Shape Accelerate(Shape exact, Box bounds, float margin) {
  constexpr int kCell = 12;
  // Half a cell's diagonal, rounded up slightly from 0.70711: no point of a cell is farther than
  // 8.4864 from its centre.
  const float radius = kCell * 0.7072f;
  // The grid extends past the bounds by the margin plus one cell. With margin 12 and bounds 0 to
  // 100, m is 24 and 13 columns cover -24 to 132.
  const int m = static_cast<int>(std::ceil(margin)) + kCell;
  const int x0 = bounds.x0 - m, y0 = bounds.y0 - m;
  const int cols = (bounds.x1 - bounds.x0 + 2 * m) / kCell + 1;
  const int rows = (bounds.y1 - bounds.y0 + 2 * m) / kCell + 1;
  // Per cell: the centre's distance when the whole cell lies farther than the margin from the
  // edge, or NaN when pixels in it need the exact distance.
  struct Cells {
    std::vector<float> v;
    std::once_flag once;
  };
  auto cells = std::make_shared<Cells>();
  // A raw pointer is enough here because the returned closure that holds `fill` also holds the
  // shared pointer to the cells.
  auto fill = [=, c = cells.get()] {
    c->v.resize(static_cast<size_t>(cols) * rows);
    for (int r = 0; r < rows; ++r) {
      for (int k = 0; k < cols; ++k) {
        float cx = x0 + (k + 0.5f) * kCell, cy = y0 + (r + 0.5f) * kCell;
        float d = exact(cx, cy);
        // The stored value is moved towards zero by the radius, so it never overstates the
        // distance at any pixel of the cell. With margin 12 the limit is 20.4864: a centre at 30
        // stores 21.5136, one at -30 stores -21.5136, and one at 15 stores NaN.
        c->v[static_cast<size_t>(r) * cols + k] = std::abs(d) > radius + margin
                                                      ? d - std::copysign(radius, d)
                                                      : std::numeric_limits<float>::quiet_NaN();
      }
    }
  };
  const float bx0 = static_cast<float>(bounds.x0), by0 = static_cast<float>(bounds.y0);
  const float bx1 = static_cast<float>(bounds.x1), by1 = static_cast<float>(bounds.y1);
  return [=](float x, float y) {
    // The first query fills the cells, and a thread arriving meanwhile waits until they are
    // complete.
    std::call_once(cells->once, fill);
    // floor, because a plain cast rounds towards zero and would put points just left of the grid
    // into column 0.
    int c = static_cast<int>(std::floor((x - x0) / kCell));
    int r = static_cast<int>(std::floor((y - y0) / kCell));
    if (c < 0 || r < 0 || c >= cols || r >= rows) {
      // Far outside: the distance to the bounds is a safe lower bound.
      float dx = std::max({bx0 - x, 0.f, x - bx1}), dy = std::max({by0 - y, 0.f, y - by1});
      return std::max(std::sqrt(dx * dx + dy * dy), margin + 1);
    }
    float v = cells->v[static_cast<size_t>(r) * cols + c];
    return std::isnan(v) ? exact(x, y) : v;
  };
}

namespace {

// Projects p onto the segment and clamps the position to its ends. For a (0,0), b (4,0) and p
// (5,3), t is 1.25 and becomes 1, so the distance is √10. A segment of zero length uses t = 0, so
// repeated points in an outline do no harm.
float SegmentDistance(Vec p, Vec a, Vec b) {
  float ex = b.x - a.x, ey = b.y - a.y, wx = p.x - a.x, wy = p.y - a.y;
  float len2 = ex * ex + ey * ey;
  float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.f, 1.f) : 0.f;
  float dx = wx - ex * t, dy = wy - ey * t;
  return std::sqrt(dx * dx + dy * dy);
}

// Whether segment p0–p1 crosses edge a–b. An end of the edge lying exactly on the segment's
// line counts as being on its positive side, so a vertex shared by two edges counts once when
// the outline passes through and twice (no change of side) when it only touches.
bool Crosses(Vec p0, Vec p1, Vec a, Vec b) {
  auto side = [](Vec o, Vec u, Vec v) {
    return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
  };
  // Both ends on one side of the edge's line means no crossing; the next test asks the same of the
  // edge's ends against the segment's line.
  if ((side(a, b, p0) > 0) == (side(a, b, p1) > 0)) return false;
  return (side(p0, p1, a) >= 0) != (side(p0, p1, b) >= 0);
}

// The grid shared by polygons and polylines: per cell, its centre, the centre's distance and
// the edges that matter there.
struct EdgeGrid {
  static constexpr float kCell = 8;
  float x0 = 0, y0 = 0;
  int cols = 0, rows = 0;
  std::vector<Vec> pts;
  // Whether the last point joins back to the first.
  bool closed = false;
  std::vector<float> centreDist;   // unsigned distance to the outline
  std::vector<int8_t> centreSign;  // −1 inside, +1 outside (polygons)
  std::vector<uint32_t> start;     // CSR offsets into `edges`, cols * rows + 1
  // Indices are 16 bits wide, so an outline may not exceed 65536 edges; the callers' limit of
  // 60000 points keeps within that.
  std::vector<uint16_t> edges;
  // How far from the outline cells still get an edge list: the margin for polygons, plus the half
  // width for polylines.
  float reach = 0;
  std::once_flag once;

  // Four points make four edges when closed and three when open. An open grid needs at least one
  // point, or the subtraction wraps round.
  size_t EdgeCount() const { return closed ? pts.size() : pts.size() - 1; }
  Vec A(size_t i) const { return pts[i]; }
  Vec B(size_t i) const { return pts[(i + 1) % pts.size()]; }
};

// Fills the grid's cells; done on first use, so a shape that is built but never drawn (outside
// a clip rectangle) costs nothing.
void BuildGrid(EdgeGrid* g, float reach) {
  const bool closed = g->closed;
  // The padding of two cells puts every point off the grid at least reach + 16 from the outline.
  // The closures answer margin + 12.3 there, which therefore never overstates the distance.
  Box b = BoxOf(g->pts, reach + 2 * EdgeGrid::kCell);
  g->x0 = static_cast<float>(b.x0);
  g->y0 = static_cast<float>(b.y0);
  g->cols = static_cast<int>(std::ceil((b.x1 - b.x0) / EdgeGrid::kCell));
  g->rows = static_cast<int>(std::ceil((b.y1 - b.y0) / EdgeGrid::kCell));
  const size_t n = static_cast<size_t>(g->cols) * g->rows;
  const size_t edges = g->EdgeCount();
  g->centreDist.resize(n);
  g->centreSign.resize(n, 1);
  g->start.assign(n + 1, 0);
  const float radius = EdgeGrid::kCell * 0.7072f;
  std::vector<float> dist(edges);
  for (int r = 0; r < g->rows; ++r) {
    for (int c = 0; c < g->cols; ++c) {
      const size_t k = static_cast<size_t>(r) * g->cols + c;
      Vec centre{g->x0 + (c + 0.5f) * EdgeGrid::kCell, g->y0 + (r + 0.5f) * EdgeGrid::kCell};
      float best = 1e9f;
      bool inside = false;
      for (size_t e = 0; e < edges; ++e) {
        Vec a = g->A(e), bb = g->B(e);
        dist[e] = SegmentDistance(centre, a, bb);
        best = std::min(best, dist[e]);
        // Even-odd test with a ray to the right. A horizontal edge fails this first comparison, so
        // the division that follows never has a zero divisor, and a vertex level with the centre
        // is not counted twice where the outline passes through.
        if (closed && ((a.y > centre.y) != (bb.y > centre.y)) &&
            centre.x < (bb.x - a.x) * (centre.y - a.y) / (bb.y - a.y) + a.x)
          inside = !inside;
      }
      g->centreDist[k] = best;
      g->centreSign[k] = inside ? -1 : 1;
      g->start[k] = static_cast<uint32_t>(g->edges.size());
      // Must match the far-cell test in FastPolygon and FastPolyline: a cell left without edges
      // here has to be answered from its centre, or `best` would stay at 1e9.
      if (best <= radius + reach) {
        // Any edge nearest to a point of this cell lies within best + 2 · radius of the centre.
        for (size_t e = 0; e < edges; ++e)
          if (dist[e] <= best + 2 * radius) g->edges.push_back(static_cast<uint16_t>(e));
      }
    }
  }
  // The closing offset lets the last cell read start[k + 1] like the others.
  g->start[n] = static_cast<uint32_t>(g->edges.size());
}

std::shared_ptr<EdgeGrid> MakeGrid(std::vector<Vec> pts, bool closed, float reach) {
  auto g = std::make_shared<EdgeGrid>();
  g->pts = std::move(pts);
  g->closed = closed;
  g->reach = reach;
  return g;
}

// Has to run before any cell, origin or size of the grid is read; until then only the points,
// `closed` and `reach` are set.
void Ready(EdgeGrid* g) {
  std::call_once(g->once, [g] { BuildGrid(g, g->reach); });
}

}  // namespace

Shape FastPolygon(std::vector<Vec> points, float margin) {
  // Too few points to enclose an area, or too many for 16-bit edge indices, go to the plain
  // version.
  if (points.size() < 3 || points.size() > 60000) return shape::Polygon(std::move(points));
  std::shared_ptr<EdgeGrid> g = MakeGrid(std::move(points), true, margin);
  const float radius = EdgeGrid::kCell * 0.7072f;
  return [g, margin, radius](float x, float y) {
    Ready(g.get());
    int c = static_cast<int>(std::floor((x - g->x0) / EdgeGrid::kCell));
    int r = static_cast<int>(std::floor((y - g->y0) / EdgeGrid::kCell));
    if (c < 0 || r < 0 || c >= g->cols || r >= g->rows) return margin + 2 * radius + 1;
    const size_t k = static_cast<size_t>(r) * g->cols + c;
    const float dc = g->centreDist[k];
    const float sign = g->centreSign[k];
    // No part of the outline reaches into such a cell, so the centre's sign holds for all of it.
    if (dc > radius + margin) return sign * (dc - radius);
    Vec p{x, y};
    Vec centre{g->x0 + (c + 0.5f) * EdgeGrid::kCell, g->y0 + (r + 0.5f) * EdgeGrid::kCell};
    float best = 1e9f;
    int crossings = 0;
    for (uint32_t i = g->start[k]; i < g->start[k + 1]; ++i) {
      const size_t e = g->edges[i];
      best = std::min(best, SegmentDistance(p, g->A(e), g->B(e)));
      // Starting from the centre's known sign, each edge crossed on the way to p swaps inside and
      // outside: an outside centre and one crossing mean p is inside. A crossed edge passes within
      // one radius of the centre, so the cell's list is sure to hold it.
      if (Crosses(centre, p, g->A(e), g->B(e))) ++crossings;
    }
    return (crossings % 2 ? -sign : sign) * best;
  };
}

Shape FastPolyline(std::vector<Vec> points, float halfWidth, float margin) {
  if (points.size() < 2 || points.size() > 60000)
    return shape::Polyline(std::move(points), halfWidth);
  // The stroke's edge lies halfWidth away from the line, so the reach must include it for
  // distances to be exact within the margin of that edge.
  std::shared_ptr<EdgeGrid> g = MakeGrid(std::move(points), false, margin + halfWidth);
  const float radius = EdgeGrid::kCell * 0.7072f;
  return [g, margin, radius, halfWidth](float x, float y) {
    Ready(g.get());
    int c = static_cast<int>(std::floor((x - g->x0) / EdgeGrid::kCell));
    int r = static_cast<int>(std::floor((y - g->y0) / EdgeGrid::kCell));
    if (c < 0 || r < 0 || c >= g->cols || r >= g->rows) return margin + 2 * radius + 1;
    const size_t k = static_cast<size_t>(r) * g->cols + c;
    const float dc = g->centreDist[k];
    if (dc > radius + margin + halfWidth) return dc - radius - halfWidth;
    Vec p{x, y};
    float best = 1e9f;
    for (uint32_t i = g->start[k]; i < g->start[k + 1]; ++i) {
      const size_t e = g->edges[i];
      best = std::min(best, SegmentDistance(p, g->A(e), g->B(e)));
    }
    // A stroke needs no crossing count: 2 pixels from the line with half width 3 gives -1, inside.
    return best - halfWidth;
  };
}

// --- Paths ---------------------------------------------------------------------------------

Path& Path::Line(Vec p) {
  m_Points.push_back(p);
  return *this;
}

// Continues from the last point, which is already stored, so i starts at 1; the last step has u =
// 0 and lands on p. From (0,0) with control (10,0) to (10,10), t = 0.5 gives (7.5, 2.5). The start
// is copied because push_back may move the points.
Path& Path::Quad(Vec c, Vec p, int steps) {
  const Vec a = m_Points.back();
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps, u = 1 - t;
    m_Points.push_back(
        {u * u * a.x + 2 * u * t * c.x + t * t * p.x, u * u * a.y + 2 * u * t * c.y + t * t * p.y});
  }
  return *this;
}

// Works like Quad with four weights that sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and
// 0.125.
Path& Path::Cubic(Vec c1, Vec c2, Vec p, int steps) {
  const Vec a = m_Points.back();
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps, u = 1 - t;
    float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    m_Points.push_back(
        {w0 * a.x + w1 * c1.x + w2 * c2.x + w3 * p.x, w0 * a.y + w1 * c1.y + w2 * c2.y + w3 * p.y});
  }
  return *this;
}

// A straight edge joins the last point to the first appended one. `points` must not be this path's
// own Points(), since a vector cannot insert a range of itself.
Path& Path::Append(const std::vector<Vec>& points) {
  m_Points.insert(m_Points.end(), points.begin(), points.end());
  return *this;
}

Shape Path::Fill() const {
  // Short outlines are measured edge by edge without a grid. Longer ones use the default margin of
  // 12, so an ink line or blur wider than that would meet approximate distances.
  if (m_Points.size() < 12) return shape::Polygon(m_Points);
  return FastPolygon(m_Points);
}

Shape Path::Stroke(float halfWidth) const {
  if (m_Points.size() < 12) return shape::Polyline(m_Points, halfWidth);
  return FastPolyline(m_Points, halfWidth);
}

Box Path::Bounds(float margin) const {
  return BoxOf(m_Points, margin);
}

// --- Boxes ---------------------------------------------------------------------------------

Box BoxOf(const std::vector<Vec>& points, float margin) {
  // Starts inside out so the first point sets all four sides; an empty list would leave the box
  // inverted. The right and bottom sides are exclusive: x from 2.5 to 7.2 with margin 1 gives 1 to
  // 10.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vec p : points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {static_cast<int>(std::floor(x0 - margin)), static_cast<int>(std::floor(y0 - margin)),
          static_cast<int>(std::ceil(x1 + margin)) + 1,
          static_cast<int>(std::ceil(y1 + margin)) + 1};
}

Box BoxAround(float cx, float cy, float rx, float ry) {
  return {static_cast<int>(std::floor(cx - rx)), static_cast<int>(std::floor(cy - ry)),
          static_cast<int>(std::ceil(cx + rx)) + 1, static_cast<int>(std::ceil(cy + ry)) + 1};
}

// The smallest box around both, including any gap between them.
Box Merge(Box a, Box b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Box Inflate(Box b, int amount) {
  return {b.x0 - amount, b.y0 - amount, b.x1 + amount, b.y1 + amount};
}

// --- Parts ---------------------------------------------------------------------------------

void Inked(Canvas& c, Box area, const Shape& s, const Paint& fill, Rgba ink, float line) {
  // Makes room for the ink, so callers pass a box that fits the bare shape; a line of 2.5 grows it
  // by 4 pixels.
  const Box grown = Inflate(area, static_cast<int>(std::ceil(line)) + 1);
  if (line > 0) c.FillWithin(grown, shape::Grow(s, line), paint::Solid(ink));
  c.FillWithin(grown, s, fill);
}

void Inked(Canvas& c, Box area, const Shape& s, Rgba fill, Rgba ink, float line) {
  Inked(c, area, s, paint::Solid(fill), ink, line);
}

void FillClipped(Canvas& c, Box area, const Shape& s, const Paint& p, const Shape& clip,
                 float blur) {
  // The area is not grown here, so it must already leave room for the blur.
  c.FillWithin(area, shape::Intersect(s, clip), p, blur);
}

// --- Pixels --------------------------------------------------------------------------------

Canvas Crop(const Canvas& src, Box a, float feather) {
  const int w = a.x1 - a.x0, h = a.y1 - a.y0;
  Canvas out(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Rgba p = src.Get(a.x0 + x, a.y0 + y);
      if (feather > 0) {
        // Distance from the pixel's centre to the nearest side, so the outermost pixels on
        // opposite sides both get 0.5 and fade alike.
        float edge = std::min(std::min(x + 0.5f, w - x - 0.5f), std::min(y + 0.5f, h - y - 0.5f));
        p.a *= Smoothstep(0, feather, edge);
      }
      out.Set(x, y, p);
    }
  }
  return out;
}

namespace {

// Colour multiplied by alpha, so transparent pixels add no colour to an average. Opaque red
// averaged with a clear pixel gives r 0.5 and a 0.5, which Store turns back into full red at half
// alpha.
struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
};

std::vector<Premul> ReadPremultiplied(const Canvas& src) {
  std::vector<Premul> px(static_cast<size_t>(src.Width()) * src.Height());
  for (int y = 0; y < src.Height(); ++y) {
    for (int x = 0; x < src.Width(); ++x) {
      Rgba p = src.Get(x, y);
      px[static_cast<size_t>(y) * src.Width() + x] = {p.r * p.a, p.g * p.a, p.b * p.a, p.a};
    }
  }
  return px;
}

void Store(Canvas& c, int x, int y, Premul p) {
  // Avoids dividing by an alpha of zero; the pixel stays as the new canvas made it.
  if (p.a <= 1e-6f) return;
  c.Set(x, y, {p.r / p.a, p.g / p.a, p.b / p.a, std::min(p.a, 1.f)});
}

}  // namespace

Canvas Resized(const Canvas& src, int w, int h) {
  Canvas out(std::max(w, 1), std::max(h, 1));
  const int sw = src.Width(), sh = src.Height();
  const std::vector<Premul> px = ReadPremultiplied(src);
  const float fx = static_cast<float>(sw) / out.Width(), fy = static_cast<float>(sh) / out.Height();
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) {
      Premul sum;
      // If either axis shrinks, both use the box filter.
      if (fx > 1 || fy > 1) {
        // Box filter over the footprint, with fractional weights at its edges.
        float x0 = x * fx, x1 = (x + 1) * fx, y0 = y * fy, y1 = (y + 1) * fy;
        float total = 0;
        for (int sy = static_cast<int>(y0); sy < std::min(static_cast<int>(std::ceil(y1)), sh);
             ++sy) {
          // The part of this source row that lies inside the footprint. Going from 5 rows to 2,
          // output row 0 covers 0 to 2.5 and weights rows 0, 1 and 2 by 1, 1 and 0.5.
          float wy = std::min(y1, sy + 1.f) - std::max(y0, static_cast<float>(sy));
          for (int sx = static_cast<int>(x0); sx < std::min(static_cast<int>(std::ceil(x1)), sw);
               ++sx) {
            float wgt = wy * (std::min(x1, sx + 1.f) - std::max(x0, static_cast<float>(sx)));
            const Premul& p = px[static_cast<size_t>(sy) * sw + sx];
            sum.r += p.r * wgt;
            sum.g += p.g * wgt;
            sum.b += p.b * wgt;
            sum.a += p.a * wgt;
            total += wgt;
          }
        }
        if (total > 0) sum = {sum.r / total, sum.g / total, sum.b / total, sum.a / total};
      } else {
        // Aligns pixel centres, so the enlarged picture does not shift. From 2 to 4 pixels, x = 1
        // maps to 0.25 and takes 0.75 of pixel 0 and 0.25 of pixel 1.
        float sx = (x + 0.5f) * fx - 0.5f, sy = (y + 0.5f) * fy - 0.5f;
        int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
        float tx = sx - ix, ty = sy - iy;
        for (int k = 0; k < 4; ++k) {
          // Bit 0 of k picks the column and bit 1 the row; clamping repeats the border pixels
          // beyond the edge.
          int qx = std::clamp(ix + (k & 1), 0, sw - 1), qy = std::clamp(iy + (k >> 1), 0, sh - 1);
          float wgt = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
          const Premul& p = px[static_cast<size_t>(qy) * sw + qx];
          sum.r += p.r * wgt;
          sum.g += p.g * wgt;
          sum.b += p.b * wgt;
          sum.a += p.a * wgt;
        }
      }
      Store(out, x, y, sum);
    }
  }
  return out;
}

void DrawScaled(Canvas& dst, const Canvas& src, float x, float y, float scale, bool mirror,
                float alpha) {
  const int w = std::max(1, static_cast<int>(std::lround(src.Width() * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(src.Height() * scale)));
  // At unchanged size the pixels are copied without resampling. Mirroring and fading then act on
  // this local canvas, so `src` is never altered.
  Canvas scaled = (w == src.Width() && h == src.Height()) ? src : Resized(src, w, h);
  if (mirror) {
    Canvas flipped(w, h);
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) flipped.Set(w - 1 - xx, yy, scaled.Get(xx, yy));
    scaled = std::move(flipped);
  }
  if (alpha < 1) scaled.Fade(alpha);
  // The position is rounded to whole pixels.
  dst.Draw(scaled, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

void VerticalGradient(Canvas& c, const std::vector<paint::Stop>& stops) {
  for (int y = 0; y < c.Height(); ++y) {
    // Sampled at the row's centre: with 100 rows the positions run from 0.005 to 0.995.
    Rgba row = paint::Sample(stops, (y + 0.5f) / c.Height());
    for (int x = 0; x < c.Width(); ++x) c.Set(x, y, row);
  }
}

void Tint(Canvas& c, Rgba tint, float amount) {
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      Rgba p = c.Get(x, y);
      if (p.a <= 0) continue;
      // The tint's own alpha plays no part.
      Rgba m{p.r * tint.r, p.g * tint.g, p.b * tint.b, p.a};
      c.Set(x, y, Mix(p, m, amount));
    }
  }
}

void ParallelFor(int count, const std::function<void(int)>& job) {
  const int workers =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(count, 1));
  std::atomic<int> next{0};
  auto run = [&] {
    // The atomic counter hands each index to exactly one worker, in no fixed order across threads.
    // A job must not throw, since an exception leaving a thread ends the program.
    for (int i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> threads;
  for (int i = 1; i < workers; ++i) threads.emplace_back(run);
  run();
  // The threads use `next` and `job` by reference, so they must finish before this call returns.
  for (std::thread& t : threads) t.join();
}

}  // namespace gen::art
