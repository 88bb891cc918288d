#pragma once
// Widgets are the drawable components. Drawing follows the depth of the widget's panel (the
// nearest Panel up the tree), then the widget's own depth, then tree order; hit tests use the
// same order, topmost first.
#include "platform/Geometry.h"
#include "platform/ui/Component.h"

namespace ui {

using platform::Color;
using platform::Rect;
using platform::Vec2;

class Renderer;

struct DrawContext {
  Renderer& renderer;
  const Rect* clip;  // UI-space clip rectangle of the enclosing clipping panels, or null
  float alpha;       // the node's world alpha times its panel's alpha
};

class Widget : public Component {
 public:
  int depth = 0;
  Color color;
  virtual void Draw(DrawContext& ctx) = 0;
  // Natural size of the content (the picture or the text), used by "size to content".
  virtual Vec2 ContentSize() const { return {}; }
};

}  // namespace ui
