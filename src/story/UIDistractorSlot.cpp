/*
 * Drives one pooled entry of the choice screen, either a story option filled by UpdateUI or a
 * spin-off menu entry filled by UpdateSpinOffUI. A tap enters OnBtnSelect, which hands spin-off
 * entries to the screen and sends story options through IsValied; a free or owned option goes on
 * to MoveToNext, then EndEffect and the story jump. Purchases and advertisements answer later
 * through OnBought and OnRewardedAd. Two fields tie these steps together: m_bPending holds back
 * taps while an answer or the effect is awaited, and m_Generation lets an answer for an earlier
 * use of the slot be dropped.
 */
#include "story/UIDistractorSlot.h"

#include <string>

#include "content/Enums.h"
#include "frame/FrameSounds.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/LocalDataKeys.h"
#include "frame/PoolManager.h"
#include "frame/PreferenceManager.h"
#include "frame/UIToast.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "server/RubyShortagePrompt.h"
#include "services/AchievementManager.h"
#include "services/AppLovinManager.h"
#include "story/ReaderSettings.h"
#include "story/StoryManager.h"
#include "story/StoryPresenters.h"
#include "story/UIDistractor.h"
#include "story/UIPreferenceDegreeEffect.h"

using Tirvex::kLOCAL_DATA;
using Tirvex::PreferenceManager;

namespace {

// Same number as kSPIN_OFF_CONSUME::Ticket in the header; UpdateSpinOffUI compares the consumed
// item's code with it.
constexpr int kTICKET_ITEM = 4000;
// The question's heading: the frame's plum with cream text, as the story's name tags.
constexpr platform::Color kHEADING_FRAME = platform::Color::FromRgb(0x4A2B5E, 0.94f);
constexpr platform::Color kHEADING_TEXT = platform::Color::FromRgb(0xFFF8EC);

void PlaySound(kSOUND_EFFECT effect) {
  Tirvex::FrameSounds::Play(static_cast<int>(effect));
}

// "{0:#,##0}": digits grouped by thousands.
std::string GroupThousands(int value) {
  // Widened to long long before negating, because the lowest int has no positive counterpart in
  // int. The sign is put back at the end.
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  std::string out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    // Digits are taken from the right, and a comma goes in before every third one already placed.
    // For 1234567 that happens at counts 3 and 6, giving "1,234,567"; the count test keeps a
    // leading group of three, as in 123, free of a trailing comma.
    if (count && count % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), *it);
    ++count;
  }
  return value < 0 ? "-" + out : out;
}

// Null when no choice screen is registered, so callers test the result.
UIDistractor* Distractor() {
  return Tirvex::GameManager::Instance().GetObject<UIDistractor>();
}

}  // namespace

void UIDistractorSlot::Initialization() {
  if (m_LabelText) return;  // pooled: bound once
  ui::Node* node = GetNode();
  auto need = [&](const char* path) {
    ui::Node* found = node->Find(path);
    if (!found) ReportBindFailure(path);
    return found;
  };
  auto label = [&](const char* path) -> ui::Label* {
    ui::Node* found = need(path);
    return found ? found->GetComponent<ui::Label>() : nullptr;
  };
  m_LabelText = label("Button/Text");
  m_LabelPrice = label("Button/Price");
  m_RootOfRuby = need("Button/Ruby");
  m_RootOfTicket = need("Button/Ticket");
  m_RootOfCharge = need("Button/Charge");
  m_RootOfAd = need("Button/Ad");
  m_RootOfHint = need("Button/HintMark");
  if (ui::Node* button = need("Button")) {
    m_SpriteButton = button->GetComponent<ui::Sprite>();
    m_ColliderButton = button->GetComponent<ui::Collider>();
    if (!m_SpriteButton || !m_ColliderButton) ReportBindFailure("Button (sprite, collider)");
  }
  // The template's colours and font size are kept once, before anything changes them.
  // ShowAsHeading overwrites the colours, and UpdateUI scales the text from this base size;
  // scaling the label's current size instead would compound on each reuse, 1.2 becoming 1.44.
  if (m_SpriteButton) m_OptionFrameColor = m_SpriteButton->color;
  if (m_LabelText) m_OptionTextColor = m_LabelText->color;
  if (m_LabelText) m_fTextFontSize = m_LabelText->FontSize();
  BindHandler("OnBtnSelect", [this] { OnBtnSelect(); });
}

