/*
 * Shows the title card and holds the story back until it is gone. Initialization picks the part
 * for the current story type, turns giving up off and starts the clip; the clip's end event starts
 * a countdown that Update runs down before popping the layer. DisposeObject then turns giving up
 * on again and lets the episode begin. m_RemainTime and m_bClosing carry the state between these
 * steps.
 */
#include "story/UIEntryEffect.h"

#include "content/Enums.h"
#include "frame/GameManager.h"
#include "localization/TextManager.h"
#include "platform/Host.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "story/SoundManager.h"
#include "story/StoryManager.h"
#include "story/UIBackground.h"

using Tirvex::kEPISODE_TYPE;

namespace {
// Accepts a null root, so a part that was not found gives a null label rather than a crash.
ui::Label* LabelAt(ui::Node* root, const char* path) {
  ui::Node* node = root ? root->Find(path) : nullptr;
  return node ? node->GetComponent<ui::Label>() : nullptr;
}
}  // namespace

void UIEntryEffect::Initialization() {
  TxLayer::Initialization();
  TopCheckable = false;
  EscapeEvent = false;
  // Pairs each template path with the address of the member it fills, so a new part needs a row
  // here as well as its case and its entry in the list in ShowPart.
  struct Part {
    const char* path;
    ui::Node** field;
  } parts[] = {{"Card/Prologue", &m_RootOfPrologue}, {"Card/Episode", &m_RootOfEpisode},
               {"Card/Critical", &m_RootOfCritical}, {"Card/Patrol", &m_RootOfPatrol},
               {"Card/NightWatch", &m_RootOfNightWatch}, {"Card/Ending", &m_RootOfEnding},
               {"Card/Memory", &m_RootOfMemory},     {"Card/DLC", &m_RootOfDLC},
               {"Card/Card", &m_RootOfCard}};
  for (auto& part : parts) {
    *part.field = GetNode()->Find(part.path);
    if (!*part.field) ReportBindFailure(part.path);
  }
  m_LabelEpisodeNo = LabelAt(m_RootOfEpisode, "Number");
  m_LabelDLCTitle = LabelAt(m_RootOfDLC, "Title");
  m_LabelCardTitle = LabelAt(m_RootOfCard, "Title");
  if (!m_LabelEpisodeNo) ReportBindFailure("Card/Episode/Number (label)");
  if (!m_LabelDLCTitle) ReportBindFailure("Card/DLC/Title (label)");
  if (!m_LabelCardTitle) ReportBindFailure("Card/Card/Title (label)");
  BindHandler("END_ANIMATION", [this] { EndAnimation(); });

  Tirvex::GameManager::Instance().Notify<UIBackground>(UIBackground::kNOTIFY::DisableGiveUp);
  ShowPart();
  Tirvex::SoundManager::Instance().PlayEffect(kBUNDLE_NAME::Sound,
                                              std::string(Tirvex::EnumToName(kSOUND_EFFECT::EnterEpisode)));
  if (ui::Node* card = GetNode()->Find("Card"))
    if (auto* animator = card->GetComponent<ui::Animator>()) animator->Play("Enter");
}

// Without a StoryManager the type counts as None, which leaves `shown` null and hides every part.
// Both ending types share one part, as do the two memories and the gift.
void UIEntryEffect::ShowPart() {
  kEPISODE_TYPE type =
      StoryManager::Exists() ? StoryManager::Instance().GetCurrentType() : kEPISODE_TYPE::None;
  ui::Node* shown = nullptr;
  switch (type) {
    case kEPISODE_TYPE::None:
      break;
    case kEPISODE_TYPE::Prologue:
      shown = m_RootOfPrologue;
      break;
    case kEPISODE_TYPE::Episode:
      shown = m_RootOfEpisode;
      break;
    case kEPISODE_TYPE::Critical:
      shown = m_RootOfCritical;
      break;
    case kEPISODE_TYPE::Patrol:
      shown = m_RootOfPatrol;
      break;
    case kEPISODE_TYPE::NightWatch:
      shown = m_RootOfNightWatch;
      break;
    case kEPISODE_TYPE::Ending:
    case kEPISODE_TYPE::TrueEnding:
      shown = m_RootOfEnding;
      break;
    case kEPISODE_TYPE::DLC:
      shown = m_RootOfDLC;
      break;
    case kEPISODE_TYPE::Card:
      shown = m_RootOfCard;
      break;
    case kEPISODE_TYPE::Memory_01:
    case kEPISODE_TYPE::Memory_02:
    case kEPISODE_TYPE::Gift:
      shown = m_RootOfMemory;
      break;
  }
  for (ui::Node* part : {m_RootOfPrologue, m_RootOfEpisode, m_RootOfCritical, m_RootOfPatrol,
                         m_RootOfNightWatch, m_RootOfEnding, m_RootOfMemory, m_RootOfDLC,
                         m_RootOfCard})
    if (part) part->SetActive(part == shown);
  // Only the episode number is filled in here; the DLC and card titles arrive through
  // UpdateDLCTitle and UpdateCardTitle.
  if (shown == m_RootOfEpisode && m_LabelEpisodeNo && StoryManager::Exists()) {
    const auto* row = StoryManager::Instance().GetCurrentDirectionSeqData();
    m_LabelEpisodeNo->SetText(row ? std::to_string(row->EPISODE_NO) : std::string());
  }
}

void UIEntryEffect::UpdateDLCTitle(int32_t stringIndex) {
  if (m_LabelDLCTitle) m_LabelDLCTitle->SetText(TextManager::Instance().GetBundleText(stringIndex));
}

void UIEntryEffect::UpdateCardTitle(int32_t stringIndex) {
  if (m_LabelCardTitle)
    m_LabelCardTitle->SetText(TextManager::Instance().GetBundleText(stringIndex));
}

void UIEntryEffect::EndAnimation() {
  // A repeated end event cannot restart a countdown that is under way, since the remaining time is
  // then 0 or more.
  if (m_RemainTime < 0) m_RemainTime = kDESTROY_DELAY;
}

void UIEntryEffect::Update(const platform::FrameTime& time) {
  // Negative time means the clip is still playing. m_bClosing is needed as well, because the last
  // step usually leaves the time below 0 and a late end event could set it again, which would pop
  // the layer twice.
  if (m_RemainTime < 0 || m_bClosing) return;
  m_RemainTime -= time.deltaTime;
  // With the default delay of 0.5 and frames of 0.2 seconds, the time goes 0.3, 0.1, -0.1 and the
  // card closes on the third frame.
  if (m_RemainTime <= 0) {
    // Set before the pop, because DisposeObject reads it to tell a finished card from one that is
    // torn down.
    m_bClosing = true;
    Tirvex::GameManager::Instance().Pop<UIEntryEffect>();
  }
}

void UIEntryEffect::DisposeObject() {
  TxLayer::DisposeObject();
  if (!m_bClosing) return;  // torn down by a restart, not closed: nothing begins
  // Giving up is enabled before the episode begins, so the first line already runs with it
  // available.
  Tirvex::GameManager::Instance().Notify<UIBackground>(UIBackground::kNOTIFY::EnableGiveUp);
  if (StoryManager::Exists()) StoryManager::Instance().Notify(StoryManager::kNOTIFY::BeginEpisode);
}
