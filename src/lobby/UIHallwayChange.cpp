/*
 * Lets the player swap the quest's place for rubies or a watched advertisement. Open shows the
 * popup and fills it through UpdateUI, after which Update counts the advertisement lock down. Both
 * buttons check that another place exists before they spend or show anything, and both requests
 * end in Changed, which closes the popup and refreshes the hallway.
 */
#include "lobby/UIHallwayChange.h"

#include <cstdio>

#include "content/TableManager.h"
#include "frame/FindWidget.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/UIToast.h"
#include "lobby/UIHallWay.h"
#include "lobby/UIQuestReward.h"
#include "localization/TextManager.h"
#include "platform/Host.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "server/RubyShortagePrompt.h"
#include "services/AppLovinManager.h"
#include "story/SoundManager.h"

using Tirvex::GameManager;

namespace {
void Touch() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
}
int32_t Price() {
  return TableManager::Instance().GetValue(Constants::kIVALUE_QUEST_CHANGE_PRICE);
}
}  // namespace

int64_t UIHallwayChange::AdLockSeconds(int64_t adEndTime, int64_t now) {
  // No lock is 0 here, while UIHallWay uses -1, so the two countdowns end at different values.
  return adEndTime == 0 ? 0 : (adEndTime - now) / 1000;
}

std::string UIHallwayChange::AdLockText(int64_t lockSeconds, const std::string& caption) {
  // The caption returns as soon as the lock reaches 0. Minutes run past 59: 3725 seconds print as
  // "62 : 05".
  if (lockSeconds <= 0) return caption;
  char text[24];
  std::snprintf(text, sizeof text, "%02lld : %02lld", static_cast<long long>(lockSeconds / 60),
                static_cast<long long>(lockSeconds % 60));
  return text;
}

void UIHallwayChange::Open() {
  auto& gm = GameManager::Instance();
  if (!gm.HasKey<UIHallwayChange>()) gm.Push<UIHallwayChange>(kPREFAB);
  // UpdateUI runs on a reopened popup too, so price and lock are fresh.
  if (auto* popup = gm.GetObject<UIHallwayChange>()) {
    popup->Show();
    popup->UpdateUI();
  }
}

void UIHallwayChange::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  auto label = [this](const char* path) { return Tirvex::FindWidget<ui::Label>(*this, path); };
  m_LabelPrice = label("Frame/Ruby/Price");
  m_LabelAd = label("Frame/Ad/Label");
  BindHandler("OnBtnAd", [this] { OnBtnAd(); });
  BindHandler("OnBtnRuby", [this] { OnBtnRuby(); });
  BindHandler("OnBtnClose", [this] { OnEscapeEvent(); });
}

void UIHallwayChange::OnEscapeEvent() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  GameManager::Instance().Pop<UIHallwayChange>();
}

void UIHallwayChange::UpdateUI() {
  if (m_LabelPrice) m_LabelPrice->SetText(std::to_string(Price()));
  m_nAdLock = AdLockSeconds(DataManager::Instance().m_GameData.QUEST.AD_EDDT,
                            NetworkManager::Instance().GetCurrentUTCTime());
  m_fLockTime = 0;
  UpdateAdLabel();
}

void UIHallwayChange::Update(const platform::FrameTime& time) {
  TxLayer::Update(time);
  if (m_nAdLock <= 0) return;
  m_fLockTime += time.deltaTime;
  if (m_fLockTime < 1) return;
  // Takes off several seconds after a long frame, but stops at 0, where AdLockText gives the
  // caption.
  while (m_fLockTime >= 1 && m_nAdLock > 0) {
    m_fLockTime -= 1;
    --m_nAdLock;
  }
  UpdateAdLabel();
}

void UIHallwayChange::UpdateAdLabel() {
  if (m_LabelAd)
    m_LabelAd->SetText(AdLockText(m_nAdLock, TextManager::Instance().GetBundleText(kTEXT_AD)));
}

bool UIHallwayChange::HasOtherPlace() {
  const int32_t current = DataManager::Instance().m_GameData.QUEST.INDEX;
  // One row with a different index is enough; an empty table, or one with just the current place,
  // ends in the toast.
  for (const auto& row : TableManager::Instance().ListOfQuestData())
    if (row.INDEX != current) return true;
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Caution);
  Tirvex::UIToast::Toast(kTEXT_NO_OTHER_PLACE);
  return false;
}

// Static, so the server's answer needs no live popup. The hallway redraws from the new index.
void UIHallwayChange::Changed() {
  auto& gm = GameManager::Instance();
  gm.Pop<UIHallwayChange>();
  gm.Notify<UIHallWay>(UIHallWay::kNOTIFY::Change);
  gm.Notify<UIQuestReward>(UIQuestReward::kNOTIFY::Refresh);
}

void UIHallwayChange::OnBtnAd() {
  if (m_nAdLock > 0) {
    Touch();
    return;
  }
  // Checked before the video starts, so that nobody watches one for an exchange that cannot
  // happen.
  if (!HasOtherPlace()) return;
  Touch();
  AppLovinManager::Instance().ShowRewardedVideo(
      [](AppLovinManager::kSTATE result) {
        if (result == AppLovinManager::kSTATE::NotLoaded) {
          Tirvex::UIToast::Toast(kTEXT_AD_NOT_LOADED);
          return;
        }
        // The advertisement pays for the exchange, so the price sent is 0.
        if (result == AppLovinManager::kSTATE::Rewarded)
          NetworkManager::Instance().ReqChangeQuestPlace(0, &UIHallwayChange::Changed);
      },
      [] { NetworkManager::Instance().ReqAdViewRvCount(); });
}

void UIHallwayChange::OnBtnRuby() {
  Touch();
  if (!HasOtherPlace()) return;
  const int32_t price = Price();
  // A false here stops before the request is sent.
  if (!RubyShortagePrompt::HasRuby(price, true)) return;
  NetworkManager::Instance().ReqChangeQuestPlace(price, &UIHallwayChange::Changed);
}
