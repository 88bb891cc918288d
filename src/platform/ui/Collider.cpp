/*
 * Computes a node's touch box in UI space and reads its template settings.
 */
#include "platform/ui/Collider.h"

#include <cmath>

#include "platform/ui/Node.h"
#include "platform/ui/Template.h"

namespace ui {

Rect Collider::WorldBox() const {
  const Node* node = GetNode();
  if (!node) return {};
  Vec2 scale = node->WorldScale();
  Vec2 s = (size.x == 0 && size.y == 0) ? node->size : size;
  // Mirrored nodes have negative scale, so extents are made positive: width 10 at scale -2 gives
  // 20. The centre offset keeps its sign.
  s = {std::fabs(s.x * scale.x), std::fabs(s.y * scale.y)};
  Vec2 c = node->WorldPosition() + center * scale;
  return {c.x - s.x * 0.5f, c.y - s.y * 0.5f, s.x, s.y};
}

void Collider::Configure(const platform::Json& j, LoadContext& ctx) {
  json_read::CheckKeys(j, {"size", "center", "enabled"}, ctx);
  json_read::Vec2(j, "size", size.x, size.y, ctx);
  json_read::Vec2(j, "center", center.x, center.y, ctx);
  json_read::Bool(j, "enabled", enabled, ctx);
  // One negative side resets both, which selects the node's size.
  if (size.x < 0 || size.y < 0) {
    ctx.Error("collider 'size' must not be negative");
    size = {};
  }
}

}  // namespace ui
