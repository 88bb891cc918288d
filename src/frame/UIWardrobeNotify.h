#pragma once
// The wardrobe's notification numbers (GameManager::Notify<UIWardrobe>), for the purchase
// handling below the lobby. The wardrobe takes them as its own kNOTIFY.
class UIWardrobe;

struct UIWardrobeNotify {
  enum kNOTIFY {
    UpdateSlot = 0,
    Refresh = 1,
  };
};
