/*
 * Places a node's active children on a block of equal cells by writing each child's position.
 * Configure reads the template settings and lays out at once. Later changes to the settings or the
 * children take effect at the next Reposition, which Update runs when repositionNow is set. The
 * scratch list is refilled on each pass, so nothing carries over from one pass to the next.
 */
#include "platform/ui/Grid.h"

#include <algorithm>

#include "platform/ui/Node.h"
#include "platform/ui/Template.h"

namespace ui {

void Grid::Reposition() {
  // Cleared before the early returns, so a grid with no node or no active children does not try
  // again every frame.
  repositionNow = false;
  Node* node = GetNode();
  if (!node) return;
  m_Scratch.clear();
  for (auto& c : node->Children())
    if (c->ActiveSelf()) m_Scratch.push_back(c.get());
  if (sorting) std::stable_sort(m_Scratch.begin(), m_Scratch.end(), sorting);
  int count = static_cast<int>(m_Scratch.size());
  if (count == 0) return;

  int perLine = maxPerLine > 0 ? maxPerLine : count;
  // Rounds up: 7 children at 3 per line give (7 + 2) / 3 = 3 lines. The count is at least 1 here,
  // so perLine is never zero.
  int lines = (count + perLine - 1) / perLine;
  int inLine = std::min(count, perLine);
  bool horizontal = arrangement == Arrangement::Horizontal;
  int columns = horizontal ? inLine : lines;
  int rows = horizontal ? lines : inLine;

  // Centre of cell (0, 0); cells go right and down from it.
  Vec2 first;
  if (pivot == Pivot::TopLeft) {
    first = {-node->size.x * 0.5f + cellWidth * 0.5f, node->size.y * 0.5f - cellHeight * 0.5f};
  } else {
    // Half the span between the outer centres: 3 columns of width 100 sit at x = -100, 0 and 100.
    first = {-(columns - 1) * cellWidth * 0.5f, (rows - 1) * cellHeight * 0.5f};
  }
  for (int i = 0; i < count; ++i) {
    int along = i % perLine, line = i / perLine;
    int column = horizontal ? along : line;
    int row = horizontal ? line : along;
    m_Scratch[i]->position = {first.x + column * cellWidth, first.y - row * cellHeight};
  }
}

void Grid::Update(const platform::FrameTime& /*time*/) {
  if (repositionNow) Reposition();
}

void Grid::Configure(const platform::Json& j, LoadContext& ctx) {
  json_read::CheckKeys(j, {"cell", "perLine", "arrangement", "pivot"}, ctx);
  if (json_read::Vec2(j, "cell", cellWidth, cellHeight, ctx) && (cellWidth < 0 || cellHeight < 0)) {
    ctx.Error("grid 'cell' must not be negative");
    cellWidth = cellHeight = 0;
  }
  if (json_read::Int(j, "perLine", maxPerLine, ctx) && maxPerLine < 0) {
    ctx.Error("grid 'perLine' must not be negative");
    maxPerLine = 0;
  }
  std::string s;
  if (json_read::String(j, "arrangement", s, ctx)) {
    if (s == "horizontal")
      arrangement = Arrangement::Horizontal;
    else if (s == "vertical")
      arrangement = Arrangement::Vertical;
    else
      ctx.Error("grid 'arrangement' must be \"horizontal\" or \"vertical\"");
  }
  if (json_read::String(j, "pivot", s, ctx)) {
    if (s == "topLeft")
      pivot = Pivot::TopLeft;
    else if (s == "center")
      pivot = Pivot::Center;
    else
      ctx.Error("grid 'pivot' must be \"topLeft\" or \"center\"");
  }
  Reposition();
}

}  // namespace ui
