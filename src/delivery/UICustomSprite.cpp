/*
 * Draws an atlas picture as two triangles with one corner lifted. Draw builds the four corners
 * from the node's world rectangle and the sprite's place in the atlas, Slant moves the last
 * corner, and the result goes to the renderer. Nothing is drawn without an image, a node, a
 * positive area or a visible tint.
 */
#include "delivery/UICustomSprite.h"

#include <cmath>
#include <vector>

#include "platform/ui/Atlas.h"
#include "platform/ui/Node.h"
#include "platform/ui/Renderer.h"

namespace Tirvex {

void UICustomSprite::Slant(std::array<ui::Vertex, 4>& v) {
  // With left corners at y 100 and 300 the lift is 400 × 0.015 = 6. It depends on the absolute y
  // values, not on the distance between them.
  v[3].position.y += (std::abs(v[0].position.y) + std::abs(v[1].position.y)) * kSLANT;
  v[3].uv.y += (v[1].uv.y - v[0].uv.y) * kSLANT;
}

void UICustomSprite::Draw(ui::DrawContext& ctx) {
  const ui::Atlas* atlas = GetAtlas();
  const ui::AtlasSprite* s = GetAtlasSprite();
  if (!atlas || !s || !atlas->GetImage() || !GetNode()) return;
  ui::Image& image = *atlas->GetImage();
  platform::Color tint = color;
  tint.a *= ctx.alpha;
  platform::Rect r = GetNode()->WorldRect();
  if (r.w <= 0 || r.h <= 0 || tint.a <= 0) return;
  const float iw = 1.f / image.Width(), ih = 1.f / image.Height();
  const float u0 = s->rect.x * iw, u1 = (s->rect.x + s->rect.w) * iw;
  // Worked out with uv running up like UI space, then turned to the picture's rows (down).
  const float v0 = 1 - (s->rect.y + s->rect.h) * ih, v1 = 1 - s->rect.y * ih;
  std::array<ui::Vertex, 4> q{{{{r.x, r.y}, {u0, v0}, tint},
                               {{r.x, r.y + r.h}, {u0, v1}, tint},
                               {{r.x + r.w, r.y + r.h}, {u1, v1}, tint},
                               {{r.x + r.w, r.y}, {u1, v0}, tint}}};
  Slant(q);
  // The flip has to follow Slant, which expects v to grow from bottom to top; flipped first, the
  // texture shift would change sign.
  for (ui::Vertex& v : q) v.uv.y = 1 - v.uv.y;
  std::vector<ui::Vertex> tri{q[0], q[1], q[2], q[0], q[2], q[3]};
  ctx.renderer.DrawTriangles(&image, tri, ctx.clip);
}

}  // namespace Tirvex
