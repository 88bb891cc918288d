#pragma once
// One card: its title, large picture, level, experience with its bar, the materials of its
// level (pooled UICardMaterialSlot) with the level-up button, and its stories (pooled
// UICardStorySlot) by their place in the card's chain. A tap on the button spends one unit of
// each held material for one experience point each, never past a level boundary. The picture
// opens the full picture (not for N cards).
//
// Template nodes: "Close" (OnBtnClose), "Top/Title" (label), "Picture" (texture, OnTouchPicture),
// "Level" (label), "Max" (the cap badge, sprite), "Exp" with "Exp/Value" (label) and
// "Exp/Bar" (filled sprite), "Materials" (where the material slots go), "ExpUp" (sprite,
// OnTouchExpUp), "Scroll" (vertical scroll view of the stories).
#include <cstdint>
#include <vector>

#include "content/Constants.h"
#include "content/records/CommonData.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Node;
class ScrollView;
class Sprite;
class Texture;
}  // namespace ui

class UICardMaterialSlot;
class UICardStorySlot;

class UICardInfo : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_CARD_INFO;
  static constexpr const char* kCARD_IMAGE_PATH = "Textures/Card/{0}_l.png";
  static constexpr const char* kCARD_FULL_IMAGE_PATH = "Textures/Card/{0}.png";
  static constexpr int kTEXT_NO_MATERIAL = 1101002;
  static constexpr int kTEXT_LEVEL_UP = 1101001;
  static constexpr int kTEXT_AT_CAP = 1101000;
  static constexpr float kMATERIAL_SPACE = 210;
  static constexpr float kSTORY_SPACE = 92;

  // --- rules
  // One tap: for each material in shown order that the player holds (held[i] > 0), one unit
  // is spent and one experience point gained; experience that reaches need (> 0) leaves the
  // level with 0. Nothing is spent without a need or without a held material.
  struct Step {
    std::vector<Tirvex::ITEM_DATA> spent;
    int32_t level = 0;
    int32_t exp = 0;
  };
  static Step LevelUpStep(int32_t level, int32_t exp, int32_t need,
                          const std::vector<int32_t>& materials, const std::vector<int32_t>& held);
  // Where the story list scrolls for a card at `order` of `count` stories.
  static float ScrollPosition(int32_t order, int32_t count);

  static void Open(int32_t cardCode);

  void Initialization() override;
  void DisposeObject() override;
  void OnEscapeEvent() override;
  void Show() override;
  void OnBtnClose() { OnEscapeEvent(); }

  void UpdateUI(int32_t cardCode);
  void OnTouchExpUp();
  void OnTouchPicture();

  int32_t CardCode() const { return m_CardCode; }
  const std::vector<UICardStorySlot*>& StorySlots() const { return m_ListOfStory; }
  const std::vector<UICardMaterialSlot*>& MaterialSlots() const { return m_ListOfMaterial; }
  bool CanLevelUp() const;
  bool IsAtCap() const;

 private:
  void RefreshState();
  void RefreshStories();

  ui::Label* m_LabelTitle = nullptr;
  ui::Texture* m_TexturePicture = nullptr;
  ui::Label* m_LabelLevel = nullptr;
  ui::Sprite* m_SpriteMax = nullptr;
  ui::Node* m_RootOfExp = nullptr;
  ui::Label* m_LabelExp = nullptr;
  ui::Sprite* m_SpriteExpBar = nullptr;
  ui::Node* m_RootOfMaterials = nullptr;
  ui::Sprite* m_SpriteExpUp = nullptr;
  ui::ScrollView* m_ScrollView = nullptr;
  std::vector<UICardMaterialSlot*> m_ListOfMaterial;
  std::vector<UICardStorySlot*> m_ListOfStory;
  int32_t m_CardCode = 0;
};
