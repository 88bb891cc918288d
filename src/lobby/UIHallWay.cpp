/*
 * Runs the quest screen from the state that the pooled UIQuestProgress widget reports. Refresh
 * turns that state into visible buttons, texts and a picture, and the button handlers check the
 * state again before they ask the server for anything. Server answers come back through
 * WhileAlive, so one that arrives after the screen is gone does nothing, and they end in a new
 * Refresh. Beside the quest time, the screen counts a separate advertisement lock down in whole
 * seconds: Refresh takes it from the saved end time and Update lowers it.
 */
#include "lobby/UIHallWay.h"

#include <cstdio>

#include "content/TableManager.h"
#include "delivery/SpriteManager.h"
#include "frame/FindWidget.h"
#include "frame/FrameSounds.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/UIPopup.h"
#include "frame/UIToast.h"
#include "lobby/UIHallwayChange.h"
#include "lobby/UILobby.h"
#include "lobby/UIQuestProgress.h"
#include "lobby/UIQuestReward.h"
#include "localization/TextManager.h"
#include "platform/Host.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Texture.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "server/RubyShortagePrompt.h"
#include "services/AppLovinManager.h"
#include "story/SoundManager.h"
#include "story/UIAsset.h"
#include "story/UIHallwayReward.h"

using Tirvex::GameManager;
using kSTATE = UIQuestProgress::kSTATE;

namespace {

void Touch() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
}
void Refuse(int textCode) {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Caution);
  Tirvex::UIToast::Toast(textCode);
}
std::string BundleText(int code) {
  return TextManager::Instance().GetBundleText(code);
}
UserQuestData& Quest() {
  return DataManager::Instance().m_GameData.QUEST;
}
int64_t Now() {
  return NetworkManager::Instance().GetCurrentUTCTime();
}

}  // namespace

// Wraps fn so that it holds a weak reference to m_Self, a small cell with the screen's pointer.
// The wrapper calls fn only if the cell still exists and its pointer is not null, and hands on the
// caller's arguments after the screen.
template <typename F>
auto UIHallWay::WhileAlive(F fn) {
  std::weak_ptr<UIHallWay*> self = m_Self;
  return [self, fn = std::move(fn)](auto&&... args) {
    if (auto alive = self.lock(); alive && *alive) fn(**alive, args...);
  };
}

// ==== rules

int64_t UIHallWay::AdLockSeconds(int64_t adEndTime, int64_t now) {
  // Both times are in milliseconds and the division cuts towards zero: 65500 ms left gives 65, an
  // end 500 ms ago gives 0, and one 1000 ms ago gives -1, which again reads as no lock.
  return adEndTime == 0 ? -1 : (adEndTime - now) / 1000;
}

std::string UIHallWay::AdLockText(int64_t lockSeconds, const std::string& caption) {
  // A lock of 0 still prints "00:00", and the caption returns at -1. 125 seconds print as "02:05".
  if (lockSeconds < 0) return caption;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(lockSeconds % 3600 / 60),
                static_cast<long long>(lockSeconds % 60));
  return text;
}

// ==== life cycle

void UIHallWay::Open() {
  auto& gm = GameManager::Instance();
  // A screen that already exists is shown again and refreshed here, because its data may have
  // changed since; a new one refreshes at the end of Initialization.
  if (gm.HasKey<UIHallWay>()) {
    gm.Show<UIHallWay>();
    if (auto* hallway = gm.GetObject<UIHallWay>()) hallway->Refresh();
    return;
  }
  gm.Push<UIHallWay>(kPREFAB);
}

// Binds the template first, then attaches the reward list and the progress widget to their
// anchors, and refreshes last, since Refresh needs both the widget and a chosen place.
void UIHallWay::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  auto label = [this](const char* path) { return Tirvex::FindWidget<ui::Label>(*this, path); };
  if (ui::Node* picture = FindPart("Picture"))
    m_TexturePicture = picture->GetComponent<ui::Texture>();
  m_LabelSubtitle = label("Subtitle");
  m_RootOfProgress = FindPart("ProgressAnchor");
  m_RootOfReward = FindPart("RewardAnchor");
  m_RootOfChange = FindPart("Buttons/Change");
  m_RootOfStart = FindPart("Buttons/Start");
  m_LabelStart = label("Buttons/Start/Label");
  m_RootOfAd = FindPart("Buttons/Ad");
  m_LabelAd = label("Buttons/Ad/Label");
  m_RootOfRuby = FindPart("Buttons/Ruby");
  m_LabelRubyPrice = label("Buttons/Ruby/Price");
  BindHandler("OnBtnStart", [this] { OnBtnStart(); });
  BindHandler("OnBtnAd", [this] { OnBtnAd(); });
  BindHandler("OnBtnRuby", [this] { OnBtnRuby(); });
  BindHandler("OnBtnChange", [this] { OnBtnChange(); });
  BindHandler("OnBtnClose", [this] { OnEscapeEvent(); });
  // After a failed binding m_QuestProgress stays null, which is why Refresh and the handlers that
  // use it test it first.
  if (BindFailed()) return;

  auto& gm = GameManager::Instance();
  if (!gm.HasKey<UIQuestReward>())
    gm.Push<UIQuestReward>(UIQuestReward::kPREFAB, {}, m_RootOfReward);
  m_QuestProgress = Tirvex::PoolManager::Instance().Pop<UIQuestProgress>(m_RootOfProgress);
  if (m_QuestProgress) {
    m_QuestProgress->GetNode()->SetActive(true);
    m_QuestProgress->SetDepth(Depth);
    m_QuestProgress->UpdateDoubleMark();
  }
  // A first place, kept here until the quest starts (the server learns it then).
  if (Quest().INDEX == 0) Quest().INDEX = TableManager::Instance().GetRandomQuestIndex(-1);
  gm.Show<Tirvex::UIAsset>();
  Refresh();
}

