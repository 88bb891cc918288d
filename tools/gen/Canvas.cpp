#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace gen {

// --- Colours -------------------------------------------------------------------------------

Rgba Hex(uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
}

Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Rgba WithAlpha(Rgba c, float alpha) { return {c.r, c.g, c.b, alpha}; }
Rgba Lighten(Rgba c, float amount) { return Mix(c, {1, 1, 1, c.a}, amount); }
Rgba Darken(Rgba c, float amount) { return Mix(c, {0, 0, 0, c.a}, amount); }

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

float Smoothstep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// --- Canvas --------------------------------------------------------------------------------

Canvas::Canvas(int width, int height)
    : m_Width(width), m_Height(height), m_Px(static_cast<size_t>(width) * height * 4, 0.f) {}

float Canvas::Coverage(float d, float blur) const {
  if (blur <= 0.5f) return Clamp01(0.5f - d);
  return Smoothstep(-blur, blur, -d);
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float blur, const Shape* clip) {
  FillIn({0, 0, m_Width, m_Height}, shape, paint, blur, clip);
}

void Canvas::FillWithin(Box area, const Shape& shape, const Paint& paint, float blur) {
  FillIn(area, shape, paint, blur, nullptr);
}

void Canvas::FillIn(Box area, const Shape& shape, const Paint& paint, float blur,
                    const Shape* clip) {
  const int x0 = std::max(area.x0, 0), x1 = std::min(area.x1, m_Width);
  const int y0 = std::max(area.y0, 0), y1 = std::min(area.y1, m_Height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float cov = Coverage(shape(px, py), blur);
      if (cov <= 0) continue;
      if (clip) {
        cov *= Coverage((*clip)(px, py), 0);
        if (cov <= 0) continue;
      }
      Blend(x, y, paint(px, py), cov);
    }
  }
}

void Canvas::Fill(const Shape& shape, Rgba color, float blur, const Shape* clip) {
  Fill(shape, paint::Solid(color), blur, clip);
}

void Canvas::Shadow(const Shape& shape, float dx, float dy, float blur, Rgba color) {
  Fill(shape::Translate(shape, dx, dy), color, blur);
}

void Canvas::Blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
  float a = Clamp01(c.a * coverage);
  if (a <= 0) return;
  float* p = &m_Px[(static_cast<size_t>(y) * m_Width + x) * 4];
  float keep = 1 - a;
  p[0] = c.r * a + p[0] * keep;
  p[1] = c.g * a + p[1] * keep;
  p[2] = c.b * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

void Canvas::Set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
  float* p = &m_Px[(static_cast<size_t>(y) * m_Width + x) * 4];
  p[0] = c.r * c.a;
  p[1] = c.g * c.a;
  p[2] = c.b * c.a;
  p[3] = c.a;
}

Rgba Canvas::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return {};
  const float* p = &m_Px[(static_cast<size_t>(y) * m_Width + x) * 4];
  if (p[3] <= 0) return {};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::Draw(const Canvas& src, int x0, int y0) {
  for (int y = 0; y < src.m_Height; ++y) {
    int ty = y0 + y;
    if (ty < 0 || ty >= m_Height) continue;
    for (int x = 0; x < src.m_Width; ++x) {
      int tx = x0 + x;
      if (tx < 0 || tx >= m_Width) continue;
      const float* s = &src.m_Px[(static_cast<size_t>(y) * src.m_Width + x) * 4];
      float* d = &m_Px[(static_cast<size_t>(ty) * m_Width + tx) * 4];
      float keep = 1 - s[3];
      for (int k = 0; k < 4; ++k) d[k] = s[k] + d[k] * keep;
    }
  }
}

void Canvas::Extrude(int x0, int y0, int w, int h, int amount) {
  for (int y = y0 - amount; y < y0 + h + amount; ++y) {
    for (int x = x0 - amount; x < x0 + w + amount; ++x) {
      bool inside = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
      if (inside || x < 0 || y < 0 || x >= m_Width || y >= m_Height) continue;
      int sx = std::clamp(x, x0, x0 + w - 1), sy = std::clamp(y, y0, y0 + h - 1);
      const float* s = &m_Px[(static_cast<size_t>(sy) * m_Width + sx) * 4];
      float* d = &m_Px[(static_cast<size_t>(y) * m_Width + x) * 4];
      std::copy(s, s + 4, d);
    }
  }
}

void Canvas::Fade(float alpha) {
  for (float& v : m_Px) v *= alpha;
}

