#include "story/UITalkLogSlot.h"

#include <algorithm>

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "story/ReaderSettings.h"
#include "story/UICharacter.h"
#include "story/UITalkLog.h"

namespace {
// The atlas of the speakers' small portraits.
constexpr const char* kICON_ATLAS = "Portrait";
}  // namespace

void UITalkLogSlot::Initialization() {
  if (m_bBound) return;
  m_bBound = true;
  ui::Node* icon = GetNode()->Find("Icon");
  ui::Node* name = GetNode()->Find("Icon/Name");
  ui::Node* text = GetNode()->Find("Text");
  m_RootOfTouch = GetNode()->Find("Touch");
  m_SpriteIcon = icon ? icon->GetComponent<ui::Sprite>() : nullptr;
  m_LabelName = name ? name->GetComponent<ui::Label>() : nullptr;
  m_LabelText = text ? text->GetComponent<ui::Label>() : nullptr;
  if (!m_SpriteIcon) ReportBindFailure("Icon (sprite)");
  if (!m_LabelName) ReportBindFailure("Icon/Name (label)");
  if (!m_LabelText) ReportBindFailure("Text (label)");
  if (m_LabelText) m_fTextFontSize = m_LabelText->FontSize();
  if (!m_RootOfTouch) ReportBindFailure("Touch");
}

void UITalkLogSlot::UpdateUI(const Tirvex::TALK_LOG_DATA& data) {
  Initialization();
  m_nNameCode = data.NAME_CODE;
  GetNode()->SetActive(true);
  bool hasSpeaker = data.NAME_CODE != 0;
  if (m_SpriteIcon) {
    m_SpriteIcon->GetNode()->SetActive(hasSpeaker);
    if (hasSpeaker) {
      Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas, kICON_ATLAS);
      m_SpriteIcon->Set(kICON_ATLAS, "Cha_" + std::to_string(data.NAME_CODE));
    }
  }
  if (m_LabelName && hasSpeaker) {
    m_LabelName->SetText(data.NAME_CODE == kCODE_PLAYER
                             ? DataManager::Instance().UserData().NICK
                             : TextManager::Instance().GetBundleText(data.NAME_CODE));
  }
  if (m_LabelText) {
    m_LabelText->SetFontSize(m_fTextFontSize * story::ReaderTextScale());
    m_LabelText->SetText(data.TALK);
    m_LabelText->color = hasSpeaker ? kDEFAULT_COLOR : kMONOLOGUE_COLOR;
    bool right = !hasSpeaker || data.NAME_CODE == kCODE_STUDENT || data.NAME_CODE == kCODE_PLAYER;
    m_LabelText->SetAlignment(right ? ui::Label::Align::Right : ui::Label::Align::Left);
  }
  UpdateLayout();
}

float UITalkLogSlot::ContentHeight() const {
  float text = m_LabelText ? m_LabelText->ContentSize().y : 0;
  // A speaker's row is at least as tall as the portrait with the name under it.
  float speaker = 0;
  if (m_nNameCode != 0 && m_SpriteIcon && m_SpriteIcon->GetNode()->ActiveSelf()) {
    // From the portrait's top to the name's top: a portrait 80 high gives 40 + 40 = 80, and a name
    // 20 high makes it 100. The left position serves both sides, so the two name heights must stay
    // equal.
    speaker = m_SpriteIcon->GetNode()->size.y / 2 - m_vLeftNamePos.y;
    if (m_LabelName) speaker += m_LabelName->ContentSize().y;
  }
  return std::max(text, speaker);
}

float UITalkLogSlot::Height() const {
  return ContentHeight() + kINTERVAL_HEIGHT;
}

void UITalkLogSlot::UpdateLayout() {
  if (!m_LabelText) return;
  bool hasSpeaker = m_nNameCode != 0;
  bool right = !hasSpeaker || m_nNameCode == kCODE_STUDENT || m_nNameCode == kCODE_PLAYER;
  // Labels are placed by a corner: bottom-left on the left side, bottom-right on the right.
  auto place = [right](ui::Node* node, platform::Vec2 corner, platform::Vec2 size) {
    node->position = {corner.x + (right ? -size.x : size.x) / 2, corner.y + size.y / 2};
  };
  // A wrapping label keeps its width; its height follows the text.
  platform::Vec2 textSize = m_LabelText->ContentSize();
  if (m_LabelText->Width() > 0) textSize.x = m_LabelText->Width();
  platform::Vec2 textPos = !hasSpeaker ? m_vRightMonologueTextPos
                           : right     ? m_vRightTextPos
                                       : m_vLeftTextPos;
  place(m_LabelText->GetNode(), textPos, textSize);
  // The portrait stands on the text's base line with its name under it, centred, the name's
  // top at the name position's height below the portrait's centre.
  platform::Vec2 name = right ? m_vRightNamePos : m_vLeftNamePos;
  const float nameHeight = m_LabelName ? m_LabelName->ContentSize().y : 0;
  if (m_SpriteIcon) {
    platform::Vec2 face = right ? m_vRightFacePos : m_vLeftFacePos;
    m_SpriteIcon->GetNode()->position = {face.x, face.y + textPos.y - name.y + nameHeight};
  }
  if (m_LabelName) {
    // Centred under the portrait, but never past the side edge the portrait stands by.
    ui::Node* label = m_LabelName->GetNode();
    const float faceX = m_SpriteIcon ? m_SpriteIcon->GetNode()->position.x : 0;
    const float limit = kHALF_SCREEN_WIDTH - kEDGE_MARGIN - label->size.x / 2;
    const float x = std::clamp(faceX, -limit, limit) - faceX;
    label->position = {x, name.y - nameHeight / 2};
  }
  if (m_RootOfTouch) {
    float h = Height();
    m_RootOfTouch->size = {720, h};
    m_RootOfTouch->position = {0, textPos.y - kINTERVAL_HEIGHT / 2 + h / 2};
  }
}