void UIHallWay::DisposeObject() {
  // Emptying the cell first turns answers still under way into no-ops before the parts they would
  // touch are given up.
  if (m_Self) *m_Self = nullptr;
  // The widget belongs to the pool, so it is handed back. The Exists checks cover a disposal that
  // comes after the managers are gone.
  if (m_QuestProgress && Tirvex::PoolManager::Exists())
    Tirvex::PoolManager::Instance().Push(m_QuestProgress);
  m_QuestProgress = nullptr;
  if (GameManager::Exists()) GameManager::Instance().Pop<UIQuestReward>();
  TxLayer::DisposeObject();
}

void UIHallWay::OnEscapeEvent() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  GameManager::Instance().Pop<UIHallWay>();
}

void UIHallWay::Notify(int value) {
  // UIHallwayChange sends this once the server has exchanged the place.
  if (static_cast<kNOTIFY>(value) == kNOTIFY::Change) Refresh();
}

void UIHallWay::Update(const platform::FrameTime& time) {
  TxLayer::Update(time);
  // The widget counts down by itself; once its time has run out the screen offers the
  // collection instead of the shortenings, which the server would refuse now.
  if (m_QuestProgress && m_QuestProgress->State() == kSTATE::Progressing &&
      m_QuestProgress->RemainTime() < 0)
    Refresh();
  if (m_nAdLock < 0) return;
  m_fLockTime += time.deltaTime;
  if (m_fLockTime < 1) return;
  // One long frame can cover several seconds: 2.5 s on a lock of 10 leaves 8 and carries 0.5 over.
  // The loop runs down to -1, not 0, because the label needs a value below 0 to show its caption
  // again.
  while (m_fLockTime >= 1 && m_nAdLock >= 0) {
    m_fLockTime -= 1;
    --m_nAdLock;
  }
  UpdateAdLabel();
}

// ==== the screen

void UIHallWay::Refresh() {
  if (!m_QuestProgress) return;
  // The widget checks its time before its state is read, as everything below is chosen by that
  // state.
  m_QuestProgress->CheckRemainTime();
  const kSTATE state = m_QuestProgress->State();
  const int32_t place = Quest().INDEX;
  auto show = [](ui::Node* node, bool on) {
    if (node) node->SetActive(on);
  };
  // Ready shows Change and Start, Progressing shows Ad and Ruby, and Done shows Start alone, which
  // then carries the confirm text and collects.
  show(m_RootOfChange, state == kSTATE::Ready);
  show(m_RootOfStart, state != kSTATE::Progressing);
  show(m_RootOfAd, state == kSTATE::Progressing);
  show(m_RootOfRuby, state == kSTATE::Progressing);
  switch (state) {
    case kSTATE::Ready:
      if (m_LabelSubtitle) m_LabelSubtitle->SetText(BundleText(kTEXT_READY));
      if (m_LabelStart) m_LabelStart->SetText(BundleText(kTEXT_START));
      break;
    case kSTATE::Progressing:
      // The place's index is also the bundle text code of its name.
      if (m_LabelSubtitle)
        m_LabelSubtitle->SetText(
            Tirvex::FrameTexts::FormatFirst(BundleText(kTEXT_RUNNING), BundleText(place)));
      if (m_LabelRubyPrice)
        m_LabelRubyPrice->SetText(std::to_string(
            TableManager::Instance().GetValue(Constants::kIVALUE_QUEST_REDUCTION_PRICE)));
      // The lock is read anew from the saved end time, so a countdown that has drifted is
      // corrected at each refresh in this state.
      m_nAdLock = AdLockSeconds(Quest().AD_EDDT, Now());
      m_fLockTime = 0;
      UpdateAdLabel();
      break;
    case kSTATE::Done:
      if (m_LabelSubtitle) m_LabelSubtitle->SetText("");
      if (m_LabelStart) m_LabelStart->SetText(BundleText(Constants::kTEXT_CONFIRM));
      break;
  }
  Tirvex::SpriteManager::Instance().UpdateHallway(m_TexturePicture, place);
  GameManager::Instance().Notify<UIQuestReward>(UIQuestReward::kNOTIFY::Refresh);
}

void UIHallWay::UpdateAdLabel() {
  if (m_LabelAd) m_LabelAd->SetText(AdLockText(m_nAdLock, BundleText(kTEXT_AD)));
}

