/*
 * Drives the story's auto-play and log buttons. The auto mode itself lives in StoryManager; this
 * layer only reads it, advances it on a press and redraws. NextAuto is the single rule for what
 * follows the current mode, used both for the caption and for the press, so the button does what
 * it says. Show, Notify and the touch handlers all end in or pass through UpdateUI to keep the
 * picture in step with the story.
 */
#include "story/UIStoryOption.h"

#include <memory>

#include "content/Enums.h"
#include "frame/FrameSounds.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Template.h"
#include "server/DataManager.h"
#include "services/AppLovinManager.h"
#include "story/StoryManager.h"
#include "story/UITalkLog.h"

using Tirvex::GameManager;

namespace {
constexpr const char* kICON_ATLAS = "Controls";
void Touch() { Tirvex::FrameSounds::Play(static_cast<int>(kSOUND_EFFECT::Touch_01)); }
}  // namespace

void UIStoryOption::RegisterTemplateClasses() {
  ui::Factory::Bind<UIStoryOption>("UIStoryOption");
}

void UIStoryOption::Register() {
  // The class is bound before the push, so that its name is known when the template is built.
  RegisterTemplateClasses();
  GameManager::Instance().Push<UIStoryOption>(kPREFAB);
}

int UIStoryOption::NextAuto(int current, int roundOfEpisode) {
  using kAUTO = StoryManager::kAUTO;
  // With no completed round counted, the button is a plain switch: None goes to Fast, and any
  // other mode, Fast2X included, goes to None.
  if (roundOfEpisode <= 0)
    return static_cast<int>(current == static_cast<int>(kAUTO::None) ? kAUTO::Fast : kAUTO::None);
  // From round 1 on, the press cycles through all three modes; the remainder wraps 2 back to 0.
  // This relies on kAUTO numbering its modes from 0 to 2.
  return (current + 1) % 3;
}

const char* UIStoryOption::IconOf(int autoMode) {
  switch (static_cast<StoryManager::kAUTO>(autoMode)) {
    case StoryManager::kAUTO::Fast: return "bt_auto1";
    case StoryManager::kAUTO::Fast2X: return "bt_auto2";
    default: return "bt_auto3";
  }
}

// Takes the mode a press would lead to, not the current one: the caption names the action, while
// IconOf shows the present state.
int UIStoryOption::ActionTextOf(int nextMode) {
  switch (static_cast<StoryManager::kAUTO>(nextMode)) {
    case StoryManager::kAUTO::Fast:
      return kTEXT_AUTO_START;
    case StoryManager::kAUTO::Fast2X:
      return kTEXT_AUTO_FASTER;
    default:
      return kTEXT_AUTO_STOP;
  }
}

void UIStoryOption::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = false;
  TopCheckable = false;
  ui::Node* node = GetNode();
  m_RootOfAuto = node->Find("Auto");
  m_RootOfLog = node->Find("Log");
  if (ui::Node* icon = node->Find("Auto/Icon")) m_SpriteAuto = icon->GetComponent<ui::Sprite>();
  if (ui::Node* caption = node->Find("Auto/Caption"))
    m_LabelAutoAction = caption->GetComponent<ui::Label>();
  if (!m_RootOfAuto || !m_RootOfLog || !m_SpriteAuto || !m_LabelAutoAction)
    ReportBindFailure("Auto, Auto/Icon, Auto/Caption (label), Log");
  BindHandler("OnTouchAuto", [this] { OnTouchAuto(); });
  BindHandler("OnTouchLog", [this] { OnTouchLog(); });
  if (!BindFailed()) UpdateUI();
}

void UIStoryOption::Show() {
  // Refreshed before it appears, because the episode type or the auto mode may have changed while
  // the layer was hidden.
  UpdateUI();
  TxLayer::Show();
}

void UIStoryOption::Notify(int value) {
  if (value == static_cast<int>(kNOTIFY::UpdateAutoStatus)) UpdateUI();
}

void UIStoryOption::UpdateUI() {
  if (!m_SpriteAuto) return;
  auto& story = StoryManager::Instance();
  const bool prologue = story.GetCurrentType() == Tirvex::kEPISODE_TYPE::Prologue;
  // The prologue offers neither button; they return on the first refresh in another episode type.
  m_RootOfAuto->SetActive(!prologue);
  m_RootOfLog->SetActive(!prologue);
  const int mode = static_cast<int>(story.Auto());
  m_SpriteAuto->Set(kICON_ATLAS, IconOf(mode));
  // Uses the same inputs as OnTouchAuto. In mode None the icon is bt_auto3 and the caption is the
  // start text, since Fast comes next in either case.
  const int next = NextAuto(mode, DataManager::Instance().ROUND_OF_EPISODE());
  m_LabelAutoAction->SetText(Tirvex::FrameTexts::Get(ActionTextOf(next), true));
}

void UIStoryOption::OnTouchAuto() {
  Touch();
  auto& story = StoryManager::Instance();
  const int next =
      NextAuto(static_cast<int>(story.Auto()), DataManager::Instance().ROUND_OF_EPISODE());
  story.Auto(static_cast<StoryManager::kAUTO>(next));
  UpdateUI();
}

void UIStoryOption::OnTouchLog() {
  Touch();
  // Auto-play is switched off before the log opens, and closing the log does not switch it back
  // on; the player has to press the button again.
  StoryManager::Instance().Auto(StoryManager::kAUTO::None);
  UpdateUI();
  auto& ads = AppLovinManager::Instance();
  ads.HideBanner();
  // The banner comes back when the log closes (never for a player without advertisements).
  GameManager::Instance().Push<UITalkLog>(UITalkLog::kPREFAB, [] {
    // Asked when the log closes rather than when it opens, so a change made in between counts.
    if (!DataManager::Instance().IsRemoveAd()) AppLovinManager::Instance().ShowBanner();
  });
}
