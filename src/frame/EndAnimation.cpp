#include "frame/EndAnimation.h"

#include "platform/ui/Node.h"

EndAnimation::EndAnimation() {
  BindHandler("END_ANIMATION", [this] { END_ANIMATION(); });
  BindHandler("END_ANIMATION_INACTIVE", [this] { END_ANIMATION_INACTIVE(); });
}

void EndAnimation::END_ANIMATION() {
  // A copy: an action may change the list or destroy this node.
  auto actions = m_Callback;
  for (auto& action : actions)
    if (action) action();
}

void EndAnimation::END_ANIMATION_INACTIVE() {
  if (GetNode()) GetNode()->SetActive(false);
}