void UIDistractorSlot::UpdateUI(const Tirvex::SELECT_DATA& data,
                                std::function<void(UIDistractorSlot*)> callback) {
  // State is reset before the label check, so answers still on the way for the previous option no
  // longer match. The spin-off action goes back to -1 because the same pooled slot may have been a
  // menu entry before.
  ++m_Generation;
  m_bPending = false;
  m_SelectData = data;
  m_SelectCallback = std::move(callback);
  m_EnumOfSpinOff = -1;
  if (!m_LabelText) return;
  m_LabelText->SetFontSize(m_fTextFontSize * story::ReaderTextScale());
  m_LabelText->SetText(StoryManager::Instance().GetScript(data.INDEX_BUTTON));
  const bool owned = DataManager::Instance().HasItem(data.SELECT_CODE, 1);
  // Price and ruby mark vanish once the option is owned, while the charge mark stays. An unowned
  // option at 1200 shows the charge mark, the ruby and "1,200"; after the purchase only the charge
  // mark is left of these.
  const bool showPrice = data.PRICE != 0 && !owned;
  m_RootOfCharge->SetActive(data.PRICE != 0);
  m_RootOfRuby->SetActive(showPrice);
  m_LabelPrice->GetNode()->SetActive(showPrice);
  if (showPrice) m_LabelPrice->SetText(GroupThousands(data.PRICE));
  m_RootOfAd->SetActive(data.ADVERTISEMENT);
  m_RootOfTicket->SetActive(false);
  // Each refill clears the hint, so SetHint has to be called after this method.
  m_RootOfHint->SetActive(false);
  // Must come last: for the head row it switches off the marks and the price that the lines above
  // may have switched on.
  ShowAsHeading(IsHead());
}

// Turning the heading off restores colours and taps but no marks; those are left as the caller set
// them. Disabling the collider is what keeps the question from taking touches.
void UIDistractorSlot::ShowAsHeading(bool heading) {
  if (m_SpriteButton) m_SpriteButton->color = heading ? kHEADING_FRAME : m_OptionFrameColor;
  if (m_LabelText) m_LabelText->color = heading ? kHEADING_TEXT : m_OptionTextColor;
  if (m_ColliderButton) m_ColliderButton->enabled = !heading;
  if (heading) {
    for (ui::Node* mark : {m_RootOfCharge, m_RootOfRuby, m_RootOfAd, m_RootOfTicket})
      mark->SetActive(false);
    m_LabelPrice->GetNode()->SetActive(false);
  }
}

void UIDistractorSlot::UpdateSpinOffUI(int textCode, int callbackEnum, int consumeItemCode,
                                       int consumeCount) {
  ++m_Generation;
  m_bPending = false;
  m_SelectData = {};
  m_SelectCallback = nullptr;
  m_EnumOfSpinOff = callbackEnum;
  if (!m_LabelText) return;
  m_LabelText->SetText(Tirvex::FrameTexts::Get(textCode, true));
  // Code 0 means the entry is free and hides the price. The ticket code shows the ticket mark, and
  // every other nonzero code is shown as a ruby cost.
  const bool ticket = consumeItemCode == kTICKET_ITEM;
  const bool ruby = consumeItemCode != 0 && !ticket;
  m_RootOfTicket->SetActive(ticket);
  m_RootOfRuby->SetActive(ruby);
  m_LabelPrice->GetNode()->SetActive(ticket || ruby);
  m_LabelPrice->SetText(GroupThousands(consumeCount));
  m_RootOfCharge->SetActive(false);
  m_RootOfAd->SetActive(false);
  m_RootOfHint->SetActive(false);
  ShowAsHeading(false);
}

void UIDistractorSlot::SetHint(bool show) {
  if (m_RootOfHint) m_RootOfHint->SetActive(show);
}

// Called when the slot goes idle. Raising the generation makes answers still under way harmless to
// the next use, and dropping the callback frees whatever it captured.
void UIDistractorSlot::Release() {
  ++m_Generation;
  m_bPending = false;
  m_SelectCallback = nullptr;
}

