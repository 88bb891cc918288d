#pragma once
// One frame's draw calls, recorded instead of drawn, so that the next frame can be compared
// with the one on screen and only what differs is drawn again.
//
// A call is its picture (by serial, which is never reused), source part, destination, tint,
// turn, mirroring and clip, or its triangles; and the box of output pixels it may touch (its
// destination grown by a pixel on each side, inside its clip). Two frames differ where a call
// of one has no equal call in the other at the same place in the order: the boxes of those
// calls, from both frames, are the pixels that may change. Calls that only changed places
// with each other make the span between them change.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Geometry.h"

namespace ui {

using platform::Color;
using platform::Rect;
using platform::Vec2;

class Image;

// Pixel source rectangle of a picture, origin top-left as pictures are stored.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

struct Vertex {
  Vec2 position;  // UI space
  Vec2 uv;        // 0..1 over the picture
  Color color;
  bool operator==(const Vertex&) const = default;
};

// Output pixels from (x0, y0) to (x1, y1), exclusive; origin top-left.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  bool Overlaps(const PixelBox& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  PixelBox Union(const PixelBox& o) const;
  PixelBox Intersect(const PixelBox& o) const;
  bool operator==(const PixelBox&) const = default;
};

struct DrawCommand {
  enum class Kind : uint8_t { Picture, Fill, Triangles };
  Kind kind = Kind::Fill;
  Image* image = nullptr;  // drawn from while the frame is being drawn
  // Keeps the picture alive until the frame is drawn (a widget may have drawn a temporary).
  std::shared_ptr<Image> hold;
  uint64_t serial = 0;  // of the picture, 0 for none
  PixelRect src;
  Rect dst;
  Color tint;
  float rotation = 0;
  bool flipX = false, flipY = false;
  bool clipped = false;
  Rect clip;
  uint32_t firstVertex = 0, vertexCount = 0;
  PixelBox bounds;
  uint64_t hash = 0;
};

class DrawList {
 public:
  void Clear();
  // Adds a call; `vertices` (for triangles) are copied. Sets the call's hash.
  void Add(DrawCommand command, const Vertex* vertices = nullptr, size_t count = 0);
  const std::vector<DrawCommand>& Commands() const { return m_Commands; }
  const Vertex* VerticesOf(const DrawCommand& c) const { return m_Vertices.data() + c.firstVertex; }
  bool Same(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const;
  void Swap(DrawList& other) noexcept;

  // The boxes where a frame drawn from `next` may differ from one drawn from `shown`, merged
  // into at most `maxBoxes` (overlapping boxes always merge). Empty when nothing differs.
  static std::vector<PixelBox> Changes(const DrawList& shown, const DrawList& next,
                                       size_t maxBoxes);

 private:
  std::vector<DrawCommand> m_Commands;
  std::vector<Vertex> m_Vertices;
};

// Merges overlapping boxes, then the pairs that grow the covered area least, until at most
// `maxBoxes` remain.
std::vector<PixelBox> MergeBoxes(std::vector<PixelBox> boxes, size_t maxBoxes);

}  // namespace ui
