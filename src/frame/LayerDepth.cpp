#include "frame/LayerDepth.h"

#include "platform/ui/Panel.h"

namespace Tirvex {

void RaiseAbove(TxLayer& layer, const TxLayer* under) {
  if (!under || under == &layer || layer.Depth > under->Depth) return;
  ui::Panel* panel = layer.GetPanel();
  if (!panel) return;
  panel->depth = under->Depth + 1;
  layer.UpdateDepth();
}

}  // namespace Tirvex
