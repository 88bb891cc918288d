/*
 * Fills one chat bubble from a script line and measures it, so that bubbles can be stacked by
 * height. UpdateUI binds the widgets, lets TypeOf choose the kind and Show switch on its part,
 * then sets the text or picture and stores m_Height, which is valid only after UpdateUI or
 * UpdateFinish. Positions count from the slot's top edge at y 0, with negative values below it. A
 * pooled slot is filled repeatedly, so a fill must also undo what the previous one left shown or
 * hidden.
 */
#include "dm/UIDMChatSlot.h"

#include <algorithm>
#include <cstdio>

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "frame/FrameTexts.h"
#include "localization/LocalizationSettings.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"

namespace {

bool IsKorean() {
  return LocalizationSettings::Instance().IsCurrentLanguage(Language::Korean);
}

// Inner margins of a bubble, and the widest a picture message is shown.
constexpr float kPAD_X = 22;
constexpr float kPAD_Y = 14;
constexpr float kPICTURE_WIDTH = 380;
// Where the bubbles stand: the player's on the right, the characters' beside their portrait.
constexpr float kRIGHT_EDGE = 330;
constexpr float kOTHER_LEFT = -250;
// Room kept above a character's message for the name; it also counts towards the content height.
constexpr float kNAME_HEIGHT = 34;

}  // namespace

// The order of the tests matters: a line with a name code is a character's message whatever its
// TYPE, so a Button line becomes the typing indicator only when NAME_CODE is 0.
UIDMChatSlot::kTYPE UIDMChatSlot::TypeOf(const DMScriptData& script) {
  if (script.NAME_CODE != 0) return kTYPE::Other;
  if (script.TYPE == DMScriptData::kTYPE::Center) return kTYPE::Monologue;
  if (script.TYPE == DMScriptData::kTYPE::Button) return kTYPE::Ing;
  return kTYPE::Me;
}

platform::Color UIDMChatSlot::OtherColor(int32_t nameCode) {
  switch (nameCode) {
    case 1:
      return {0.714f, 0.627f, 0.878f, 1};
    case 3:
      return {0.816f, 0.537f, 0.349f, 1};
    case 4:
      return {0.914f, 0.776f, 0.349f, 1};
    case 5:
      return {0.541f, 0.608f, 0.863f, 1};
    default:  // 2 and any other
      return {0.823f, 0.533f, 0.478f, 1};
  }
}

std::string UIDMChatSlot::PortraitName(int32_t charCode) {
  char digits[16];
  // Pads but never cuts: 3 gives "03" and 123 stays "123". Sixteen bytes hold any int32_t with its
  // sign.
  std::snprintf(digits, sizeof digits, "%02d", charCode);
  return Tirvex::FrameTexts::FormatFirst(kCHARACTER_IMAGE_NAME, digits);
}

std::string UIDMChatSlot::PicturePath(const DMIllustData& illust, bool korean) {
  std::string path = kBUNDLE_ILLUST_PATH;
  // Every language but Korean shares the English folder: a localized picture "a" gives
  // "Textures/DM/English/a.png", an unlocalized one "Textures/DM/a.png".
  if (illust.LOCALIZATION) path += korean ? "Korean/" : "English/";
  return path + illust.IMAGE_NAME + ".png";
}

void UIDMChatSlot::Initialization() {
  // Both fill methods call this each time, so the binding has to happen once only; see the height
  // read at the end.
  if (m_bBound) return;
  m_bBound = true;
  auto bubble = [this](const char* root, Bubble& b) {
    b.root = FindPart(root);
    if (!b.root) return;
    ui::Node* bg = b.root->Find("Background");
    ui::Node* text = b.root->Find("Text");
    b.background = bg ? bg->GetComponent<ui::Sprite>() : nullptr;
    b.text = text ? text->GetComponent<ui::Label>() : nullptr;
    if (!b.background) ReportBindFailure(std::string(root) + "/Background (sprite)");
    if (!b.text) ReportBindFailure(std::string(root) + "/Text (label)");
  };
  bubble("Me", m_Me);
  bubble("Other", m_Other);
  m_RootOfOther = m_Other.root;
  // T is deduced from the member passed in, so the member's declared type decides which widget is
  // looked up.
  auto component = [this]<typename T>(const char* path, T*& out) {
    ui::Node* node = FindPart(path);
    out = node ? node->GetComponent<T>() : nullptr;
    if (node && !out) ReportBindFailure(std::string(path) + " (widget)");
  };
  component("Other/Portrait", m_SpritePortrait);
  component("Other/Name", m_LabelName);
  component("Other/Picture", m_TexturePicture);
  component("Monologue/Text", m_LabelMonologue);
  m_RootOfMonologue = FindPart("Monologue");
  m_RootOfIng = FindPart("Ing");
  m_RootOfFinish = FindPart("Finish");
  // Must be read before FitBubble first resizes this background. Read again later, it would return
  // the height of some earlier long message, and short bubbles would stay too tall.
  if (m_Me.background) m_MinBackgroundHeight = m_Me.background->GetNode()->size.y;
}

// Sets every part, not just the wanted one, because a reused slot may still have another kind's
// part active.
void UIDMChatSlot::Show(kTYPE type) {
  m_Type = type;
  GetNode()->SetActive(true);
  if (m_Me.root) m_Me.root->SetActive(type == kTYPE::Me);
  if (m_RootOfOther) m_RootOfOther->SetActive(type == kTYPE::Other);
  if (m_RootOfMonologue) m_RootOfMonologue->SetActive(type == kTYPE::Monologue);
  if (m_RootOfIng) m_RootOfIng->SetActive(type == kTYPE::Ing);
  if (m_RootOfFinish) m_RootOfFinish->SetActive(type == kTYPE::Finish);
}

