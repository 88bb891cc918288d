#pragma once
// The shop: two product tabs (packages, rubies) of pooled slots (UIShopSlot), a button that
// pays rubies for a rewarded advertisement (a daily count and a delay with its countdown), the
// free-charging button and the drop probabilities of random boxes (UIViewChance). Rows on sale
// are copies (GetShopSaleData), so the table read again when focus returns frees nothing the
// screen holds. Store rows are bought through IAPManager; ruby rows with the ruby purchase.
//
// Template nodes: "BG" (sprite), "Scroll" (scroll view), "Tabs/Package", "Tabs/Ruby" (buttons
// OnBtnItemTab, OnBtnRubyTab), "Ads" (button OnBtnShowAds) with "Ads/Label", "Offerwall" (button
// OnBtnTapjoy) with "Offerwall/Label", "Chance" (OnTouchViewChance), "Close" (OnTouchClose).
#include <cstdint>
#include <optional>
#include <vector>

#include "content/Constants.h"
#include "content/records/ShopData.h"
#include "frame/TxLayer.h"
#include "frame/UIShopNotify.h"

namespace ui {
class Label;
class Node;
class ScrollView;
class Sprite;
}  // namespace ui
class UIShopSlot;

class UIShop : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_SHOP;
  using kNOTIFY = UIShopNotify::kNOTIFY;
  static constexpr int kTEXT_AD_COUNT = 600039;
  static constexpr int kTEXT_CONFIRM_PURCHASE = 600042;
  static constexpr int kTEXT_OFFERWALL = 600077;
  static constexpr int kTEXT_AD_REWARD = 600088;
  static constexpr int kTEXT_AD_NOT_LOADED = 600188;
  static constexpr int kTEXT_AD_QUESTION = 600301;
  static constexpr int kTEXT_AD_LIMIT = 911016;
  static constexpr int kAD_GET_RUBY = 6;

  ui::Sprite* m_SpriteOfBG = nullptr;
  ui::ScrollView* m_ScrollView = nullptr;
  ui::Label* m_LabelOfViewAd = nullptr;
  ui::Node* m_RootOfAds = nullptr;
  std::vector<ui::Label*> m_LabelOfOfferwall;
  std::vector<SHOP_DATA> m_ListShopData;
  std::vector<UIShopSlot*> m_ListShopSlot;
  kSHOP_TAB m_Tab = kSHOP_TAB::None;
  float m_RemainAdDelay = 0;
  float m_Tick = 0;

  // Opens the shop (or shows it again) on a tab.
  static void Open(kNOTIFY tab);

  void Initialization() override;
  void DisposeObject() override;
  void OnEscapeEvent() override;
  void Update(const platform::FrameTime& time) override;
  void Notify(int value) override;

  void OnBtnItemTab();
  void OnBtnRubyTab();
  void OnBtnShowAds();
  void OnBtnTapjoy();
  void OnTouchViewChance();
  void OnTouchPurcase(const SHOP_DATA& row);
  void UpdateSlot(kSHOP_TAB tab, bool force);

  // The ad label's countdown: "MM : SS".
  static std::string CountdownText(int remainingSeconds);
  // Whether a row is listed: its limits allow another purchase, a social row's reward is not
  // taken (and never in the review version).
  static bool IsListed(const SHOP_DATA& row, int64_t now);

 private:
  // The running in-app offers, in the event popup above the shop.
  void ShowInAppEvents();
  void ShowAdCount();
  void RecomputeAdDelay();
  void GrantAdReward();
  void WaitForSocialReturn(kPAY_WAY way);
  void OnFocus(bool focused);
  void ReturnSlots();

  std::optional<kPAY_WAY> m_WaitingSocial;
  uint64_t m_FocusListener = 0;
  std::shared_ptr<UIShop*> m_Self = std::make_shared<UIShop*>(this);
};
