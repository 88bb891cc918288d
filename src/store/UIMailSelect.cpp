/*
 * Shows the five characters as sprites with one picked and reports a single answer to UIMailPopup.
 * Initialization binds the sprites and buttons, then picks the first character through
 * OnTouchChar, which moves the highlight and keeps m_CharCode in step with it. OnBtnSelect,
 * OnEscapeEvent and DisposeObject all end in Answer, where the first call wins, so the buttons
 * answer before they pop the layer.
 */
#include "store/UIMailSelect.h"

#include <string>

#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/LayerDepth.h"
#include "platform/Settings.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "store/UIMailPopup.h"

using Tirvex::GameManager;

namespace {

// Reads "#RRGGBB" from the settings: "#F2B8CC" is parsed as hex F2B8CC. Length and digits are
// checked first, so stoul cannot throw; an empty text or "#FFF" gives the fallback.
platform::Color SettingColor(const char* key, uint32_t fallback) {
  const std::string text = platform::Settings::Instance().GetString(key);
  if (text.size() == 7 && text[0] == '#' &&
      text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
    return platform::Color::FromRgb(static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16)));
  return platform::Color::FromRgb(fallback);
}

constexpr platform::Color kWHITE{};

}  // namespace

platform::Color UIMailSelect::kCOLOR_ENABLE_BG() {
  return SettingColor("mail.select_background", kDEFAULT_ENABLE_BG);
}
platform::Color UIMailSelect::kCOLOR_DISABLE_FACE() {
  return SettingColor("mail.select_dim_face", kDEFAULT_DISABLE_FACE);
}

void UIMailSelect::Open() {
  auto& gm = GameManager::Instance();
  // Taken before the push, so it is the layer the box was opened over and RaiseAbove has the right
  // reference.
  Tirvex::TxLayer* under = gm.GetTopLayer();
  gm.Push<UIMailSelect>(kPREFAB);
  if (auto* select = gm.GetObject<UIMailSelect>()) Tirvex::RaiseAbove(*select, under);
}

void UIMailSelect::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  for (int i = 0; i < kCHAR_COUNT; ++i) {
    const std::string root = "Frame/Char" + std::to_string(i + 1);
    ui::Node* bg = FindPart(root.c_str());
    ui::Node* face = FindPart((root + "/Face").c_str());
    m_SpriteOfBG[size_t(i)] = bg ? bg->GetComponent<ui::Sprite>() : nullptr;
    m_SpriteOfFace[size_t(i)] = face ? face->GetComponent<ui::Sprite>() : nullptr;
    // A missing sprite is reported but the loop goes on; its entry stays null, which OnTouchChar
    // checks for.
    if (!m_SpriteOfBG[size_t(i)] || !m_SpriteOfFace[size_t(i)])
      ReportBindFailure("sprites '" + root + "' and '" + root + "/Face'");
    const int32_t code = kFIRST_CHAR_CODE + i;
    BindHandler("OnTouchChar" + std::to_string(i + 1), [this, code] { OnTouchChar(code); });
    if (m_SpriteOfFace[size_t(i)]) m_SpriteOfFace[size_t(i)]->color = kCOLOR_DISABLE_FACE();
  }
  BindHandler("OnBtnSelect", [this] { OnBtnSelect(); });
  BindHandler("OnBtnCancel", [this] { OnEscapeEvent(); });
  // The first character starts picked.
  m_CharCode = 0;
  // m_CharCode is 0 here because its default, 101, would make this call return as a repeated
  // touch. The 0 also keeps the opening pick silent.
  OnTouchChar(kFIRST_CHAR_CODE);
}

void UIMailSelect::OnTouchChar(int32_t charCode) {
  if (m_CharCode != 0) Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  if (charCode == m_CharCode) return;
  const int i = charCode - kFIRST_CHAR_CODE;
  if (i < 0 || i >= kCHAR_COUNT) return;
  if (m_SpriteOfSelectedBG) m_SpriteOfSelectedBG->color = kWHITE;
  if (m_SpriteOfSelectedFace) m_SpriteOfSelectedFace->color = kCOLOR_DISABLE_FACE();
  m_SpriteOfSelectedBG = m_SpriteOfBG[size_t(i)];
  m_SpriteOfSelectedFace = m_SpriteOfFace[size_t(i)];
  if (m_SpriteOfSelectedBG) m_SpriteOfSelectedBG->color = kCOLOR_ENABLE_BG();
  if (m_SpriteOfSelectedFace) m_SpriteOfSelectedFace->color = kWHITE;
  m_CharCode = charCode;
}

void UIMailSelect::OnBtnSelect() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  const int i = m_CharCode - kFIRST_CHAR_CODE;
  // The notification values must follow the character order without gaps: code 103 gives i = 2 and
  // sends SelectYS + 2. Answering before the pop makes a later NonSelect from DisposeObject have
  // no effect.
  if (i >= 0 && i < kCHAR_COUNT) Answer(static_cast<int>(UIMailPopup::kNOTIFY::SelectYS) + i);
  GameManager::Instance().Pop<UIMailSelect>();
}

void UIMailSelect::OnEscapeEvent() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  Answer(static_cast<int>(UIMailPopup::kNOTIFY::NonSelect));
  GameManager::Instance().Pop<UIMailSelect>();
}

void UIMailSelect::DisposeObject() {
  Answer(static_cast<int>(UIMailPopup::kNOTIFY::NonSelect));
  TxLayer::DisposeObject();
}

void UIMailSelect::Answer(int notify) {
  if (m_bAnswered) return;
  m_bAnswered = true;
  GameManager::Instance().Notify<UIMailPopup>(notify);
}
