#pragma once
// Sits on a node that plays animations and gives their end events something to call:
// "END_ANIMATION" runs the actions in m_Callback (set by the screen that owns the node), and
// "END_ANIMATION_INACTIVE" makes the node inactive. Animation events reach it by name, as
// they travel up the tree from the animator.
#include <functional>
#include <vector>

#include "frame/TxObject.h"

class EndAnimation : public Tirvex::TxObject {
 public:
  std::vector<std::function<void()>> m_Callback;

  EndAnimation();

  void END_ANIMATION();
  void END_ANIMATION_INACTIVE();
};
