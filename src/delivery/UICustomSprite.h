#pragma once
// A sprite with a slanted edge: its picture fills the rectangle like a plain sprite, then the
// lower-right corner is raised by 1.5% of the summed heights of the left edge's corners (and
// its texture coordinate by 1.5% of the left edge's texture height).
#include <array>

#include "platform/ui/Sprite.h"

namespace ui {
struct Vertex;
}

namespace Tirvex {

class UICustomSprite : public ui::Sprite {
 public:
  static constexpr float kSLANT = 0.015f;
  // Corners in the order bottom-left, top-left, top-right, bottom-right; the last is raised.
  static void Slant(std::array<ui::Vertex, 4>& v);
  void Draw(ui::DrawContext& ctx) override;
};

}  // namespace Tirvex