void UIDistractorSlot::OnBtnSelect() {
  // Tested before anything else because a spin-off entry holds a cleared row, which the story
  // checks below must not interpret.
  if (m_EnumOfSpinOff >= 0) {
    OnBtnSpinOff();
    return;
  }
  if (m_bPending) return;  // the purchase or advertisement of this option is under way
  // The question is a heading, not a way out of the story.
  if (IsHead()) return;
  auto& story = StoryManager::Instance();
  // False covers both a purchase or advertisement just started and too few rubies. Either way the
  // story stays where it is and the tap only makes a sound.
  if (!IsValied()) {
    PlaySound(kSOUND_EFFECT::ChoiceSuccess);
    return;
  }
  const int value = m_SelectData.VALUE;
  // The sound follows the preference value: 20 plays the purchase sound, 15 the success sound, any
  // other nonzero value the confirm sound and 0 the fail sound.
  PlaySound(value == 20   ? kSOUND_EFFECT::PurchaseRuby
            : value == 15 ? kSOUND_EFFECT::ChoiceSuccess
            : value != 0  ? kSOUND_EFFECT::ChoiceConfirm
                          : kSOUND_EFFECT::ChoiceFail);
  // Reached only after IsValied has agreed, so a tap that merely starts a purchase does not count
  // towards a streak.
  UpdateStreak(m_SelectData);
  // Only a choice that runs a time attack can be answered wrongly.
  if (UIDistractor* screen = Distractor();
      screen && screen->IsTimeAttack() && m_SelectData.TIME == 0)
    story.Notify(StoryManager::kNOTIFY::WrongChoice);
  MoveToNext();
}

void UIDistractorSlot::OnBtnSpinOff() {
  PlaySound(kSOUND_EFFECT::ChoiceSuccess);
  const int action = m_EnumOfSpinOff;
  if (UIDistractor* screen = Distractor()) screen->SendSpinOff(action);
}

// Despite reading like a plain test, this has side effects: it may start a purchase or an
// advertisement. Price is looked at before the advertisement flag, so an option with both is
// bought with rubies. Owning SELECT_CODE lets the option through whatever it costs.
bool UIDistractorSlot::IsValied() {
  auto& data = DataManager::Instance();
  const auto& row = m_SelectData;
  if ((row.PRICE == 0 && !row.ADVERTISEMENT) || data.HasItem(row.SELECT_CODE, 1)) return true;
  // Copied into the callbacks by value, so the answer carries the generation of the request and
  // not the one current when it arrives.
  const int generation = m_Generation;
  if (row.PRICE > 0) {
    // m_bPending is still false here, so a player short of rubies can tap the option again later.
    if (!RubyShortagePrompt::HasRuby(row.PRICE, true)) return false;
    m_bPending = true;
    NetworkManager::Instance().ReqBuyDistractor(row, [this, generation] { OnBought(generation); });
    return false;
  }
  if (row.ADVERTISEMENT) {
    m_bPending = true;
    AppLovinManager::Instance().ShowRewardedVideo(
        [this, generation](AppLovinManager::kSTATE state) {
          OnRewardedAd(generation, static_cast<int>(state));
        },
        [] { NetworkManager::Instance().ReqAdViewRvCount(); });
    return false;
  }
  return false;
}

void UIDistractorSlot::OnBought(int generation) {
  // The slot went back to the pool or shows another option meanwhile: the item is bought
  // (the choice counts as owned from now on) but nothing on screen follows it.
  if (generation != m_Generation) return;
  m_bPending = false;
  PlaySound(kSOUND_EFFECT::PurchaseRuby);
  story::NotifyAsset(Tirvex::UIAssetNotify::UpdateRuby);
  // An option with a target is redrawn and waits for a second tap, which then passes IsValied
  // through ownership. One without a target moves on at once.
  if (m_SelectData.TARGET != 0) {
    AchievementManager::Instance().ReportProgress(kACHIEVEMENT::BuySpecialDistractor);
    // The callback is copied into the by-value parameter before UpdateUI moves it back into the
    // member. The call also raises the generation.
    UpdateUI(m_SelectData, m_SelectCallback);  // now owned: the player taps it again
    return;
  }
  // Runs before the jump, since it reads the EPISODE_NO of the sequence the story is currently in.
  ReportEntryEpisode();
  MoveToNext();
}

