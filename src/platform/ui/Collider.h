#pragma once
// The touch area of a node: a box that pointer hit tests find. Its size defaults to the node's
// own size (a zero `size`), it is centred on the node's position moved by `center`, and both
// follow the node's world scale (rotation is ignored: touch areas stay axis-aligned). Only
// colliders that are `enabled` on nodes active in the hierarchy are hit; the topmost one wins
// (see Scene::HitTestAll).
//
// Template key "collider": {"size": [w, h], "center": [x, y], "enabled": bool}.
#include "platform/Geometry.h"
#include "platform/Json.h"
#include "platform/ui/Component.h"

namespace ui {

using platform::Rect;
using platform::Vec2;

struct LoadContext;

class Collider : public Component {
 public:
  Vec2 size;    // (0, 0): the node's size
  Vec2 center;  // offset from the node's position, in the node's local units
  bool enabled = true;

  // The box in UI space.
  Rect WorldBox() const;

  void Configure(const platform::Json& j, LoadContext& ctx);
};

}  // namespace ui
