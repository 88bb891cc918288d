#pragma once
// The player character standing in the lobby strip: the body, the equipped clothes and
// accessory (a second accessory sprite, "<code>_1", when the atlas has one), each placed where
// the character constants put that code, and eyes that blink after 3 to 10 seconds, again and
// again. It is part of the lobby, not a screen of its own in the top-layer test.
//
// Template nodes: "Body", "Clothes", "Acc", "SubAcc", "Eyes" (sprites of atlas "Lobby"),
// "Share" (button, OnBtnShared; shown while sharing is registered).
#include <random>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Sprite;
class Node;
}  // namespace ui

class UILobbyCharacter : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_LOBBY_CHARACTER;
  static constexpr const char* kATLAS = "Lobby";
  // Seconds the eyes stay closed.
  static constexpr float kBLINK_TIME = 0.15f;
  enum class kNOTIFY { UpdateClothes = 0 };

  ui::Sprite* m_SpriteClothes = nullptr;
  ui::Sprite* m_SpriteAcc = nullptr;
  ui::Sprite* m_SpriteSubAcc = nullptr;
  ui::Node* m_RootOfEyes = nullptr;
  ui::Node* m_RootOfShare = nullptr;
  float m_fBlinkWait = 0;
  float m_fBlinkLeft = 0;

  void Initialization() override;
  void Update(const platform::FrameTime& time) override;
  void Notify(int value) override;
  void UpdateClothes();
  void OnBtnShared();

 private:
  float NextBlink();
  std::mt19937 m_Random{std::random_device{}()};
};
