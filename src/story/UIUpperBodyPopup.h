#pragma once
// A character's upper body beside a message, with a confirm and a cancel button. Two uses:
// offering an item the player lacks (UseItem: the shop, or an advertisement that gives the
// item, with a cool-down between advertisements) and asking for a store review (Review).
//
// Template nodes: "Frame/Message", "Frame/Confirm", "Frame/Cancel" (as every two-button popup),
// "Frame/Character/Body" and "Frame/Character/Body/Face" (sprites), "Frame/Ad" (advertisement
// button, "OnBtnShowAds") with "Frame/Ad/Label".
#include <cstdint>
#include <string>

#include "content/Constants.h"
#include "frame/UIBasedPopup.h"

namespace ui {
class Label;
class Node;
class Sprite;
}  // namespace ui

class UIUpperBodyPopup : public UIBasedPopup {
 public:
  enum class kTYPE { UseItem = 0, Review = 1 };
  enum class kNOTIFY { UpdateRemainAdDelay = 0 };

  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_UPPER_BODY_POPUP;
  // Analytics name of the advertisement button.
  static constexpr const char* kEVENT_HINT_AD = "HintAd";

  // --- bound to the template
  ui::Node* m_RootOfCharacter = nullptr;
  ui::Sprite* m_SpriteBody = nullptr;
  ui::Sprite* m_SpriteFace = nullptr;
  ui::Node* m_RootOfAdBtn = nullptr;
  ui::Label* m_LabelAd = nullptr;

  // --- state
  int32_t m_nObtainItemCode = 0;
  kTYPE m_Type = kTYPE::UseItem;
  // Seconds before the next advertisement may be watched; 0 = none.
  int64_t m_RemainAdDelay = 0;
  float m_Tick = 0;

  void Initialization() override;
  void Update(const platform::FrameTime& time) override;
  void UpdateUI(int32_t textCode, int32_t charCode);
  void UpdateObtainItem(int32_t itemCode);
  void UpdateReviewState();
  void OnBtnShowAds();
  void OnBtnConfirm() override;
  void OnBtnCancel() override;
  void Notify(int value) override;
  void Show() override;
  void Hide() override;
  void OnEscapeEvent() override;

  // "MM : SS" of a number of seconds.
  static std::string FormatDelay(int64_t seconds);

 private:
  void UpdateRemainAdDelay();
  void UpdateAdLabel();
  void GiveAdReward();
};
