/*
 * Shows the hallway quest's state, time left and gauge. CheckRemainTime reads the end time from
 * the record and the current time from the network manager, and is where the state is set; between
 * checks Update only counts the stored seconds down. ReductionEffect shortens the stored time and
 * starts a gauge animation that Update advances. All of them finish in Redraw, which draws from
 * the stored fields.
 */
#include "lobby/UIQuestProgress.h"

#include <algorithm>
#include <cstdio>

#include "content/TableManager.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "lobby/UIHallWay.h"
#include "localization/TextManager.h"
#include "platform/Host.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"

// Times are in milliseconds. An end 3500 ms ahead leaves 3 seconds. The division truncates toward
// zero, so 999 ms past the end still gives 0 and Progressing; Done starts at 1000 ms past, where
// the result is -1.
UIQuestProgress::kSTATE UIQuestProgress::StateOf(int64_t endTime, int64_t now, int64_t& remaining) {
  if (endTime == 0) {
    remaining = 0;
    return kSTATE::Ready;
  }
  remaining = (endTime - now) / 1000;
  return remaining < 0 ? kSTATE::Done : kSTATE::Progressing;
}

std::string UIQuestProgress::RemainText(int64_t seconds) {
  seconds = std::max<int64_t>(seconds, 0);
  char text[32];
  // 3725 seconds read "01:02:05". Hours are not wrapped into days, so 360000 seconds read
  // "100:00:00".
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
  return text;
}

float UIQuestProgress::GaugeOf(float remaining, int32_t leadSeconds) {
  // Also keeps the division below from a zero divisor.
  if (leadSeconds <= 0) return 1;
  return std::clamp(1 - remaining / static_cast<float>(leadSeconds), 0.0f, 1.0f);
}

void UIQuestProgress::Initialization() {
  // CheckRemainTime and UpdateDoubleMark call this each time. Binding again would read the status
  // height after Redraw may have moved the label to 0, and the template's height would be lost.
  if (m_bBound) return;
  m_bBound = true;
  if (ui::Node* status = FindPart("Status")) {
    m_LabelStatus = status->GetComponent<ui::Label>();
    m_fStatusY = status->position.y;
  }
  m_RootOfGaugeBack = FindPart("GaugeBack");
  if (ui::Node* gauge = FindPart("Gauge")) m_SpriteGauge = gauge->GetComponent<ui::Sprite>();
  m_RootOfDouble = FindPart("Double");
  BindHandler("OnTouchProgress", [this] { OnTouchProgress(); });
}

void UIQuestProgress::SetDepth(int depth) {
  ui::Panel* panel = GetNode()->GetComponent<ui::Panel>();
  if (!panel) panel = GetNode()->AddComponent<ui::Panel>();
  panel->depth = depth + 1;
}

void UIQuestProgress::CheckRemainTime() {
  Initialization();
  int64_t remaining = 0;
  m_State = StateOf(DataManager::Instance().m_GameData.QUEST.EDDT,
                    NetworkManager::Instance().GetCurrentUTCTime(), remaining);
  m_fRemainTime = static_cast<float>(remaining);
  m_fTime = 0;
  // A running animation keeps its start and heads for the fill of the time just read.
  if (m_fEffectTime != kGAUGE_EFFECT_NONE) m_fEffectTo = GaugeFill();
  Redraw();
}

float UIQuestProgress::GaugeFill() const {
  if (m_State == kSTATE::Done) return 1;
  return GaugeOf(m_fRemainTime,
                 TableManager::Instance().GetValue(Constants::kIVALUE_QUEST_LEAD_SEC));
}

void UIQuestProgress::ReductionEffect(int valueIndex) {
  const float seconds = static_cast<float>(TableManager::Instance().GetValue(valueIndex));
  // The start is taken before the subtraction and the end after it: with a lead of 100 seconds, 60
  // left and a cut of 30, the gauge runs from 0.4 to 0.7. The state stays as it was, even if the
  // time drops below zero.
  m_fEffectFrom = GaugeFill();
  m_fRemainTime -= seconds;
  m_fEffectTo = GaugeFill();
  m_fEffectTime = 0;
  Redraw();
}

void UIQuestProgress::UpdateDoubleMark() {
  Initialization();
  if (m_RootOfDouble)
    m_RootOfDouble->SetActive(
        TableManager::Instance().IsPossibleEvent(Ombrelune::EventActionData::kTYPE::Quest));
}

void UIQuestProgress::Update(const platform::FrameTime& time) {
  if (m_fEffectTime != kGAUGE_EFFECT_NONE) {
    m_fEffectTime += time.deltaTime;
    if (m_fEffectTime >= kGAUGE_EFFECT_DURATION) m_fEffectTime = kGAUGE_EFFECT_NONE;
    Redraw();
  }
  if (m_State != kSTATE::Progressing) return;
  m_fTime += time.deltaTime;
  if (m_fTime < 1) return;
  // A long frame can hold several seconds: 2.5 takes two steps and keeps 0.5 for the next.
  while (m_fTime >= 1) {
    m_fTime -= 1;
    m_fRemainTime -= 1;
  }
  Redraw();
}

void UIQuestProgress::Redraw() {
  auto& texts = TextManager::Instance();
  const bool gauge = m_State != kSTATE::Ready;
  if (m_RootOfGaugeBack) m_RootOfGaugeBack->SetActive(gauge);
  if (m_SpriteGauge) {
    m_SpriteGauge->GetNode()->SetActive(gauge);
    float fill = GaugeFill();
    // While the animation runs, its value replaces the real fill: halfway from 0.4 to 0.7 it is
    // 0.55.
    if (m_fEffectTime != kGAUGE_EFFECT_NONE)
      fill =
          m_fEffectFrom + (m_fEffectTo - m_fEffectFrom) * (m_fEffectTime / kGAUGE_EFFECT_DURATION);
    m_SpriteGauge->fillAmount = fill;
  }
  if (!m_LabelStatus) return;
  m_LabelStatus->GetNode()->position.y = gauge ? m_fStatusY : 0;
  switch (m_State) {
    case kSTATE::Ready:
      m_LabelStatus->SetText(texts.GetBundleText(DataManager::Instance().m_GameData.QUEST.INDEX));
      break;
    case kSTATE::Progressing:
      m_LabelStatus->SetText(RemainText(static_cast<int64_t>(m_fRemainTime)));
      break;
    case kSTATE::Done:
      m_LabelStatus->SetText(texts.GetBundleText(kTEXT_DONE));
      break;
  }
}

void UIQuestProgress::OnTouchProgress() {
  if (Tirvex::GameManager::Instance().IsActive<UIHallWay>()) return;
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  UIHallWay::Open();
  // needs AppEventManager: the button event Hallway (3).
}
