#pragma once
// One bubble of the chat room (pooled). Its kind follows the line: a character's message
// (Other: portrait, name and either a picture or the text on the character's colour), the
// player's message (Me), a centred monologue, the player's typing indicator (Ing, for a line
// the player sends with Send) or the closing marker (Finish).
//
// The slot's node stands at its top edge; its parts hang below. Its height is the spacing
// kSCRIPT_INTERVAL plus its content, never less than its background's height in the template.
//
// Template nodes: "Me/Background", "Me/Text"; "Other/Portrait", "Other/Name",
// "Other/Background", "Other/Text", "Other/Picture" (texture); "Monologue/Text"; "Ing";
// "Finish".
#include <cstdint>
#include <string>

#include "content/Constants.h"
#include "dm/DMStoryData.h"
#include "frame/TxObject.h"
#include "platform/Geometry.h"

namespace ui {
class Label;
class Node;
class Sprite;
class Texture;
}  // namespace ui

class UIDMChatSlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_DM_CHAT_SLOT;
  enum class kTYPE { Me = 0, Other = 1, Monologue = 2, Ing = 3, Finish = 4 };

  static constexpr float kSCRIPT_INTERVAL = 30;
  static constexpr const char* kCHARACTER_IMAGE_NAME = "dm_tap_{0}";
  static constexpr const char* kBUNDLE_ILLUST_PATH = "Textures/DM/";
  // The atlas of the chat portraits.
  static constexpr const char* kPORTRAIT_ATLAS = "Portrait";

  // --- the rules of a bubble
  static kTYPE TypeOf(const DMScriptData& script);
  // The background of a character's message.
  static platform::Color OtherColor(int32_t nameCode);
  // "dm_tap_" and the character code in two digits.
  static std::string PortraitName(int32_t charCode);
  // The bundle path of a picture message.
  static std::string PicturePath(const DMIllustData& illust, bool korean);

  void Initialization() override;
  // Fills the bubble for a line; `text` is the line's text in the current language.
  void UpdateUI(const DMIllustData& illust, const DMScriptData& script, const std::string& text);
  void UpdateFinish();
  kTYPE Type() const { return m_Type; }
  float Height() const { return m_Height; }
  // The shown text (empty for pictures, the indicator and the marker).
  std::string Text() const;

 private:
  struct Bubble {
    ui::Node* root = nullptr;
    ui::Sprite* background = nullptr;
    ui::Label* text = nullptr;
  };
  void Show(kTYPE type);
  // Sizes a bubble's background to its text and answers the content height.
  float FitBubble(Bubble& bubble, float left, float top, bool alignRight);

  bool m_bBound = false;
  Bubble m_Me;
  Bubble m_Other;
  ui::Node* m_RootOfOther = nullptr;
  ui::Sprite* m_SpritePortrait = nullptr;
  ui::Label* m_LabelName = nullptr;
  ui::Texture* m_TexturePicture = nullptr;
  ui::Node* m_RootOfMonologue = nullptr;
  ui::Label* m_LabelMonologue = nullptr;
  ui::Node* m_RootOfIng = nullptr;
  ui::Node* m_RootOfFinish = nullptr;
  float m_MinBackgroundHeight = 0;
  kTYPE m_Type = kTYPE::Me;
  float m_Height = 0;
};