std::vector<uint8_t> Canvas::ToRgba8() const {
  const size_t n = static_cast<size_t>(m_Width) * m_Height;
  std::vector<uint8_t> out(n * 4, 0);
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f)); };
  for (size_t i = 0; i < n; ++i) {
    const float* p = &m_Px[i * 4];
    uint8_t a = q(p[3]);
    if (a == 0) continue;
    out[i * 4 + 0] = q(p[0] / p[3]);
    out[i * 4 + 1] = q(p[1] / p[3]);
    out[i * 4 + 2] = q(p[2] / p[3]);
    out[i * 4 + 3] = a;
  }
  // Fully transparent pixels take the colour of their visible neighbours, a few pixels deep,
  // so that scaling with linear filtering does not darken the edges of light shapes.
  std::vector<uint8_t> known(n, 0);
  for (size_t i = 0; i < n; ++i) known[i] = out[i * 4 + 3] != 0;
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<uint8_t> next = known;
    for (int y = 0; y < m_Height; ++y) {
      for (int x = 0; x < m_Width; ++x) {
        size_t i = static_cast<size_t>(y) * m_Width + x;
        if (known[i]) continue;
        int sum[3] = {0, 0, 0}, count = 0;
        for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, m_Height - 1); ++ny) {
          for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, m_Width - 1); ++nx) {
            size_t j = static_cast<size_t>(ny) * m_Width + nx;
            if (!known[j]) continue;
            for (int k = 0; k < 3; ++k) sum[k] += out[j * 4 + k];
            ++count;
          }
        }
        if (count == 0) continue;
        for (int k = 0; k < 3; ++k) out[i * 4 + k] = static_cast<uint8_t>(sum[k] / count);
        next[i] = 2;
      }
    }
    known.swap(next);
  }
  return out;
}

// --- Shapes --------------------------------------------------------------------------------

namespace {
float Length(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

namespace shape {

Shape Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return Length(x - cx, y - cy) - r; };
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    float px = x - cx, py = y - cy;
    float k0 = Length(px / rx, py / ry);
    float k1 = Length(px / (rx * rx), py / (ry * ry));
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
    float r = dy < 0 ? (dx < 0 ? tl : tr) : (dx < 0 ? bl : br);
    float qx = std::abs(dx) - (hx - r), qy = std::abs(dy) - (hy - r);
    return Length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
  };
}

namespace {
float SegmentDistance(Vec p, Vec a, Vec b) {
  float ex = b.x - a.x, ey = b.y - a.y, wx = p.x - a.x, wy = p.y - a.y;
  float len2 = ex * ex + ey * ey;
  float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.f, 1.f) : 0.f;
  return Length(wx - ex * t, wy - ey * t);
}
}  // namespace

Shape Segment(Vec a, Vec b, float halfWidth) {
  return [=](float x, float y) { return SegmentDistance({x, y}, a, b) - halfWidth; };
}

Shape Polyline(std::vector<Vec> points, float halfWidth) {
  return [points = std::move(points), halfWidth](float x, float y) {
    float d = 1e9f;
    for (size_t i = 1; i < points.size(); ++i)
      d = std::min(d, SegmentDistance({x, y}, points[i - 1], points[i]));
    return d - halfWidth;
  };
}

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
      bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Shape Star(float cx, float cy, float outer, float inner, int points) {
  std::vector<Vec> v;
  for (int i = 0; i < points * 2; ++i) {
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
    float px = std::abs((x - cx) / s), py = (cy - y) / s + 0.552f;
    float d;
    if (py + px > 1) {
      d = Length(px - 0.25f, py - 0.75f) - 0.35355f;
    } else {
      float m = 0.5f * std::max(px + py, 0.f);
      float d1 = px * px + (py - 1) * (py - 1);
      float d2 = (px - m) * (px - m) + (py - m) * (py - m);
      d = std::sqrt(std::min(d1, d2)) * (px - py < 0 ? -1.f : 1.f);
    }
    return d * s;
  };
}

Shape Union(Shape a, Shape b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Shape Intersect(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Shape Subtract(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Shape Grow(Shape s, float amount) {
  return [=](float x, float y) { return s(x, y) - amount; };
}
Shape Outline(Shape s, float halfWidth) {
  return [=](float x, float y) { return std::abs(s(x, y)) - halfWidth; };
}
Shape Translate(Shape s, float dx, float dy) {
  return [=](float x, float y) { return s(x - dx, y - dy); };
}
Shape Rotate(Shape s, float cx, float cy, float degrees) {
  const double rad = degrees * std::numbers::pi / 180.0;
  const float c = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
  return [=](float x, float y) {
    float dx = x - cx, dy = y - cy;
    return s(cx + dx * c + dy * sn, cy - dx * sn + dy * c);
  };
}
Shape Scale(Shape s, float cx, float cy, float factor) {
  return [=](float x, float y) { return s(cx + (x - cx) / factor, cy + (y - cy) / factor) * factor; };
}

}  // namespace shape

// --- Paints --------------------------------------------------------------------------------

namespace paint {

Paint Solid(Rgba c) {
  return [=](float, float) { return c; };
}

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

}  // namespace paint

}  // namespace gen
