#pragma once
// The daily reward of a bought subscription (a shop row of tab DailyReward): its title and
// description from the event that names the product, its picture, the days left, and the
// button that takes today's items once a day. Opened by the lobby's daily-reward button; the
// back key closes it. The row is the subscription the player holds (DAILY_REWARD.PID), else
// the first of the tab.
//
// Template nodes: "Frame/Title", "Frame/Desc", "Frame/Expire" (labels), "Frame/Picture"
// (texture), "Frame/Button" (OnTouchObtain, a sprite) with "Frame/Button/Label", "Close" and
// "Background" (OnTouchClose).
#include <optional>

#include "content/Constants.h"
#include "content/records/ShopData.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Sprite;
class Texture;
}  // namespace ui

class UIDailyRewardPopup : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_DAILY_REWARD_POPUP;
  static constexpr int kTEXT_DAYS_LEFT = 20005;

  ui::Label* m_LabelOfTitle = nullptr;
  ui::Label* m_LabelOfDesc = nullptr;
  ui::Texture* m_Texture = nullptr;
  ui::Label* m_LabelOfExpire = nullptr;
  ui::Sprite* m_SpriteOfButton = nullptr;
  std::optional<SHOP_DATA> m_Data;

  static void Open();
  // The subscription row the popup serves: the held one, else the tab's first; none without.
  static std::optional<SHOP_DATA> SubscriptionRow();
  // Whether the lobby's button shows: today is a paid day of the subscription.
  static bool IsShown();

  void Initialization() override;
  void OnEscapeEvent() override;
  void OnTouchObtain();
  void UpdateButton();
};
