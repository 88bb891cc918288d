/*
 * Speaks interface text through the speech service while a stored preference is on. Update runs
 * each frame, handles the toggle key first, then compares the focused button's node with the one
 * remembered from earlier frames and passes a new button's joined label texts to Say, which checks
 * the preference and strips markup.
 */
#include "frame/SelfVoicing.h"

#include <vector>

#include "frame/Engine.h"
#include "frame/FrameTexts.h"
#include "frame/PreferenceManager.h"
#include "platform/Host.h"
#include "platform/Speech.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/TextMarkup.h"

namespace Tirvex {

namespace {

constexpr const char* kKEY = "SelfVoicing";

// What the focus ring was on when last said, so moving to it again is said again.
const ui::Node* g_LastSaid = nullptr;

// The visible texts of a button, in tree order.
std::string ButtonText(ui::Button& button) {
  std::vector<ui::Label*> labels;
  button.GetNode()->GetComponentsInChildren(labels);
  std::string out;
  for (ui::Label* label : labels) {
    // Skipping empty labels avoids stray separators: "Buy", "" and "5" give "Buy, 5".
    if (label->Text().empty()) continue;
    if (!out.empty()) out += ", ";
    out += label->Text();
  }
  return out;
}

}  // namespace

bool SelfVoicing::IsOn() {
  // A key never saved loads as 0, so reading starts off.
  return PreferenceManager::Instance().LoadInt(kKEY) == 1;
}

void SelfVoicing::SetOn(bool on) {
  PreferenceManager::Instance().SaveInt(kKEY, on ? 1 : 0);
  // The preference is saved first because Say reads it; the off message must therefore bypass Say,
  // which is already silent.
  if (on) {
    Say(FrameTexts::Get(kTEXT_ON, true));
  } else {
    platform::SpeechService().Stop();
    platform::SpeechService().Say(FrameTexts::Get(kTEXT_OFF, true));
  }
}

void SelfVoicing::Say(const std::string& textWithMarkup) {
  if (!IsOn()) return;
  const std::string text = ui::StripMarkup(textWithMarkup);
  if (!text.empty()) platform::SpeechService().Say(text);
}

void SelfVoicing::Update() {
  if (!HasHost()) return;
  platform::Host& host = Host();
  ui::Scene& scene = host.Scene();
  if (!scene.FocusedTextField() && host.GetInput().GetKeyDown(platform::Key::V)) Toggle();
  ui::Button* focused = scene.Focus().Focused();
  const ui::Node* node = focused ? focused->GetNode() : nullptr;
  if (node == g_LastSaid) return;
  // Remembered even while reading is off or nothing is focused, so leaving a button and returning
  // later says it again.
  g_LastSaid = node;
  if (focused) Say(ButtonText(*focused));
}

}  // namespace Tirvex
