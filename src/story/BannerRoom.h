#pragma once
// Room for the advertisement banner: while it shows at the bottom of the screen, a node that
// sits at the bottom of a story screen (the talk box) stands on the banner's top edge, with a
// small gap, instead of under it; when the banner hides the node goes back to its own place.
namespace ui {
class Node;
}

namespace story {

// Gap between the banner's top edge and the node's bottom edge, UI points.
constexpr float kBANNER_GAP = 8;

// Moves `node` (its own place: y = `restY` in its parent) up just far enough to clear the
// banner that shows now. Cheap: call it every frame.
void KeepAboveBanner(ui::Node& node, float restY);

}  // namespace story
