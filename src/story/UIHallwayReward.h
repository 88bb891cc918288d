#pragma once
// The reward popup: one item (its icon, its name with the quantity, and its description when
// the item table has one), or a list of items shown one after another. With the advertisement
// flag an extra button offers a rewarded advertisement for a bonus (the story's episode
// reward).
//
// Template nodes: "Frame/Icon" (sprite), "Frame/Name", "Frame/Description" (labels),
// "Frame/Confirm" (button, OnBtnConfirm, sprite), "Frame/Ad" (button, OnBtnAd).
#include <functional>
#include <vector>

#include "content/Constants.h"
#include "content/records/CommonData.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Node;
class Sprite;
}  // namespace ui

class UIHallwayReward : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_HALL_WAY_REWARD;
  static constexpr int kTEXT_AD_NOT_LOADED = 600188;
  static constexpr float kICON_SIZE = 130;

  ui::Sprite* m_SpriteIcon = nullptr;
  ui::Label* m_LabelName = nullptr;
  ui::Label* m_LabelDescription = nullptr;
  ui::Node* m_RootOfConfirm = nullptr;
  ui::Sprite* m_SpriteConfirm = nullptr;
  ui::Node* m_RootOfAd = nullptr;

  std::vector<Tirvex::ITEM_DATA> m_ListItem;
  size_t m_nIndex = 0;
  bool m_bAdvertisement = false;
  bool m_bPendingAd = false;
  std::function<void()> m_OnClose;

  static void RegisterTemplateClasses();
  // Opens the popup over everything.
  static UIHallwayReward* Open();

  void Initialization() override;
  // `onClose` (may be empty) runs once when the popup closes, whichever way.
  void UpdateUI(const Tirvex::ITEM_DATA& item, bool isAdvertisement = false,
                std::function<void()> onClose = {});
  void UpdateUI(int itemCode, int quantity, bool isAdvertisement = false,
                std::function<void()> onClose = {});
  void UpdateUI(const std::vector<Tirvex::ITEM_DATA>& list, std::function<void()> onClose = {});
  void OnBtnConfirm();
  void OnBtnAd();
  void OnEscapeEvent() override;

 private:
  void ShowItem(const Tirvex::ITEM_DATA& item);
  void Close();
};
