/*
 * Turns keyboard and wheel state into reader commands and passes the auto and log commands on to
 * the story's option buttons. ReadReaderInput reports nothing unless a host exists and the talk
 * box is uncovered.
 */
#include "story/ReaderKeys.h"

#include "frame/Engine.h"
#include "frame/GameManager.h"
#include "platform/Host.h"
#include "platform/ui/Node.h"
#include "story/UIStoryOption.h"
#include "story/UITalkBox.h"

namespace story {

bool IsReadingOnTop() {
  // The log, popups, choices and the critical situation all open above the talk box.
  auto& gm = Tirvex::GameManager::Instance();
  Tirvex::TxLayer* top = gm.GetTopLayer();
  const UITalkBox* talk = gm.GetObject<UITalkBox>();
  // Equal depth still counts as reading, and so does having no layer or no talk box at all.
  return !top || !talk || top->Depth <= talk->Depth;
}

ReaderInput ReadReaderInput() {
  ReaderInput in;
  if (!Tirvex::HasHost() || !IsReadingOnTop()) return in;
  const platform::Input& input = Tirvex::Host().GetInput();
  using platform::Key;
  in.advance =
      input.GetKeyDown(Key::Space) || input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Right);
  // Skipping reads the held state; the other keys react only on the frame they go down.
  in.skipHeld = input.GetKey(Key::Control);
  in.toggleAuto = input.GetKeyDown(Key::A);
  in.openLog = input.Wheel() > 0 || input.GetKeyDown(Key::PageUp);
  return in;
}

namespace {
// Null when the options are absent or inactive, which makes both key actions below do nothing.
UIStoryOption* ShownOptions() {
  auto* options = Tirvex::GameManager::Instance().GetObject<UIStoryOption>();
  return options && options->IsActive() ? options : nullptr;
}
}  // namespace

void ToggleAutoByKey() {
  if (UIStoryOption* options = ShownOptions();
      options && options->m_RootOfAuto && options->m_RootOfAuto->ActiveInHierarchy())
    options->OnTouchAuto();
}

void OpenLogByKey() {
  if (UIStoryOption* options = ShownOptions();
      options && options->m_RootOfLog && options->m_RootOfLog->ActiveInHierarchy())
    options->OnTouchLog();
}

}  // namespace story
