#pragma once
// Drawing helpers for the content pictures: curved paths, inked (outlined) parts in the
// cel-shaded style of the characters, bounded fills, crops, scaling and a fixed-seed random
// source. Everything is deterministic: the same calls draw the same pixels on every run.
#include <cstdint>
#include <functional>
#include <vector>

#include "Canvas.h"

namespace gen::art {

// xorshift32, so that scattered details (stars, leaves, dust) are the same on every build and
// with every standard library.
class Random {
 public:
  explicit Random(uint32_t seed) : m_State(seed ? seed : 1) {}
  float Next();                     // [0, 1)
  float Range(float lo, float hi);  // [lo, hi)

 private:
  uint32_t m_State;
};

// A distance function sped up by a grid of cells: a cell whose centre lies far from the edge
// answers from its centre's distance, so only pixels near the edge pay for the exact distance.
// `exact` must change by at most one per pixel of movement (true of the distance shapes and
// their unions, intersections and differences) and lie outside `bounds` wherever it is
// positive. Distances within `margin` of the edge stay exact, so grown outlines and blurred
// edges up to that width are unchanged.
Shape Accelerate(Shape exact, Box bounds, float margin = 12);

// Polygon and polyline distances like shape::Polygon and shape::Polyline, looked up through a
// grid that keeps, per cell, only the edges that can be nearest to a point in it. Exact within
// `margin` of the edge; farther away they answer a bound with the right sign.
Shape FastPolygon(std::vector<Vec> points, float margin = 12);
Shape FastPolyline(std::vector<Vec> points, float halfWidth, float margin = 12);

// A polygon outline built from lines and Bézier curves, flattened into points.
class Path {
 public:
  explicit Path(Vec start) : m_Points{start} {}
  Path& Line(Vec p);
  Path& Quad(Vec control, Vec p, int steps = 10);
  Path& Cubic(Vec c1, Vec c2, Vec p, int steps = 14);
  Path& Append(const std::vector<Vec>& points);

  const std::vector<Vec>& Points() const { return m_Points; }
  Vec Last() const { return m_Points.back(); }
  // The closed outline as a filled shape, and the open path as a stroke.
  Shape Fill() const;
  Shape Stroke(float halfWidth) const;
  Box Bounds(float margin) const;

 private:
  std::vector<Vec> m_Points;
};

Box BoxOf(const std::vector<Vec>& points, float margin);
Box BoxAround(float cx, float cy, float rx, float ry);
Box Merge(Box a, Box b);
Box Inflate(Box b, int amount);

// A filled part with an ink outline outside its edge: the outline is drawn first, then the
// fill, so a later part draws its own line over earlier ones as in hand-inked line art.
void Inked(Canvas& c, Box area, const Shape& shape, const Paint& fill, Rgba ink, float line);
void Inked(Canvas& c, Box area, const Shape& shape, Rgba fill, Rgba ink, float line);
// A fill limited to `area` and to the inside of `clip`.
void FillClipped(Canvas& c, Box area, const Shape& shape, const Paint& paint, const Shape& clip,
                 float blur = 0);

// A copy of `area` whose alpha fades to nothing over `feather` pixels at the rectangle's edge,
// so the crop lies seamlessly over the picture it was cut from.
Canvas Crop(const Canvas& src, Box area, float feather = 0);
// Area-averaged resampling to w x h (downscaling) or bilinear (upscaling).
Canvas Resized(const Canvas& src, int w, int h);
// Composites `src` scaled by `scale` with its top-left corner at (x, y); `mirror` flips it
// horizontally; `alpha` fades it.
void DrawScaled(Canvas& dst, const Canvas& src, float x, float y, float scale, bool mirror = false,
                float alpha = 1);
// Fills the whole canvas with a vertical gradient of colour stops.
void VerticalGradient(Canvas& c, const std::vector<paint::Stop>& stops);
// Multiplies every pixel's colour by `tint` (keeping alpha), mixed in by `amount`.
void Tint(Canvas& c, Rgba tint, float amount);

// Runs job(0) … job(count − 1) on a few worker threads and waits for all of them. Jobs must
// only write their own results.
void ParallelFor(int count, const std::function<void(int)>& job);

}  // namespace gen::art
