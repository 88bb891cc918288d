#pragma once
// A panel groups the widgets below it (up to the next panel) into one draw layer. Panels of
// greater depth draw on top and are hit first. A clipping panel hides what lies outside its
// node's rectangle (shrunk by `softness` on no side; the clip is hard-edged).
#include "platform/ui/Component.h"

namespace ui {

class Panel : public Component {
 public:
  int depth = 0;
  bool clipping = false;
  float alpha = 1;
};

}  // namespace ui
