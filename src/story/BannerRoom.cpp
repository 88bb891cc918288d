/*
 * Lifts a node clear of the advertisement banner, or puts it back at its rest height.
 */
#include "story/BannerRoom.h"

#include <algorithm>

#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "services/AppLovinManager.h"

namespace story {

void KeepAboveBanner(ui::Node& node, float restY) {
  float y = restY;
  const float banner = AppLovinManager::Exists() ? AppLovinManager::Instance().BannerHeight() : 0;
  if (banner > 0) {
    if (ui::Scene* scene = node.GetScene()) {
      const float parentY = node.Parent() ? node.Parent()->WorldPosition().y : 0;
      const float bannerTop = -scene->UiSize().y / 2 + banner;
      // Measured from restY, not the current position, so repeated calls do not add up. With
      // bannerTop -540 and bottom -640 the lift is 108.
      const float bottom = parentY + restY - node.size.y * node.WorldScale().y / 2;
      y = restY + std::max(0.f, bannerTop + kBANNER_GAP - bottom);
    }
  }
  if (node.position.y != y) node.position.y = y;
}

}  // namespace story
