#pragma once
// The screen after an ending: the normal ending's narrator or the character's ending
// illustration with the character, the achievements of endings, and the way on: back (a fade
// out to the restart panel), restart, share, and the true ending once three character endings
// are finished.
//
// Template nodes: "Illustration" (texture), "Character" (sprite), "Talk", "Description", "Tip"
// (labels), "FadeOut" (root, animation "FadeOut" whose last event is ShowInitPanel),
// "RestartPanel" (root); buttons "Back" (OnBtnBack), "Share" (OnBtnShare), "RestartPanel/Restart"
// (OnBtnRestart), "TrueEnding" (OnBtnTrueEnding).
#include <functional>
#include <string>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Node;
class Sprite;
class Texture;
}  // namespace ui

class UIFinishedEnding : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_FINISHED_ENDING;
  static constexpr int kTEXT_DESCRIPTION = 600061;
  static constexpr int kTEXT_TIP = 600063;
  static constexpr int kTEXT_TALK_CHARACTER = 600085;
  static constexpr int kTEXT_TALK_NORMAL = 600086;

  ui::Texture* m_TextureIllust = nullptr;
  ui::Sprite* m_SpriteCharacter = nullptr;
  ui::Label* m_LabelTalk = nullptr;
  ui::Label* m_LabelDescription = nullptr;
  ui::Label* m_LabelTip = nullptr;
  ui::Node* m_RootOfFadeOut = nullptr;
  ui::Node* m_RootOfRestart = nullptr;
  ui::Node* m_RootOfTrueEnding = nullptr;
  int m_CharCode = 0;
  std::string m_IllustPath;

  static void RegisterTemplateClasses();
  // Opens the screen for the ending of `charCode` (0: the normal ending).
  static void Open(int charCode);

  void Initialization() override;
  void UpdateUI(int charCode);
  void OnBtnBack();
  void OnBtnShare();
  void OnBtnRestart();
  void OnBtnTrueEnding();
  void ShowInitPanel();
  void OnEscapeEvent() override;

  // The true ending is unlocked: enough character endings are in the player's ending list.
  static bool IsTrueEndingUnlocked();
  // How the share popup is opened with the ending's illustration of character 1-5 (the
  // sharing feature sets it).
  static void SetShareOpener(std::function<void(int32_t charIndex)> opener);

 private:
  void ReportAchievements(int charCode);
};
