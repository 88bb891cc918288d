/*
 * Runs one choice at a time on slots borrowed from a pool. UpdateUI clears the old choice, takes
 * and fills a slot per row, lays them out and shows the layer; Update then runs the tip timer and
 * the countdown, which ends in TimeOver. The spin-off menu reaches the same layout in two steps,
 * AddSpinOffSelectUI for each slot and then UpdateSpinOffUI. Both share m_ListSlot, the slots now
 * on loan, which Hide and DisposeObject give back. An m_fTime of 0 means that no countdown runs.
 */
#include "story/UIDistractor.h"

#include <memory>

#include "content/Enums.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/SelfVoicing.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Template.h"
#include "platform/ui/Tween.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "story/StoryManager.h"
#include "story/UIDistractorSlot.h"
#include "story/UITalkBox.h"
#include "story/UIUpperBodyPopup.h"

using Tirvex::GameManager;
using Tirvex::PoolManager;

namespace {
constexpr int kHINT_ITEM = 3000;
constexpr int kTEXT_NO_HINT = 600075;

void PlaySound(kSOUND_EFFECT effect) {
  Tirvex::FrameSounds::Play(static_cast<int>(effect));
}
}  // namespace

void UIDistractor::RegisterTemplateClasses() {
  ui::Factory::Bind<UIDistractor>("UIDistractor");
  ui::Factory::Bind<UIDistractorSlot>("UIDistractorSlot");
}

// The slot pool is created here because TakeSlot only pops from it.
void UIDistractor::Register() {
  RegisterTemplateClasses();
  PoolManager::Instance().Create<UIDistractorSlot>(UIDistractorSlot::kPREFAB, kSLOT_POOL_SIZE);
  GameManager::Instance().Push<UIDistractor>(kPREFAB);
}

// Looks the name up in a table of field addresses and answers false for a name outside it;
// kSCREEN_WIDTH is not in the table. Slots already on screen keep their places, since the values
// are read at the next layout.
bool UIDistractor::ApplySetting(const std::string& name, float value) {
  for (auto [key, field] :
       {std::pair{"kHINT_ACTIVE_TIME", &kHINT_ACTIVE_TIME}, std::pair{"kSTART_Y", &kSTART_Y},
        std::pair{"kSPACE", &kSPACE}, std::pair{"kTWEEN_ANI_DURATION", &kTWEEN_ANI_DURATION},
        std::pair{"kTWEEN_ANI_INTERVAL", &kTWEEN_ANI_INTERVAL}})
    if (name == key) {
      *field = value;
      return true;
    }
  return false;
}

void UIDistractor::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = false;
  ui::Node* node = GetNode();
  // Reports a missing node and carries on, so one run names every missing path before the
  // BindFailed check returns.
  auto need = [&](const char* path) {
    ui::Node* found = node->Find(path);
    if (!found) ReportBindFailure(path);
    return found;
  };
  m_RootOfHint = need("Hint");
  m_RootOfTip = need("Tip");
  m_RootOfGauge = need("Gauge");
  m_RootOfSlots = need("Slots");
  if (ui::Node* fill = need("Gauge/Fill")) m_SpriteGauge = fill->GetComponent<ui::Sprite>();
  if (!m_SpriteGauge) ReportBindFailure("Gauge/Fill (sprite)");
  BindHandler("OnBtnHint", [this] { OnBtnHint(); });
  if (BindFailed()) return;
  m_ListSlot.clear();
  // Update adds the banner lift to this stored height, not to the current one, so the lift cannot
  // pile up from frame to frame.
  m_fRestY = node->position.y;
  node->SetActive(false);
}

void UIDistractor::DisposeObject() {
  for (auto* slot : m_ListSlot) slot->Release();
  if (PoolManager::Exists()) PoolManager::Instance().Push(m_ListSlot);
  m_ListSlot.clear();
  TxLayer::DisposeObject();
}

// Returns null when the pool gives no slot. Only real slots enter m_ListSlot, so the loops over it
// need no null check.
UIDistractorSlot* UIDistractor::TakeSlot() {
  auto* slot = PoolManager::Instance().Pop<UIDistractorSlot>(m_RootOfSlots);
  if (!slot) return nullptr;
  slot->Initialization();
  slot->GetNode()->SetActive(true);
  m_ListSlot.push_back(slot);
  return slot;
}

