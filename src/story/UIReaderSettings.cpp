/*
 * Shows the reading settings as rows of buttons and applies each press at once. The screen keeps
 * no copy of the settings: each touch handler writes to the owner (the reader settings, the host
 * or self-voicing) and then calls UpdateUI, which reads all the values back and recolours the
 * buttons. What is lit is therefore what the owner reports, even when a request had no effect.
 */
#include "story/UIReaderSettings.h"

#include "content/Enums.h"
#include "frame/Engine.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/SelfVoicing.h"
#include "platform/Host.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Template.h"
#include "story/ReaderSettings.h"

namespace {

void Play(kSOUND_EFFECT effect) {
  Tirvex::FrameSounds::Play(static_cast<int>(effect));
}

// The chosen button of a row shows the accent, the others grey.
void ShowChosen(ui::Node* button, bool chosen) {
  // A button missing from the template is skipped, so UpdateUI can pass its nodes without checking
  // them.
  if (!button) return;
  if (auto* sprite = button->GetComponent<ui::Sprite>())
    sprite->SetSpriteName(chosen ? "button_accent" : "button_grey");
}

}  // namespace

void UIReaderSettings::RegisterTemplateClasses() {
  ui::Factory::Bind<UIReaderSettings>("UIReaderSettings");
}

void UIReaderSettings::Open() {
  auto& gm = Tirvex::GameManager::Instance();
  // A screen already registered is shown again and refreshed, since the settings may have changed
  // in the meantime. A new one needs no call here, as Initialization does its own first refresh.
  if (gm.HasKey<UIReaderSettings>()) {
    gm.Show<UIReaderSettings>();
    if (auto* screen = gm.GetObject<UIReaderSettings>()) screen->UpdateUI();
    return;
  }
  gm.Push<UIReaderSettings>(kPREFAB);
}

void UIReaderSettings::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  ui::Node* node = GetNode();
  // The order is a contract: the index is cast to and from story::kTEXT_SIZE in OnTouchTextSize
  // and UpdateUI, so it must match the values of that enum.
  const char* sizes[] = {"Frame/TextSize/Small", "Frame/TextSize/Normal", "Frame/TextSize/Large"};
  for (int i = 0; i < 3; ++i) {
    m_RootOfSizes[i] = node->Find(sizes[i]);
    if (!m_RootOfSizes[i]) ReportBindFailure(sizes[i]);
  }
  m_RootOfFullscreenOn = node->Find("Frame/Fullscreen/On");
  m_RootOfFullscreenOff = node->Find("Frame/Fullscreen/Off");
  if (!m_RootOfFullscreenOn || !m_RootOfFullscreenOff)
    ReportBindFailure("Frame/Fullscreen/On, Frame/Fullscreen/Off");
  m_RootOfReadAloudOn = node->Find("Frame/ReadAloud/On");
  m_RootOfReadAloudOff = node->Find("Frame/ReadAloud/Off");
  if (!m_RootOfReadAloudOn || !m_RootOfReadAloudOff)
    ReportBindFailure("Frame/ReadAloud/On, Frame/ReadAloud/Off");
  BindHandler("OnTouchSmall", [this] { OnTouchTextSize(0); });
  BindHandler("OnTouchNormal", [this] { OnTouchTextSize(1); });
  BindHandler("OnTouchLarge", [this] { OnTouchTextSize(2); });
  BindHandler("OnTouchFullscreenOn", [this] { OnTouchFullscreen(true); });
  BindHandler("OnTouchFullscreenOff", [this] { OnTouchFullscreen(false); });
  BindHandler("OnTouchReadAloudOn", [this] { OnTouchReadAloud(true); });
  BindHandler("OnTouchReadAloudOff", [this] { OnTouchReadAloud(false); });
  // The close button takes the same path as the back key, so both play the same sound and pop the
  // screen.
  BindHandler("OnTouchClose", [this] { OnEscapeEvent(); });
  if (!BindFailed()) UpdateUI();
}

void UIReaderSettings::UpdateUI() {
  const int size = static_cast<int>(story::ReaderTextSize());
  for (int i = 0; i < 3; ++i) ShowChosen(m_RootOfSizes[i], i == size);
  // HasHost is tested first because Host is only asked when there is one; without a host the Off
  // button is lit.
  const bool fullscreen = Tirvex::HasHost() && Tirvex::Host().IsFullscreen();
  ShowChosen(m_RootOfFullscreenOn, fullscreen);
  ShowChosen(m_RootOfFullscreenOff, !fullscreen);
  const bool voicing = Tirvex::SelfVoicing::IsOn();
  ShowChosen(m_RootOfReadAloudOn, voicing);
  ShowChosen(m_RootOfReadAloudOff, !voicing);
  // A host without a window (headless) has nothing to switch.
  const bool windowed = Tirvex::HasHost() && !Tirvex::Host().IsHeadless();
  // The parent of the On button is the "Frame/Fullscreen" node, so this hides or shows the whole
  // row, with both buttons and anything else under it.
  if (m_RootOfFullscreenOn && m_RootOfFullscreenOn->Parent())
    m_RootOfFullscreenOn->Parent()->SetActive(windowed);
}

void UIReaderSettings::OnTouchTextSize(int size) {
  Play(kSOUND_EFFECT::Touch_01);
  // The cast is unchecked, so size must be 0, 1 or 2, as the bound handlers pass.
  story::SetReaderTextSize(static_cast<story::kTEXT_SIZE>(size));
  UpdateUI();
}

void UIReaderSettings::OnTouchFullscreen(bool on) {
  Play(kSOUND_EFFECT::Touch_01);
  if (Tirvex::HasHost()) Tirvex::Host().SetFullscreen(on);
  UpdateUI();
}

void UIReaderSettings::OnTouchReadAloud(bool on) {
  Play(kSOUND_EFFECT::Touch_01);
  // Pressing the button that is already lit only plays the sound and refreshes; SetOn is called
  // for a real change alone.
  if (on != Tirvex::SelfVoicing::IsOn()) Tirvex::SelfVoicing::SetOn(on);
  UpdateUI();
}

void UIReaderSettings::OnEscapeEvent() {
  Play(kSOUND_EFFECT::Touch_02);
  Tirvex::GameManager::Instance().Pop<UIReaderSettings>();
}
