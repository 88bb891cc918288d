#pragma once
// The lobby's progress gauge along the main story: how far the player has come, where the
// player stands, and one marker per critical episode (ahead, cleared or missed).
//
// Template nodes: "Gauge" (filled sprite), "Current" (marker), "Critical1".."Critical3"
// (sprites).
#include <array>

#include "frame/TxObject.h"

namespace ui {
class Node;
class Sprite;
}  // namespace ui

class UIEpisodeProgress : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = "Prefabs/UI/Lobby/UIEpisodeProgress";
  // Main episodes the gauge spans.
  static constexpr float kMAX_EPISODE = 31;
  static constexpr const char* kCRITICAL_AHEAD = "LOBBY_GAGE_CRITICAL_C";
  static constexpr const char* kCRITICAL_CLEARED = "LOBBY_GAGE_CRITICAL_A";
  static constexpr const char* kCRITICAL_MISSED = "LOBBY_GAGE_CRITICAL_B";

  ui::Sprite* m_SpriteGauge = nullptr;
  ui::Node* m_RootOfCurrent = nullptr;
  std::array<ui::Sprite*, 3> m_SpriteCritical{};

  void Initialization() override;
  void UpdateUI();
  // Fill of the gauge for a last finished main index.
  static float Fill(int lastIndex);
};