void UIDistractor::ShowGauge(bool show) {
  if (m_RootOfGauge) m_RootOfGauge->SetActive(show);
}

void UIDistractor::UpdateUI(const std::vector<Tirvex::SELECT_DATA>& list) {
  Hide();  // a choice replaces whatever was on screen
  ShowGauge(false);
  m_fTime = m_fRemainTimeAttackSec = 0;
  bool anyPrice = false;
  for (const auto& row : list) {
    UIDistractorSlot* slot = TakeSlot();
    if (!slot) continue;
    slot->UpdateUI(row, nullptr);
    // When several rows have a TIME, the last one sets the countdown: rows with 5 and 8 give 8
    // seconds.
    if (row.TIME > 0) {
      m_fRemainTimeAttackSec = m_fTime = static_cast<float>(row.TIME);
      ShowGauge(true);
    }
    // One paid row is enough to take the hint and its tip away; a price on a row with INDEX 0 does
    // not count.
    if (row.INDEX != 0 && row.PRICE > 0) anyPrice = true;
  }
  if (m_SpriteGauge) m_SpriteGauge->fillAmount = 1;
  m_RootOfHint->SetActive(!anyPrice);
  m_RootOfTip->SetActive(!anyPrice);
  m_fRemainActiveTimeOfHint = anyPrice ? 0 : kHINT_ACTIVE_TIME;
  PlaceSlots();
  Show();
  // Read aloud: the question, then the options in order.
  std::string said;
  for (auto* slot : m_ListSlot) {
    if (!slot->m_LabelText || slot->m_LabelText->Text().empty()) continue;
    if (!said.empty()) said += ". ";
    said += slot->m_LabelText->Text();
  }
  Tirvex::SelfVoicing::Say(said);
}

// Centres the stack on kSTART_Y. With the default values, three slots stand at -200, -300 and -400
// and two at -250 and -350. The delays of three slots are 0, 0.25 and 0.5 seconds, so the last
// arrives after 1 second. Each slot is put at the right edge at once, so that it waits there
// during its delay.
void UIDistractor::PlaceSlots() {
  const int n = static_cast<int>(m_ListSlot.size());
  for (int i = 0; i < n; ++i) {
    ui::Node* node = m_ListSlot[i]->GetNode();
    const float y =
        kSTART_Y + kSPACE * static_cast<float>(n - 1) / 2 - kSPACE * static_cast<float>(i);
    node->position = {kSCREEN_WIDTH, y};
    ui::Tween* tween = ui::Tween::Position(node, {0, y}, kTWEEN_ANI_DURATION);
    tween->from = ui::Tween::Of(platform::Vec2{kSCREEN_WIDTH, y});
    tween->delay = kTWEEN_ANI_INTERVAL * static_cast<float>(i);
    tween->ResetToBeginning();
    tween->Play(true);
  }
}

// Adds to whatever m_ListSlot already holds, so the menu has to start from a hidden screen or
// older slots stay in it.
void UIDistractor::AddSpinOffSelectUI(int textCode, int callbackEnum, int consumeItemCode,
                                      int consumeCount) {
  UIDistractorSlot* slot = TakeSlot();
  if (slot) slot->UpdateSpinOffUI(textCode, callbackEnum, consumeItemCode, consumeCount);
}

// Unlike UpdateUI, this must not call Hide first: that would return the slots just added to the
// pool.
void UIDistractor::UpdateSpinOffUI() {
  ShowGauge(false);
  m_fTime = m_fRemainTimeAttackSec = 0;
  m_RootOfHint->SetActive(false);
  m_RootOfTip->SetActive(false);
  m_fRemainActiveTimeOfHint = 0;
  PlaceSlots();
  Show();
}

void UIDistractor::SendSpinOff(int callbackEnum) {
  // The copy keeps the running handler alive if it sets a new one. Calling it after Hide lets it
  // open this menu again without having it closed straight away.
  auto handler = m_SpinOffHandler;
  Hide();
  if (handler) handler(callbackEnum);
}

bool UIDistractor::IsBusy() const {
  for (auto* slot : m_ListSlot)
    if (slot->m_bPending) return true;
  return false;
}

