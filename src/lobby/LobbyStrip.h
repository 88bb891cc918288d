#pragma once
// The lobby's horizontal strip of three scenes, as numbers: where each scene stands, when a
// drag or a release switches scenes, how the strip eases to its scene, and which banner follows
// which. The screen (UILobby) owns the state; these rules are kept apart so that they can be
// read and checked on their own.
//
// Positions are the strip's x offset in UI points: the wardrobe at kMAX_ROOT_POS_X (the strip
// moved right), the lobby at 0 and the map at kMIN_ROOT_POS_X.
#include <cstddef>

namespace lobby {

enum class kSCENE_TYPE { None = 0, Wardrobe = 1, Lobby = 2, Map = 3 };

struct LobbyStrip {
  static constexpr float kMAX_ROOT_POS_X = 377;
  static constexpr float kMIN_ROOT_POS_X = -722;
  // Pointer movements shorter than this do not move the strip.
  static constexpr float kMIN_DRAG = 0.00001f;

  // The strip position of a scene (the lobby for None).
  static float TargetOf(kSCENE_TYPE scene);
  // The strip position after a drag step, clamped to the strip.
  static float Drag(float x, float previousPointerX, float pointerX);
  // The scene a drag at x switches to from `scene`, or None when it stays.
  static kSCENE_TYPE SwitchWhileDragging(kSCENE_TYPE scene, float x);
  // The scene a release at x settles on.
  static kSCENE_TYPE SceneOnRelease(float x);
  // One frame of easing towards the target: the whole rest under 10 points, else a tenth.
  static float EaseStep(float x, float target);
};

// The lobby banner that follows the one of type `currentType` among `count` banners: the
// table position is the type modulo the count. With no banner there is none to show (-1).
int NextBannerPosition(int currentType, size_t count);

}  // namespace lobby
