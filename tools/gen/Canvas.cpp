/*
 * Rasterises distance-function shapes into a float pixel buffer and converts the result to bytes.
 * The fills, including both shadow calls, end up in FillIn, which turns distance into coverage,
 * asks the paint for a colour and hands both to Blend. Blend, Set and Draw keep the shared buffer
 * premultiplied, while Get and ToRgba8 divide the alpha back out. Order of calls matters, because
 * each one composites over or overwrites what is already there.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace gen {

// --- Colours -------------------------------------------------------------------------------

Rgba Hex(uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
}

// Alpha is interpolated along with the colour, so Lighten and Darken pass c.a in their target to
// keep it unchanged. t is not clamped; values outside [0, 1] extrapolate.
Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Rgba WithAlpha(Rgba c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}
Rgba Lighten(Rgba c, float amount) {
  return Mix(c, {1, 1, 1, c.a}, amount);
}
Rgba Darken(Rgba c, float amount) {
  return Mix(c, {0, 0, 0, c.a}, amount);
}

float Clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}

// e0 and e1 must differ, since their difference is the divisor.
float Smoothstep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// --- Canvas --------------------------------------------------------------------------------

Canvas::Canvas(int width, int height)
    : m_Width(width), m_Height(height), m_Px(static_cast<size_t>(width) * height * 4, 0.f) {}

float Canvas::Coverage(float d, float blur) const {
  // A hard edge spans one pixel: d = -0.5 gives 1, d = 0 gives 0.5, d = 0.5 gives 0. Blurs up to
  // 0.5 also take this path, which keeps a zero blur away from the division in Smoothstep.
  if (blur <= 0.5f) return Clamp01(0.5f - d);
  // With blur 4, a point 2 pixels outside has t = 0.25 and coverage of about 0.16.
  return Smoothstep(-blur, blur, -d);
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float blur, const Shape* clip) {
  FillIn({0, 0, m_Width, m_Height}, shape, paint, blur, clip);
}

// A blurred edge reaches `blur` pixels beyond the shape, so `area` needs that margin or the ramp
// is cut off.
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
        // The clip edge stays sharp whatever the blur of the fill.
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

void Canvas::InnerShadow(const Shape& shape, float depth, float blur, Rgba color) {
  // Subtracting the shifted copy leaves a strip `depth` pixels high at the top. Clipping to the
  // shape stops the blurred strip from spilling outside it.
  Fill(shape::Subtract(shape, shape::Translate(shape, 0, depth)), color, blur, &shape);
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
  // Colour cannot be recovered at zero alpha, so such pixels read back as transparent black.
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
      // The source is already premultiplied, so its colour is not multiplied by alpha again.
      for (int k = 0; k < 4; ++k) d[k] = s[k] + d[k] * keep;
    }
  }
}

// The rectangle must be non-empty and lie inside the canvas, because only the destination is
// bounds-checked. Whatever lies within `amount` pixels around it is overwritten.
void Canvas::Extrude(int x0, int y0, int w, int h, int amount) {
  for (int y = y0 - amount; y < y0 + h + amount; ++y) {
    for (int x = x0 - amount; x < x0 + w + amount; ++x) {
      bool inside = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
      if (inside || x < 0 || y < 0 || x >= m_Width || y >= m_Height) continue;
      // Clamping finds the nearest pixel of the rectangle, so the corner areas repeat its corner
      // pixels.
      int sx = std::clamp(x, x0, x0 + w - 1), sy = std::clamp(y, y0, y0 + h - 1);
      const float* s = &m_Px[(static_cast<size_t>(sy) * m_Width + sx) * 4];
      float* d = &m_Px[(static_cast<size_t>(y) * m_Width + x) * 4];
      std::copy(s, s + 4, d);
    }
  }
}

void Canvas::Fade(float alpha) {
  // Scaling all four premultiplied channels leaves the straight colour unchanged.
  for (float& v : m_Px) v *= alpha;
}

std::vector<uint8_t> Canvas::ToRgba8() const {
  const size_t n = static_cast<size_t>(m_Width) * m_Height;
  std::vector<uint8_t> out(n * 4, 0);
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f)); };
  for (size_t i = 0; i < n; ++i) {
    const float* p = &m_Px[i * 4];
    uint8_t a = q(p[3]);
    // Alpha that rounds to 0 counts as transparent too; skipping it also avoids dividing by zero.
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
    // Marks go into a copy so that pixels filled in this pass are not sources until the next; each
    // pass therefore spreads colour by exactly one pixel.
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
        // Only colour is written and alpha stays 0. The average truncates: 200 and 101 give 150.
        for (int k = 0; k < 3; ++k) out[i * 4 + k] = static_cast<uint8_t>(sum[k] / count);
        next[i] = 2;
      }
    }
    known.swap(next);
  }
  return out;
}

}  // namespace gen
