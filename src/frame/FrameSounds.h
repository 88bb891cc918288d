#pragma once
// Where the shared screens of the frame send their sound effects. The sound manager plugs its
// player in at start-up; until then effects are silent. Effects are numbered as the game's
// effect enumeration numbers them.
#include <functional>

namespace Tirvex {

class FrameSounds {
 public:
  // Confirming or opening (Touch_01) and cancelling or going back (Touch_02).
  enum kEFFECT : int { Touch_01 = 0, Touch_02 = 1 };

  using Player = std::function<void(int effect)>;
  // Replaces the player; an empty one silences the frame's effects.
  static void SetPlayer(Player player);
  static void Play(int effect);
};

}  // namespace Tirvex
