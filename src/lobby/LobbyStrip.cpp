/*
 * Computes strip positions and scene choices from the arguments alone, keeping no state, so the
 * caller must feed each resulting position back in as the next x.
 */
#include "lobby/LobbyStrip.h"

#include <algorithm>
#include <cmath>

namespace lobby {

float LobbyStrip::TargetOf(kSCENE_TYPE scene) {
  switch (scene) {
    case kSCENE_TYPE::Wardrobe:
      return kMAX_ROOT_POS_X;
    case kSCENE_TYPE::Map:
      return kMIN_ROOT_POS_X;
    default:
      return 0;
  }
}

float LobbyStrip::Drag(float x, float previousPointerX, float pointerX) {
  // A pointer going from 100 to 130 gives -30, and x - delta then moves the strip 30 to the right
  // with it.
  const float delta = previousPointerX - pointerX;
  if (std::fabs(delta) < kMIN_DRAG) return x;
  return std::clamp(x - delta, kMIN_ROOT_POS_X, kMAX_ROOT_POS_X);
}

kSCENE_TYPE LobbyStrip::SwitchWhileDragging(kSCENE_TYPE scene, float x) {
  switch (scene) {
    case kSCENE_TYPE::Wardrobe:
      return x < 180 ? kSCENE_TYPE::Lobby : kSCENE_TYPE::None;
    case kSCENE_TYPE::Lobby:
      if (x > 150) return kSCENE_TYPE::Wardrobe;
      if (x < -150) return kSCENE_TYPE::Map;
      return kSCENE_TYPE::None;
    case kSCENE_TYPE::Map:
      return x > -570 ? kSCENE_TYPE::Lobby : kSCENE_TYPE::None;
    default:
      return kSCENE_TYPE::None;
  }
}

// Both limits are strict, so exactly 180 or -360 settles on the lobby.
kSCENE_TYPE LobbyStrip::SceneOnRelease(float x) {
  if (x > 180) return kSCENE_TYPE::Wardrobe;
  if (x < -360) return kSCENE_TYPE::Map;
  return kSCENE_TYPE::Lobby;
}

float LobbyStrip::EaseStep(float x, float target) {
  const float rest = target - x;
  // Without this snap the steps would keep shrinking and not quite arrive: from 0 to 377 they go
  // 37.7, then 33.93.
  if (std::fabs(rest) < 10) return target;
  return x + rest / 10;
}

int NextBannerPosition(int currentType, size_t count) {
  if (count == 0) return -1;
  const int n = static_cast<int>(count);
  // The second modulo lifts a negative type into range: with 4 banners, -1 gives 3 and 5 gives 1.
  return ((currentType % n) + n) % n;
}

}  // namespace lobby
