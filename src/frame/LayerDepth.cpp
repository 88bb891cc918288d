#include "frame/LayerDepth.h"

#include <algorithm>

#include "platform/ui/Node.h"
#include "platform/ui/Panel.h"

namespace Tirvex {

namespace {

// The deepest panel of a screen's tree (its lists and clipped views have their own).
int DeepestPanel(ui::Node& node, int deepest) {
  if (auto* panel = node.GetComponent<ui::Panel>()) deepest = std::max(deepest, panel->depth);
  for (auto& child : node.Children()) deepest = DeepestPanel(*child, deepest);
  return deepest;
}

void ShiftPanels(ui::Node& node, int by) {
  if (auto* panel = node.GetComponent<ui::Panel>()) panel->depth += by;
  for (auto& child : node.Children()) ShiftPanels(*child, by);
}

}  // namespace

void RaiseAbove(TxLayer& layer, const TxLayer* under) {
  if (!under || under == &layer || !under->GetNode() || !layer.GetNode()) return;
  ui::Panel* panel = layer.GetPanel();
  if (!panel) return;
  const int above = DeepestPanel(*under->GetNode(), under->Depth) + 1;
  // The layer's own inner panels move with it, so it keeps its drawing order.
  if (panel->depth < above) ShiftPanels(*layer.GetNode(), above - panel->depth);
  layer.UpdateDepth();
}

}  // namespace Tirvex
