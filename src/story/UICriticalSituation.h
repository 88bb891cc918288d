#pragma once
// The critical situation: the scene needs the player to wear a certain costume. The player may
// go to the wardrobe (which opens over the story; its exit brings this screen back) or
// continue: in the right clothes the story takes the success branch, otherwise a warning asks
// whether to go back or to continue anyway (the fail branch).
//
// Template nodes: "Tip" (label), "Character/Body" and "Character/Face" (sprites), "Warning"
// (the warning popup root); buttons "Wardrobe" (OnBtnWardrobe), "Continue" (OnBtnContinue),
// "Warning/Back" (OnBtnBack), "Warning/Ignore" (OnBtnIgnore).
#include <functional>

#include "content/Constants.h"
#include "frame/TxLayer.h"
#include "story/StoryData.h"

namespace ui {
class Label;
class Node;
class Sprite;
}  // namespace ui

class UICriticalSituation : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_CIRITICAL_SITUATION;
  static constexpr int kTEXT_TIP_FIRST = 600043;
  static constexpr int kTEXT_TIP_SECOND = 600204;
  static constexpr int kTEXT_TIP_OTHER = 600205;

  Tirvex::SELECT_CRITICAL_DATA m_Data;
  ui::Label* m_LabelTip = nullptr;
  ui::Node* m_RootOfWarning = nullptr;
  ui::Sprite* m_SpriteCharacter = nullptr;
  ui::Sprite* m_SpriteFace = nullptr;

  static void RegisterTemplateClasses();
  // Registers the screen, hidden.
  static void Register();

  void Initialization() override;
  void UpdateUI(const Tirvex::SELECT_CRITICAL_DATA& data);
  void Show() override;

  void OnBtnWardrobe();
  void OnBtnContinue();
  void OnBtnBack();
  void OnBtnIgnore();

  // How the lobby is told to open the wardrobe over the story (the lobby sets it).
  static void SetWardrobeOpener(std::function<void()> opener);
};
