// The application icon the desktop shows in its menus and task bar: the moon emblem on a
// rounded plum tile, drawn at each size of the icon theme rather than scaled, so small sizes
// stay sharp.
#include "Generators.h"
#include "Palette.h"

namespace gen {

namespace {
using namespace shape;
namespace pal = palette;
}  // namespace

Canvas AppIcon(int size) {
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  // The tile leaves a margin for its shadow, as icon themes expect.
  const float margin = s * 0.06f;
  Shape tile = RoundRect(margin, margin, s - 2 * margin, s - 2 * margin, s * 0.2f);
  c.Shadow(tile, 0, s * 0.015f, s * 0.025f, WithAlpha(pal::Ink(), 0.4f));
  c.Fill(tile, paint::Vertical(margin, pal::Plum(), s - margin, pal::PlumDeep()));
  c.Fill(Outline(Grow(tile, -s * 0.03f), s * 0.006f + 0.3f), WithAlpha(pal::Gold(), 0.7f));
  DrawMoonEmblem(c, s / 2, s / 2, s * 0.34f);
  return c;
}

const std::vector<int>& AppIconSizes() {
  static const std::vector<int> sizes{32, 48, 64, 128, 256};
  return sizes;
}

}  // namespace gen