void UIHallWay::OnBtnStart() {
  if (!m_QuestProgress) return;
  switch (m_QuestProgress->State()) {
    case kSTATE::Ready:
      // Index 0 means that no place is chosen, and no request is sent for it.
      if (Quest().INDEX == 0) {
        Refuse(kTEXT_NO_PLACE);
        return;
      }
      NetworkManager::Instance().ReqStartQuest(WhileAlive([](UIHallWay& self) {
        Touch();
        self.Refresh();
      }));
      break;
    case kSTATE::Done:
      Collect();
      break;
    case kSTATE::Progressing:
      break;
  }
}

void UIHallWay::OnBtnRuby() {
  if (!m_QuestProgress) return;
  // If the quest is already done when the press arrives, the press collects instead of offering to
  // spend rubies.
  if (m_QuestProgress->State() == kSTATE::Done) {
    Collect();
    return;
  }
  if (m_QuestProgress->State() == kSTATE::Progressing) AskReductionByRuby();
}

void UIHallWay::AskReductionByRuby() {
  Touch();
  auto* popup = GameManager::Instance().GetObject<UIPopup>();
  if (!popup) return;
  popup->UpdateUI(kTEXT_RUBY_QUESTION);
  popup->UpdateCancelBtn(true, nullptr, Constants::kTEXT_CANCEL);
  // Two waits need two guards: the outer one for the player's answer to the popup, the inner one
  // for the server's. The price is read again on confirmation, and a false from HasRuby ends the
  // purchase before a request goes out.
  popup->UpdateConfirmBtn(true, WhileAlive([](UIHallWay& self) {
                            const int32_t price = TableManager::Instance().GetValue(
                                Constants::kIVALUE_QUEST_REDUCTION_PRICE);
                            if (!RubyShortagePrompt::HasRuby(price, true)) return;
                            NetworkManager::Instance().ReqReductionQuestByRuby(
                                price, self.WhileAlive([](UIHallWay& hallway) {
                                  // needs AppEventManager: the ruby use of kind school_time (1).
                                  if (hallway.m_QuestProgress)
                                    hallway.m_QuestProgress->ReductionEffect(
                                        Constants::kIVALUE_QUEST_REDUCTION_SEC_FOR_RUBY);
                                  hallway.Refresh();
                                }));
                          }),
                          Constants::kTEXT_CONFIRM);
  popup->Show();
}

void UIHallWay::OnBtnAd() {
  if (!m_QuestProgress || m_QuestProgress->State() != kSTATE::Progressing) return;
  // Both 0 and -1 let the press through.
  if (m_nAdLock > 0) {
    Refuse(kTEXT_AD_NOT_LOADED);
    return;
  }
  Touch();
  AppLovinManager::Instance().ShowRewardedVideo(
      WhileAlive([](UIHallWay& self, AppLovinManager::kSTATE result) {
        if (result == AppLovinManager::kSTATE::NotLoaded) {
          Tirvex::UIToast::Toast(kTEXT_AD_NOT_LOADED);
          return;
        }
        // Results other than Rewarded end here without a request.
        if (result != AppLovinManager::kSTATE::Rewarded) return;
        NetworkManager::Instance().ReqReductionQuestByAd(self.WhileAlive([](UIHallWay& hallway) {
          // needs AppEventManager: the advertisement event of the hallway.
          if (!hallway.m_QuestProgress) return;
          hallway.m_QuestProgress->ReductionEffect(Constants::kIVALUE_QUEST_REDUCTION_SEC_FOR_AD);
          hallway.Refresh();
          // Must follow Refresh, which sets m_nAdLock from the saved end time and would overwrite
          // the full delay put in here.
          hallway.m_nAdLock = TableManager::Instance().GetValue(Constants::kIVALUE_AD_DELAY);
          hallway.m_fLockTime = 0;
          hallway.UpdateAdLabel();
        }));
      }),
      [] { NetworkManager::Instance().ReqAdViewRvCount(); });
}

void UIHallWay::OnBtnChange() {
  Touch();
  UIHallwayChange::Open();
}

// Draws the reward and the next place on this side and sends both in one request. If the table
// yields no reward, nothing is sent and the quest stays as it is.
void UIHallWay::Collect() {
  auto& tables = TableManager::Instance();
  const std::optional<ItemQtyData> reward = tables.PickQuestRewardData(Quest().INDEX);
  if (!reward) {
    Refuse(kTEXT_NO_REWARD);
    return;
  }
  const int32_t next = tables.GetRandomQuestIndex(-1);
  // Copied by value because the answer, which shows this reward, can come after Collect has
  // returned.
  const ItemQtyData got = *reward;
  NetworkManager::Instance().ReqEndQuest(
      next, got, WhileAlive([got](UIHallWay& self) {
        Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::GetItem);
        self.Refresh();
        if (UIHallwayReward* popup = UIHallwayReward::Open())
          popup->UpdateUI(got.ITEM_CODE, got.QTY);
        // The lobby turns its quest badge off on this notice.
        GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::InitHallWay);
      }));
}
