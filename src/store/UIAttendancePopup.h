#pragma once
// The attendance popup: once per calendar day the player takes a ruby reward, or a larger one
// after a rewarded advertisement (the first attendance pays more). A character greets the
// player. There is no back key; when a claim does not go through, the popup offers to try
// again or to leave (the lobby asks again on the next visit), so the player is never shut in.
//
// Template nodes: "Frame/Character/Body" with "Face" (sprites), "Frame/TalkBox/Talk",
// "Frame/Reward/Qty", "Frame/Ad/Qty" (labels), "Frame/Claim" (button OnBtnClaim), "Frame/Ad"
// (button OnBtnAd), "Frame/Failed" (shown after a failed claim) with "Retry" (OnBtnRetry) and
// "Later" (OnBtnLater).
#include <cstdint>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Node;
class Sprite;
}  // namespace ui
class CharacterConstants;

class UIAttendancePopup : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_ATTENDANCE_POPUP;
  // Value-table rows of the ruby amounts.
  static constexpr int kIVALUE_FIRST_ATTENDANCE = 1;
  static constexpr int kIVALUE_DEFAULT_ATTENDANCE = 2;
  static constexpr int kIVALUE_FIRST_AD_ATTENDANCE = 3;
  static constexpr int kIVALUE_AD_ATTENDANCE = 4;
  // Bundle texts: the talk line is kTEXT_TALK + the character code's last digit.
  static constexpr int kTEXT_TALK = 600131;
  static constexpr int kTEXT_AD_NOT_LOADED = 600188;

  const CharacterConstants* m_CharacterConstants = nullptr;
  ui::Label* m_LabelOfTalk = nullptr;
  ui::Label* m_LabelOfRewardQty = nullptr;
  ui::Label* m_LabelOfRewardAdQty = nullptr;
  ui::Node* m_TransOfChar = nullptr;
  ui::Sprite* m_SpriteOfCharBody = nullptr;
  ui::Sprite* m_SpriteOfCharFace = nullptr;
  ui::Node* m_RootOfFailed = nullptr;
  // An advertisement has been asked for and has not answered yet.
  bool m_IsBtnTouch = false;

  static void Open();
  // The amounts of today's attendance: without and with the advertisement.
  static int32_t RewardQty();
  static int32_t RewardAdQty();

  void Initialization() override;
  void DisposeObject() override;
  void OnBtnClaim();
  void OnBtnAd();

 private:
  void Claim(int32_t qty);
  void ShowCharacter();
  int32_t m_LastQty = 0;
  bool m_bBusy = false;
};
