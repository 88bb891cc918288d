#pragma once
// The popup of a character chosen on the map when no visit is due: the character with a
// greeting (one of ten per character, at random), the two memory buttons, and the gift shelf.
// A memory's button hands over to the lobby, which buys and plays it; a gift given shows the
// character's thanks instead of the greeting.
//
// Template nodes: "Frame/Character" (sprite), "Frame/Talk" (label), "Frame/Memory1",
// "Frame/Memory2" (UIMemoryButton), "Frame/Gifts" (where the gift shelf goes), "Frame/Close"
// (button, OnBtnClose).
#include <cstdint>
#include <random>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Sprite;
class Label;
class Node;
}  // namespace ui
class UIMemoryButton;

class UIMemoryPopup : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_MEMORY_POPUP;
  enum class kNOTIFY { SelectMemory = 0, RefreshGiftTalk = 1 };
  static constexpr int kTEXT_GREETING_FIRST = 600137;
  static constexpr int kGREETINGS_PER_CHARACTER = 10;
  static constexpr int kTEXT_THANKS_BASE = 600188;

  ui::Sprite* m_SpriteCharacter = nullptr;
  ui::Label* m_LabelTalk = nullptr;
  UIMemoryButton* m_Memory1 = nullptr;
  UIMemoryButton* m_Memory2 = nullptr;
  ui::Node* m_RootOfGifts = nullptr;
  kNOTIFY m_Mode = kNOTIFY::SelectMemory;
  int32_t m_CharCode = 0;

  // Opens the popup for the lobby's chosen character (registering it when needed).
  static void Open();
  // The text code of a greeting: character 101 has the first ten, 102 the next ten, ...
  static int GreetingText(int32_t charCode, int pick);

  void Initialization() override;
  void Notify(int value) override;
  void Hide() override;
  void OnEscapeEvent() override;
  void OnBtnClose() { OnEscapeEvent(); }
  std::mt19937& Random() { return m_Random; }

 private:
  void SelectMemory();
  std::mt19937 m_Random{std::random_device{}()};
};
