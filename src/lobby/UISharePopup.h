#pragma once
// The share popup: one picture (the outfit the player wears, an illustration, or the finished
// puzzle) with a Twitter and an Instagram button. Each network pays a ruby reward the first
// time a picture is shared there; its marker shows while that reward is still open. A share
// that was rewarded already is still posted but claims nothing. Opened by the lobby
// character, the finished ending, the diary viewer and the puzzle (lobby/SharingScreens.h);
// the back key closes it.
//
// It sits in the lobby because it notifies the diary screens after a share and reads the
// story's ending index and the record.
//
// Template nodes: "Frame/Picture" (texture), "Frame/Twitter" (OnBtnTwitter) and
// "Frame/Instagram" (OnBtnInstagram), each with "Reward" (the marker) holding "Label";
// "Close" and "Background" (OnTouchClose).
#include <cstdint>
#include <memory>
#include <string>

#include "content/Constants.h"
#include "content/Enums.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Texture;
}  // namespace ui

class UISharePopup : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_SHARE_POPUP;
  static constexpr int kTEXT_REWARD = 600266;
  static constexpr int kTEXT_NO_INSTAGRAM = 600283;
  enum class kTYPE { Clothes = 0, Puzzle = 1, Illust = 2 };

  // --- bound to the template
  ui::Node* m_RootOfInstagramReward = nullptr;
  ui::Label* m_LabelOfInstagramReward = nullptr;
  ui::Node* m_RootOfTwitterReward = nullptr;
  ui::Label* m_LabelOfTwitterReward = nullptr;
  ui::Texture* m_Texture = nullptr;
  // --- what is shared
  std::string m_PicturePath;  // the picture in bundle "Textures"
  int32_t m_SharedCode = 0;   // the outfit code, or the character index 1-5
  kTYPE m_Type = kTYPE::Clothes;
  int32_t m_EpisodeType = 0;  // of an illustration: 3 patrol, 4 night watch, 5 ending

  // Opens the popup on the outfit the player wears, an illustration of character 1-5, or the
  // finished puzzle.
  static void OpenClothes();
  // The outfit the lobby character wears: the one chosen, else the first owned.
  static int32_t WornClothes();
  static void OpenIllust(int32_t charIndex, int32_t episodeType);
  static void OpenPuzzle();
  // The share pictures: "Textures/Share/<Japanese|English>/..." by the current language.
  static std::string IllustPicturePath(int32_t charIndex, int32_t episodeType);
  static std::string PuzzlePicturePath();

  void Initialization() override;
  void DisposeObject() override;
  void OnEscapeEvent() override;

  void UpdateClothesUI(int32_t code);
  void UpdateIllustUI(int32_t code, int32_t episodeType);
  void UpdatePuzzleUI();
  void OnBtnInstagram();
  void OnBtnTwitter();

  // The ending index of the shared illustration (0 for the other kinds).
  int32_t EndingIndex() const;
  // Whether the network's first-share reward is still open for this picture.
  bool IsRewardOpen(kSHARE_TYPE network) const;

 private:
  void Refresh(int rewardValueKey);
  void ClaimReward(kSHARE_TYPE network);
  std::shared_ptr<UISharePopup*> m_Self = std::make_shared<UISharePopup*>(this);
};
