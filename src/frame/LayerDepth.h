#pragma once
// Screens that open over whatever is on top (an offer over the shop, a purchase's mail over
// the offer, a viewer over the chapters) draw above it even when their template's panel sits
// lower: the panel moves one level above the screen beneath.
#include "frame/TxLayer.h"

namespace Tirvex {

// `under`: the top screen before `layer` opened (GameManager::GetTopLayer), or null.
void RaiseAbove(TxLayer& layer, const TxLayer* under);

}  // namespace Tirvex