// Nodes are placed by their centre, hence the halves. With a 100 x 20 text, a minimum height of 60
// and the right edge at 330, the width is 144, the height max(60, 48) = 60, the left side 186 and
// the centre (258, -30). Without its widgets the bubble answers 0, which UpdateUI raises to the
// minimum.
float UIDMChatSlot::FitBubble(Bubble& b, float edge, float top, bool alignRight) {
  if (!b.text || !b.background) return 0;
  const platform::Vec2 text = b.text->ContentSize();
  const float width = text.x + 2 * kPAD_X;
  const float height = std::max(m_MinBackgroundHeight, text.y + 2 * kPAD_Y);
  const float left = alignRight ? edge - width : edge;
  ui::Node* bg = b.background->GetNode();
  bg->size = {width, height};
  bg->position = {left + width / 2, top - height / 2};
  ui::Node* label = b.text->GetNode();
  // The label's node is as wide as its wrapping width; its text starts at its left edge.
  label->position = {left + kPAD_X + b.text->Width() / 2, top - height / 2};
  return height;
}

void UIDMChatSlot::UpdateUI(const DMIllustData& illust, const DMScriptData& script,
                            const std::string& text) {
  Initialization();
  Show(TypeOf(script));
  float content = 0;
  switch (m_Type) {
    case kTYPE::Me:
      m_Me.text->SetText(text);
      content = FitBubble(m_Me, kRIGHT_EDGE, 0, true);
      break;
    case kTYPE::Other: {
      m_SpritePortrait->Set(kPORTRAIT_ATLAS, PortraitName(script.NAME_CODE));
      m_LabelName->SetText(Tirvex::FrameTexts::Get(script.NAME_CODE, true));
      const bool picture = !illust.IMAGE_NAME.empty();
      // Switched in both directions, since the slot's previous message may have been of the other
      // sort.
      m_Other.background->GetNode()->SetActive(!picture);
      m_Other.text->GetNode()->SetActive(!picture);
      m_TexturePicture->GetNode()->SetActive(picture);
      if (picture) {
        auto image = Tirvex::ResourceManager::Instance()
                         .LoadBundleResource<Tirvex::ResourceManager::ImagePtr>(
                             kBUNDLE_NAME::Textures, PicturePath(illust, IsKorean()));
        m_TexturePicture->SetImage(image);
        platform::Vec2 size = m_TexturePicture->ContentSize();
        // An image without a usable size gets a 380 x 285 box, which also keeps the division below
        // from dividing by zero.
        if (size.x <= 0 || size.y <= 0) size = {kPICTURE_WIDTH, kPICTURE_WIDTH * 0.75f};
        // Pictures are only shrunk, keeping their proportions: 760 x 400 becomes 380 x 200, while
        // one 200 wide keeps its size.
        const float scale = std::min(1.f, kPICTURE_WIDTH / size.x);
        ui::Node* node = m_TexturePicture->GetNode();
        node->size = {size.x * scale, size.y * scale};
        node->position = {kOTHER_LEFT + node->size.x / 2, -kNAME_HEIGHT - node->size.y / 2};
        content = kNAME_HEIGHT + node->size.y;
      } else {
        m_Other.text->SetText(text);
        m_Other.background->color = OtherColor(script.NAME_CODE);
        content = kNAME_HEIGHT + FitBubble(m_Other, kOTHER_LEFT, -kNAME_HEIGHT, false);
      }
      // The portrait can be taller than a short message; the slot must cover it or the next bubble
      // would overlap it.
      content = std::max(content, m_SpritePortrait->GetNode()->size.y);
      break;
    }
    case kTYPE::Monologue:
      m_LabelMonologue->SetText(text);
      content = m_LabelMonologue->ContentSize().y;
      // Half the text height down, so that the text's top meets the slot's top edge.
      m_LabelMonologue->GetNode()->position = {0, -content / 2};
      break;
    case kTYPE::Ing:
    case kTYPE::Finish:
      content = m_MinBackgroundHeight;
      break;
  }
  // The spacing is added after the minimum is applied, so short lines keep their gap too: content
  // 48 with a minimum of 60 gives 90.
  m_Height = kSCRIPT_INTERVAL + std::max(content, m_MinBackgroundHeight);
}

void UIDMChatSlot::UpdateFinish() {
  Initialization();
  Show(kTYPE::Finish);
  // The same height UpdateUI gives a kind without measured content.
  m_Height = kSCRIPT_INTERVAL + m_MinBackgroundHeight;
}

std::string UIDMChatSlot::Text() const {
  switch (m_Type) {
    case kTYPE::Me:
      return m_Me.text ? m_Me.text->Text() : std::string();
    case kTYPE::Other:
      // A picture message leaves the label's earlier text in place and only hides its node, so the
      // active flag tells whether that text belongs to this message.
      return m_Other.text && m_Other.text->GetNode()->ActiveSelf() ? m_Other.text->Text()
                                                                   : std::string();
    case kTYPE::Monologue:
      return m_LabelMonologue ? m_LabelMonologue->Text() : std::string();
    default:
      return {};
  }
}
