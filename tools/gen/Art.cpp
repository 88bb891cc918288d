#include "Art.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace gen::art {

float Random::Next() {
  m_State ^= m_State << 13;
  m_State ^= m_State >> 17;
  m_State ^= m_State << 5;
  return static_cast<float>(m_State >> 8) / 16777216.f;
}

float Random::Range(float lo, float hi) {
  return lo + (hi - lo) * Next();
}

// --- Paths ---------------------------------------------------------------------------------

Path& Path::Line(Vec p) {
  m_Points.push_back(p);
  return *this;
}

Path& Path::Quad(Vec c, Vec p, int steps) {
  const Vec a = m_Points.back();
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps, u = 1 - t;
    m_Points.push_back({u * u * a.x + 2 * u * t * c.x + t * t * p.x,
                        u * u * a.y + 2 * u * t * c.y + t * t * p.y});
  }
  return *this;
}

Path& Path::Cubic(Vec c1, Vec c2, Vec p, int steps) {
  const Vec a = m_Points.back();
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps, u = 1 - t;
    float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    m_Points.push_back({w0 * a.x + w1 * c1.x + w2 * c2.x + w3 * p.x,
                        w0 * a.y + w1 * c1.y + w2 * c2.y + w3 * p.y});
  }
  return *this;
}

Path& Path::Append(const std::vector<Vec>& points) {
  m_Points.insert(m_Points.end(), points.begin(), points.end());
  return *this;
}

Shape Path::Fill() const {
  return shape::Polygon(m_Points);
}

Shape Path::Stroke(float halfWidth) const {
  return shape::Polyline(m_Points, halfWidth);
}

Box Path::Bounds(float margin) const {
  return BoxOf(m_Points, margin);
}

// --- Boxes ---------------------------------------------------------------------------------

Box BoxOf(const std::vector<Vec>& points, float margin) {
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

Box Merge(Box a, Box b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
          std::max(a.y1, b.y1)};
}

Box Inflate(Box b, int amount) {
  return {b.x0 - amount, b.y0 - amount, b.x1 + amount, b.y1 + amount};
}

// --- Parts ---------------------------------------------------------------------------------

void Inked(Canvas& c, Box area, const Shape& s, const Paint& fill, Rgba ink, float line) {
  const Box grown = Inflate(area, static_cast<int>(std::ceil(line)) + 1);
  if (line > 0) c.FillWithin(grown, shape::Grow(s, line), paint::Solid(ink));
  c.FillWithin(grown, s, fill);
}

void Inked(Canvas& c, Box area, const Shape& s, Rgba fill, Rgba ink, float line) {
  Inked(c, area, s, paint::Solid(fill), ink, line);
}

void FillClipped(Canvas& c, Box area, const Shape& s, const Paint& p, const Shape& clip,
                 float blur) {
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
        float edge = std::min(std::min(x + 0.5f, w - x - 0.5f), std::min(y + 0.5f, h - y - 0.5f));
        p.a *= Smoothstep(0, feather, edge);
      }
      out.Set(x, y, p);
    }
  }
  return out;
}

namespace {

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
      if (fx > 1 || fy > 1) {
        // Box filter over the footprint, with fractional weights at its edges.
        float x0 = x * fx, x1 = (x + 1) * fx, y0 = y * fy, y1 = (y + 1) * fy;
        float total = 0;
        for (int sy = static_cast<int>(y0); sy < std::min(static_cast<int>(std::ceil(y1)), sh);
             ++sy) {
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
        float sx = (x + 0.5f) * fx - 0.5f, sy = (y + 0.5f) * fy - 0.5f;
        int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
        float tx = sx - ix, ty = sy - iy;
        for (int k = 0; k < 4; ++k) {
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
  Canvas scaled = (w == src.Width() && h == src.Height()) ? src : Resized(src, w, h);
  if (mirror) {
    Canvas flipped(w, h);
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) flipped.Set(w - 1 - xx, yy, scaled.Get(xx, yy));
    scaled = std::move(flipped);
  }
  if (alpha < 1) scaled.Fade(alpha);
  dst.Draw(scaled, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

void VerticalGradient(Canvas& c, const std::vector<paint::Stop>& stops) {
  for (int y = 0; y < c.Height(); ++y) {
    Rgba row = paint::Sample(stops, (y + 0.5f) / c.Height());
    for (int x = 0; x < c.Width(); ++x) c.Set(x, y, row);
  }
}

void Tint(Canvas& c, Rgba tint, float amount) {
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      Rgba p = c.Get(x, y);
      if (p.a <= 0) continue;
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
    for (int i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> threads;
  for (int i = 1; i < workers; ++i) threads.emplace_back(run);
  run();
  for (std::thread& t : threads) t.join();
}

}  // namespace gen::art
