/*
 * Shows one story of a card and starts it on a tap. Two separate conditions apply: the card's
 * level against the story's IF value gives the lock, and the card's ORDER against the story's
 * GROUP.SUB gives its place in the chain. Refresh derives both from the record, and OnTouchSlot
 * checks the lock first.
 */
#include "lobby/UICardStorySlot.h"

#include "content/Enums.h"
#include "content/TableManager.h"
#include "frame/FindWidget.h"
#include "frame/UIToast.h"
#include "lobby/LobbyFeatures.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "server/DataManager.h"
#include "story/SoundManager.h"
#include "story/StoryManager.h"

// With order 3, sub 2 is Passed, sub 3 is Active and sub 4 is Ahead. A set lastCleared overrides
// the comparison, since the order alone would still show the final story as Active.
UICardStorySlot::kACTIVITY UICardStorySlot::Activity(int32_t order, int32_t sub, bool lastCleared) {
  if (lastCleared) return kACTIVITY::Passed;
  if (order == sub) return kACTIVITY::Active;
  return order < sub ? kACTIVITY::Ahead : kACTIVITY::Passed;
}

platform::Color UICardStorySlot::ActivityColor(kACTIVITY activity) {
  switch (activity) {
    case kACTIVITY::Active:
      return kACTIVE_COLOR;
    case kACTIVITY::Passed:
      return kPASSED_COLOR;
    case kACTIVITY::Ahead:
      break;
  }
  return kAHEAD_COLOR;
}

void UICardStorySlot::Initialization() {
  if (m_bBound) return;
  m_bBound = true;
  m_LabelTitle = Tirvex::FindWidget<ui::Label>(*this, "Button/Title");
  m_LabelLevel = Tirvex::FindWidget<ui::Label>(*this, "Button/Level");
  m_RootOfLock = FindPart("Button/Lock");
  m_RootOfActive = FindPart("Button/Active");
  BindHandler("OnTouchSlot", [this] { OnTouchSlot(); });
}

void UICardStorySlot::UpdateUI(const CardStorySeqData& data) {
  Initialization();
  m_Data = data;
  GetNode()->SetActive(true);
  if (m_LabelTitle) m_LabelTitle->SetText(TextManager::Instance().GetBundleText(data.INDEX));
  if (m_LabelLevel) m_LabelLevel->SetText("Lv. " + std::to_string(data.IF));
  Refresh();
}

void UICardStorySlot::Refresh() {
  DataManager& data = DataManager::Instance();
  const UserCardInfoData* card = data.GetUserCardData(m_Data.GROUP.MAIN);
  const int32_t order = card ? card->ORDER : 1;
  // Reaching the level is enough: with IF 10, level 9 is locked and level 10 is open. A missing
  // record counts as level 0 here but as order 1 above.
  m_bLocked = (card ? card->LEVEL : 0) < m_Data.IF;
  const bool lastCleared = TableManager::Instance().GetLastCardStory(
      m_Data.GROUP.MAIN, order, data.GetIsUserFinishedCardStory(m_Data.INDEX));
  m_Activity = Activity(order, m_Data.GROUP.SUB, lastCleared);
  if (m_RootOfLock) m_RootOfLock->SetActive(m_bLocked);
  if (m_RootOfActive) m_RootOfActive->SetActive(m_Activity == kACTIVITY::Active);
  if (m_LabelTitle) m_LabelTitle->color = ActivityColor(m_Activity);
}

void UICardStorySlot::OnTouchSlot() {
  auto& sound = Tirvex::SoundManager::Instance();
  // Uses the lock from the last Refresh, so the slot must be refreshed after a level change. The
  // player is taken to the shop tab after the toast.
  if (m_bLocked) {
    sound.PlayEffect(kSOUND_EFFECT::Caution);
    Tirvex::UIToast::Toast(kTEXT_LOCKED);
    lobby::LobbyFeatures::Open(lobby::kFEATURE::ShopItemTab);
    return;
  }
  const UserCardInfoData* card = DataManager::Instance().GetUserCardData(m_Data.GROUP.MAIN);
  // Only stories beyond the current order are refused: with ORDER 2, sub 3 must wait, while 1 and
  // 2 both start, so passed stories can be played again.
  if (card && card->ORDER < m_Data.GROUP.SUB) {
    sound.PlayEffect(kSOUND_EFFECT::Caution);
    Tirvex::UIToast::Toast(kTEXT_EARLIER_FIRST);
    return;
  }
  sound.PlayEffect(kSOUND_EFFECT::Touch_01);
  auto& story = StoryManager::Instance();
  story.PrepareType(kEPISODE_TYPE::Card);
  story.StartCard(m_Data);
}
