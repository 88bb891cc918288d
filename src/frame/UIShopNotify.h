#pragma once
// The shop's notification numbers (GameManager::Notify<UIShop>), for the managers below the
// shop that address it through the registry. The shop takes them as its own kNOTIFY.
class UIShop;

struct UIShopNotify {
  enum kNOTIFY {
    ShowItemTab = 0,
    ShowRubyTab = 1,
    ShowOfferwall = 2,
    ShowTapjoy = 3,
    RefreshProduct = 4,
    FacebookLike = 5,
    TwitterFollow = 6,
  };
};