void UIDistractor::Update(const platform::FrameTime& time) {
  if (!GetNode() || !GetNode()->ActiveInHierarchy()) return;
  // The options stand on the talk box: when it rises over a banner, so do they.
  const UITalkBox* talk = GameManager::Instance().GetObject<UITalkBox>();
  const bool talkShown = talk && talk->GetNode() && talk->GetNode()->ActiveInHierarchy();
  GetNode()->position.y = m_fRestY + (talkShown ? talk->BannerLift() : 0);
  // The tip timer stands before the countdown's checks, so it also runs under another screen or
  // during a purchase. It hides only the tip; the hint button stays.
  if (m_fRemainActiveTimeOfHint > 0) {
    m_fRemainActiveTimeOfHint -= time.deltaTime;
    if (m_fRemainActiveTimeOfHint <= 0) {
      m_fRemainActiveTimeOfHint = 0;
      m_RootOfTip->SetActive(false);
    }
  }
  // The countdown waits while another screen is on top and while a purchase or a rewarded
  // advertisement of this choice is under way, so a late answer never meets a hidden choice.
  if (!m_RootOfGauge->ActiveSelf() || m_fTime <= 0 || IsBusy()) return;
  if (!GameManager::Instance().IsTop<UIDistractor>()) return;
  m_fRemainTimeAttackSec -= time.deltaTime;
  // m_fTime is above 0 here, so the division is sound; 2 seconds left of 8 fill a quarter. The
  // clamp covers the last frame, which can step below zero.
  if (m_SpriteGauge) m_SpriteGauge->fillAmount = std::max(0.f, m_fRemainTimeAttackSec / m_fTime);
  if (m_fRemainTimeAttackSec <= 0) TimeOver();
}

void UIDistractor::TimeOver() {
  // The first option without a time; the head row has no branch to jump to, so it is passed
  // over (jumping to it would leave the story waiting on a choice that is gone).
  const UIDistractorSlot* target = nullptr;
  for (auto* slot : m_ListSlot)
    if (slot->m_SelectData.TIME == 0 && !slot->IsHead()) {
      target = slot;
      break;
    }
  ShowGauge(false);
  m_fRemainTimeAttackSec = 0;
  if (!target) {
    // Every option is timed: nothing can be taken for the player, so the choice stays open.
    m_fTime = 0;
    platform::LogWarning("time attack ran out with no untimed option; the choice stays open");
    return;
  }
  // The index is copied before Hide, which releases the slot that target points to. MoveToNext
  // comes last, so a following choice shown here is not hidden again.
  const int index = target->m_SelectData.INDEX;
  auto& story = StoryManager::Instance();
  story.Notify(StoryManager::kNOTIFY::WrongChoice);
  Hide();
  story.MoveToNext(index);
}

void UIDistractor::OnBtnHint() {
  PlaySound(kSOUND_EFFECT::Hint);
  if (DataManager::Instance().HasItem(kHINT_ITEM, 1)) {
    NetworkManager::Instance().ReqUseItem(kHINT_ITEM, 1, [this] {
      // The answer arrives later, so the screen may have closed by then and have no slots left to
      // mark.
      if (!GetNode() || !GetNode()->ActiveInHierarchy()) return;
      MarkHint();
    });
    return;
  }
  auto& gm = GameManager::Instance();
  if (auto* popup = gm.GetObject<UIUpperBodyPopup>()) {
    const auto* line =
        StoryManager::Instance().GetEpisodeData(StoryManager::Instance().GetCurrentScriptIndex());
    popup->UpdateUI(kTEXT_NO_HINT, line ? line->CHA_CODE : 0);
    popup->UpdateObtainItem(kHINT_ITEM);
    popup->Show();
  }
}

// Picks the highest VALUE, and the earlier slot on a tie: values 1, 3, 3 mark the second. Hiding
// the button afterwards keeps a second hint from being spent on the same choice.
void UIDistractor::MarkHint() {
  UIDistractorSlot* best = nullptr;
  for (auto* slot : m_ListSlot) {
    if (slot->IsHead()) continue;
    if (!best || slot->m_SelectData.VALUE > best->m_SelectData.VALUE) best = slot;
  }
  if (best) best->SetHint(true);
  m_RootOfHint->SetActive(false);
}

// Clearing the list after the push keeps a slot from going back twice; a repeated call finds it
// empty and pushes nothing.
void UIDistractor::Hide() {
  for (auto* slot : m_ListSlot) slot->Release();
  if (!m_ListSlot.empty() && PoolManager::Exists()) PoolManager::Instance().Push(m_ListSlot);
  m_ListSlot.clear();
  m_fTime = m_fRemainTimeAttackSec = 0;
  TxLayer::Hide();
}
