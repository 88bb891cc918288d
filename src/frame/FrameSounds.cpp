/*
 * Passes effect numbers to a replaceable callback shared behind a mutex.
 */
#include "frame/FrameSounds.h"

#include <mutex>

namespace Tirvex {

namespace {
std::mutex g_Mutex;
FrameSounds::Player g_Player;
}  // namespace

void FrameSounds::SetPlayer(Player player) {
  std::lock_guard lock(g_Mutex);
  g_Player = std::move(player);
}

void FrameSounds::Play(int effect) {
  // The copy is called with the lock released, so a player may itself call Play or SetPlayer
  // without deadlocking.
  Player player;
  {
    std::lock_guard lock(g_Mutex);
    player = g_Player;
  }
  if (player) player(effect);
}

}  // namespace Tirvex
