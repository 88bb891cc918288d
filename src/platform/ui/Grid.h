#pragma once
// Lays out the active children of its node in equal cells, in tree order (or in the order of
// `sorting` when set), skipping inactive ones; it never hides anything itself.
//
// With arrangement Horizontal the cells fill rows of `maxPerLine` (0: one row for all), top to
// bottom; with Vertical they fill columns of `maxPerLine` (0: one column), left to right. Each
// child is placed at its cell's centre. Pivot TopLeft puts the first cell's top-left corner at
// the top-left corner of the grid node's rectangle (its position when it has no size); pivot
// Center centres the block of used cells on the grid node.
//
// Reposition() runs when the template is built and whenever code asks; setting
// `repositionNow` runs it at the next update.
//
// Template key "grid": {"cell": [w, h], "perLine": n, "arrangement": "horizontal"|"vertical",
//   "pivot": "topLeft"|"center"}.
#include <functional>
#include <vector>

#include "platform/Json.h"
#include "platform/ui/Component.h"

namespace ui {

class Node;
struct LoadContext;

class Grid : public Component {
 public:
  enum class Arrangement { Horizontal, Vertical };
  enum class Pivot { TopLeft, Center };

  float cellWidth = 100;
  float cellHeight = 100;
  int maxPerLine = 0;
  Arrangement arrangement = Arrangement::Horizontal;
  Pivot pivot = Pivot::TopLeft;
  bool repositionNow = false;
  // Strict weak order of the children, for grids sorted by a key; tree order when unset.
  std::function<bool(const Node*, const Node*)> sorting;

  void Reposition();

  void Update(const platform::FrameTime& time) override;
  void Configure(const platform::Json& j, LoadContext& ctx);

 private:
  std::vector<Node*> m_Scratch;
};

}  // namespace ui
