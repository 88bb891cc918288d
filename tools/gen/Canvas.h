#pragma once
// A floating-point RGBA picture that the generator draws into, and the shapes and paints it
// draws with.
//
// Shapes are signed distance functions in pixels (negative inside, positive outside), so every
// edge is anti-aliased analytically: a pixel's coverage is how far its centre lies inside the
// edge, clamped to one pixel. Blurring the same distance gives soft shadows and glows without
// a convolution pass. Pixel (i, j) has its centre at (i + 0.5, j + 0.5), y pointing down.
//
// Colours are straight-alpha sRGB values in [0, 1]; the canvas stores them premultiplied so
// that "over" compositing is a single multiply-add. Everything is plain float arithmetic
// without randomness, so the same program draws the same bytes every run.
#include <cstdint>
#include <functional>
#include <vector>

namespace gen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with an alpha in [0, 1].
Rgba Hex(uint32_t rgb, float alpha = 1.f);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba WithAlpha(Rgba c, float alpha);
Rgba Lighten(Rgba c, float amount);  // towards white
Rgba Darken(Rgba c, float amount);   // towards black

float Clamp01(float v);
float Smoothstep(float e0, float e1, float x);

struct Vec {
  float x = 0, y = 0;
};

// Pixel rectangle [x0, x1) x [y0, y1).
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

using Shape = std::function<float(float x, float y)>;
using Paint = std::function<Rgba(float x, float y)>;

class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return m_Width; }
  int Height() const { return m_Height; }

  // Composites `paint` over the picture where `shape` covers it. With `blur` > 0 the edge is
  // a soft ramp `blur` pixels wide on each side (shadows, glows). A `clip` shape limits the
  // fill to its inside (anti-aliased too).
  void Fill(const Shape& shape, const Paint& paint, float blur = 0, const Shape* clip = nullptr);
  void Fill(const Shape& shape, Rgba color, float blur = 0, const Shape* clip = nullptr);
  // Fill limited to `area`, for small shapes on a large picture.
  void FillWithin(Box area, const Shape& shape, const Paint& paint, float blur = 0);
  // A soft shadow of `shape` moved by (dx, dy).
  void Shadow(const Shape& shape, float dx, float dy, float blur, Rgba color);
  // A shadow inside `shape` along its top edge (bottom edge for a negative depth), as if the
  // surface were sunk.
  void InnerShadow(const Shape& shape, float depth, float blur, Rgba color);
  // Composites one pixel over the picture; `coverage` scales the colour's alpha.
  void Blend(int x, int y, Rgba color, float coverage = 1.f);
  // Replaces one pixel.
  void Set(int x, int y, Rgba color);
  Rgba Get(int x, int y) const;  // straight alpha
  // Composites `src` over this picture with its top-left corner at (x, y).
  void Draw(const Canvas& src, int x, int y);
  // Copies the edge pixels of the rectangle outwards by `amount` pixels, so that linear
  // filtering at a sprite's edge samples the sprite instead of its neighbours or nothing.
  void Extrude(int x, int y, int w, int h, int amount);
  // Multiplies the alpha of every pixel by `alpha`.
  void Fade(float alpha);

  // 8-bit straight-alpha RGBA, rows top to bottom.
  std::vector<uint8_t> ToRgba8() const;

 private:
  float Coverage(float d, float blur) const;
  void FillIn(Box area, const Shape& shape, const Paint& paint, float blur, const Shape* clip);
  int m_Width, m_Height;
  std::vector<float> m_Px;  // premultiplied RGBA
};

// Shape builders. Rectangles are given by their top-left corner and size.
namespace shape {
Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape RoundRect(float x, float y, float w, float h, float r);
// Corner radii: top-left, top-right, bottom-right, bottom-left.
Shape RoundRect4(float x, float y, float w, float h, float tl, float tr, float br, float bl);
// A thick line with round caps.
Shape Segment(Vec a, Vec b, float halfWidth);
Shape Polyline(std::vector<Vec> points, float halfWidth);
Shape Polygon(std::vector<Vec> points);
// A regular star with `points` tips, rotated so that the first tip points up.
Shape Star(float cx, float cy, float outer, float inner, int points);
Shape Heart(float cx, float cy, float size);
// A four-pointed glint of radius r; `waist` is the inner radius as a fraction of r.
Shape Glint(float cx, float cy, float r, float waist = 0.2f);

Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// Grows (positive) or shrinks (negative) a shape; growing rounds its corners.
Shape Grow(Shape s, float amount);
// A band of width 2 * halfWidth centred on the shape's edge.
Shape Outline(Shape s, float halfWidth);
Shape Translate(Shape s, float dx, float dy);
// Rotates a shape by `degrees` (clockwise on screen) about (cx, cy).
Shape Rotate(Shape s, float cx, float cy, float degrees);
// Scales a shape about (cx, cy); distances scale with it.
Shape Scale(Shape s, float cx, float cy, float factor);
}  // namespace shape

// Paint builders.
namespace paint {
Paint Solid(Rgba c);
// Colour stops {position in [0, 1], colour}, sorted by position.
struct Stop {
  float t;
  Rgba c;
};
Paint Linear(Vec from, Vec to, std::vector<Stop> stops);
Paint Vertical(float y0, Rgba c0, float y1, Rgba c1);
Paint Radial(float cx, float cy, float r, std::vector<Stop> stops);
// A soft elliptical glow: `color` at the centre fading smoothly to nothing at the radii.
Paint Glow(float cx, float cy, float rx, float ry, Rgba color);
Rgba Sample(const std::vector<Stop>& stops, float t);
}  // namespace paint

}  // namespace gen