void UIDistractorSlot::ReportEntryEpisode() {
  auto& story = StoryManager::Instance();
  if (story.GetCurrentType() != Tirvex::kEPISODE_TYPE::Episode) return;
  const auto* seq = story.GetCurrentDirectionSeqData();
  if (!seq) return;
  switch (seq->EPISODE_NO) {
    case 6:
      AchievementManager::Instance().ReportProgress(kACHIEVEMENT::EntryEpisode6);
      break;
    case 11:
      AchievementManager::Instance().ReportProgress(kACHIEVEMENT::EntryEpisode11);
      break;
    case 16:
      AchievementManager::Instance().ReportProgress(kACHIEVEMENT::EntryEpisode16);
      break;
    case 21:
      AchievementManager::Instance().ReportProgress(kACHIEVEMENT::EntryEpisode21);
      break;
    default:
      break;
  }
}

// The state arrives as an int, which keeps AppLovinManager out of the header. Only Rewarded
// applies the option; after the other states it can be tapped again.
void UIDistractorSlot::OnRewardedAd(int generation, int state) {
  if (generation != m_Generation) return;
  m_bPending = false;
  switch (static_cast<AppLovinManager::kSTATE>(state)) {
    case AppLovinManager::kSTATE::Rewarded:
      NetworkManager::Instance().ReqAdCompleteRvCount();
      MoveToNext();
      break;
    case AppLovinManager::kSTATE::NotLoaded:
      Tirvex::UIToast::Toast(kTEXT_AD_NOT_LOADED);
      break;
    default:
      break;  // closed early: the option stays unpicked
  }
}

// Applies the option: the callback first, then the preference change. A value of 0 changes no
// preference, so the effect is skipped and the jump follows immediately; otherwise the jump waits
// until the effect reports its end.
void UIDistractorSlot::MoveToNext() {
  if (m_SelectCallback) m_SelectCallback(this);
  const int value = m_SelectData.VALUE;
  if (value == 0) {
    EndEffect();
    return;
  }
  const int target = m_SelectData.TARGET;
  StoryManager::Instance().AddPreferenceDegree(target, value);
  const int generation = m_Generation;
  m_bPending = true;  // the effect is playing: further taps and the countdown wait
  UIPreferenceDegreeEffect::Open(target, value, GetNode()->WorldPosition().y, [this, generation] {
    if (generation != m_Generation) return;
    EndEffect();
  });
}

void UIDistractorSlot::EndEffect() {
  // Copied before the screen is hidden, so the jump does not depend on what becomes of the slot
  // afterwards.
  const int index = m_SelectData.INDEX;
  m_bPending = false;
  // Hide first: the jump may open the next choice on this same screen.
  Tirvex::GameManager::Instance().Hide<UIDistractor>();
  StoryManager::Instance().MoveToNext(index);
}

void UIDistractorSlot::UpdateStreak(const Tirvex::SELECT_DATA& row) {
  // Rows outside 1 to 15 or without a target neither extend nor break a streak; a value of 20
  // leaves both counters alone.
  if (row.TARGET == 0 || row.VALUE < 1 || row.VALUE > 15) return;
  auto& prefs = PreferenceManager::Instance();
  if (row.VALUE == 15) {
    // Starting one streak zeroes the other, so the next choice of the other kind finds 0 and
    // starts over at 1. Three best choices in a row load 0, 1 and 2; the third stores 3 and
    // reports. A fourth loads 3 and reports nothing, so each run reports once.
    const int success = prefs.LoadInt(kLOCAL_DATA::SuccessDistractor);
    if (success == 0) {
      prefs.SaveInt(kLOCAL_DATA::FailurDistractor, 0);
      prefs.SaveInt(kLOCAL_DATA::SuccessDistractor, 1);
    } else {
      prefs.SaveInt(kLOCAL_DATA::SuccessDistractor, success + 1);
      if (success == 2)
        AchievementManager::Instance().ReportProgress(kACHIEVEMENT::CompleteSelector);
    }
    return;
  }
  const int failure = prefs.LoadInt(kLOCAL_DATA::FailurDistractor);
  if (failure == 0) {
    prefs.SaveInt(kLOCAL_DATA::FailurDistractor, 1);
    prefs.SaveInt(kLOCAL_DATA::SuccessDistractor, 0);
  } else {
    prefs.SaveInt(kLOCAL_DATA::FailurDistractor, failure + 1);
    if (failure == 2) AchievementManager::Instance().ReportProgress(kACHIEVEMENT::FailurSelector);
  }
}
