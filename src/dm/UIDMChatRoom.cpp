/*
 * Draws the chat that the engine plays and returns the player's taps to it. Each message takes a
 * pooled bubble, placed at m_StackY, which then moves down by the bubble's height; an ending
 * picture is shown in place of a bubble. A Button line pauses the engine and lights Send, and a
 * tap there either opens the choices or moves the engine on. The bubbles and options belong to the
 * pools and go back when the room is disposed of.
 */
#include "dm/UIDMChatRoom.h"

#include <algorithm>

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "dm/DMManager.h"
#include "dm/UIDMAffection.h"
#include "dm/UIDMChatSlot.h"
#include "dm/UIDMList.h"
#include "dm/UIDMSelectSlot.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "localization/LocalizationSettings.h"
#include "platform/Host.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Template.h"
#include "platform/ui/Texture.h"
#include "story/SoundManager.h"

using Tirvex::GameManager;
using Tirvex::PoolManager;

namespace {
constexpr int kCHAT_SLOT_POOL = 16;
constexpr int kSELECT_SLOT_POOL = 3;
constexpr const char* kLOBBY_MUSIC = "LOBBY";

DMManager& Engine() {
  return DMManager::Instance();
}
void PlayTouch() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_01);
}
}  // namespace

void UIDMChatRoom::RegisterTemplateClasses() {
  ui::Factory::Bind<UIDMChatRoom>("UIDMChatRoom");
  ui::Factory::Bind<UIDMChatSlot>("UIDMChatSlot");
  ui::Factory::Bind<UIDMSelectSlot>("UIDMSelectSlot");
  ui::Factory::Bind<UIDMAffection>("UIDMAffection");
}

// ==== life cycle

void UIDMChatRoom::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  auto widget = [this]<typename T>(const char* path, T*& out) {
    ui::Node* node = FindPart(path);
    out = node ? node->GetComponent<T>() : nullptr;
    if (node && !out) ReportBindFailure(std::string(path) + " (widget)");
  };
  widget("Top/Title", m_LabelTitle);
  m_RootOfExitHighlight = FindPart("Top/Exit/Highlight");
  widget("Background", m_SpriteBG);
  widget("Scroll", m_ScrollView);
  m_RootOfContent = m_ScrollView ? m_ScrollView->Content() : nullptr;
  if (m_ScrollView && !m_RootOfContent) ReportBindFailure("Scroll content");
  m_RootOfChoices = FindPart("Choices");
  m_RootOfChoiceSlots = FindPart("Choices/Slots");
  widget("Bottom/Send", m_SpriteSend);
  widget("Ending", m_TextureEnding);
  m_ListOfSpeed.clear();
  if (ui::Node* speeds = FindPart("Bottom/Speed"))
    for (int i = 0;; ++i) {
      // Buttons are named 0, 1, 2 and so on, and the search ends at the first gap: with 0, 1 and
      // 3, only two speeds exist.
      ui::Node* button = speeds->Find(std::to_string(i));
      if (!button) break;
      m_ListOfSpeed.push_back(button);
    }
  if (m_ListOfSpeed.empty()) ReportBindFailure("Bottom/Speed/0");
  BindHandler("OnTouchSend", [this] { OnTouchSend(); });
  BindHandler("OnTouchSpeed", [this] { OnTouchSpeed(); });
  BindHandler("OnTouchExit", [this] { OnTouchExit(); });
  // The code below uses the bound parts without null checks, so it must not run after a failed
  // binding.
  if (BindFailed()) return;

  auto& pools = PoolManager::Instance();
  // A pool left by an earlier room is used again instead of being created twice.
  if (!pools.HasType<UIDMChatSlot>())
    pools.Create<UIDMChatSlot>(UIDMChatSlot::kPREFAB, kCHAT_SLOT_POOL);
  if (!pools.HasType<UIDMSelectSlot>())
    pools.Create<UIDMSelectSlot>(UIDMSelectSlot::kPREFAB, kSELECT_SLOT_POOL);
  Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas, kBG_ATLAS);
  Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas,
                                                  UIDMChatSlot::kPORTRAIT_ATLAS);
  m_RootOfExitHighlight->SetActive(false);
  m_RootOfChoices->SetActive(false);
  m_TextureEnding->GetNode()->SetActive(false);
  // The clamp keeps the index on an existing button: an engine speed of 3 with two buttons selects
  // index 1. The bind check above ensures there is at least one.
  m_SpeedIndex = std::clamp(int(Engine().Auto()), 0, SpeedCount() - 1);
  ShowSpeed();
  SetSendEnabled(false);
}

void UIDMChatRoom::DisposeObject() {
  // The engine lets go of the room first, so a late server reply finds no room to call. This also
  // ends a music fade and restores the volume before the lobby music starts.
  if (DMManager::Exists()) {
    Engine().Notify(DMManager::kNOTIFY::FinishDM);
    Engine().ForgetChatRoom(this);
  }
  GameManager::Instance().Notify<UIDMList>(UIDMList::kNOTIFY::UpdateNewDM);
  if (Tirvex::SoundManager::Exists())
    Tirvex::SoundManager::Instance().PlayBGM(kBUNDLE_NAME::Sound, kLOBBY_MUSIC);
  DropOptions();
  // Bubbles are returned before the base class disposes of the room that holds them.
  if (PoolManager::Exists()) PoolManager::Instance().Push(m_ListOfChatSlot);
  m_ListOfChatSlot.clear();
  TxLayer::DisposeObject();
}

void UIDMChatRoom::Update(const platform::FrameTime& time) {
  if (!m_bEndingFade) return;
  m_EndingElapsed += time.deltaTime;
  // Half a second into a 2 s fade-out, t is 0.25 and alpha 0.75. A length of 0 jumps straight to
  // the end value.
  const float t = m_EndingTime > 0 ? std::min(1.f, m_EndingElapsed / m_EndingTime) : 1.f;
  m_TextureEnding->GetNode()->alpha = m_EndingFrom + (m_EndingTo - m_EndingFrom) * t;
  if (t >= 1) m_bEndingFade = false;
}

void UIDMChatRoom::OnEscapeEvent() {
  PlayTouch();
  GameManager::Instance().Pop<UIDMChatRoom>();
}

void UIDMChatRoom::OnTouchExit() {
  OnEscapeEvent();
}

void UIDMChatRoom::Notify(int value) {
  NotifyRoom(static_cast<kNOTIFY>(value));
}

// ==== what the engine asks

void UIDMChatRoom::UpdateUI(int32_t charCode) {
  m_LabelTitle->SetText(Tirvex::FrameTexts::Get(charCode, true));
}

void UIDMChatRoom::UpdateBG(const std::string& imageName, std::function<void()> then) {
  m_SpriteBG->Set(kBG_ATLAS, imageName);
  if (then) then();
}

void UIDMChatRoom::UpdateScript(const DMIllustData& illust, const DMScriptData& script,
                                std::function<void()> then) {
  ui::Node* ending = m_TextureEnding->GetNode();
  if (illust.TYPE == DMIllustData::kTYPE::Ending) {
    const bool korean = LocalizationSettings::Instance().IsCurrentLanguage(Language::Korean);
    m_TextureEnding->SetImage(
        Tirvex::ResourceManager::Instance().LoadBundleResource<Tirvex::ResourceManager::ImagePtr>(
            kBUNDLE_NAME::Textures, UIDMChatSlot::PicturePath(illust, korean)));
    ending->SetActive(true);
    // Without an effect both ends are 1 and the picture is simply opaque; FadeIn runs from 0 to 1
    // and FadeOut from 1 to 0.
    m_bEndingFade = illust.EFFECT != DMIllustData::kEFFECT::None;
    m_EndingFrom = illust.EFFECT == DMIllustData::kEFFECT::FadeIn ? 0.f : 1.f;
    m_EndingTo = illust.EFFECT == DMIllustData::kEFFECT::FadeOut ? 0.f : 1.f;
    // The fade takes as long as the engine's last line delay, so a faster chat speed shortens it
    // as well.
    m_EndingTime = Engine().GetDelay();
    m_EndingElapsed = 0;
    ending->alpha = m_EndingFrom;
    return;  // an ending picture is the whole line: nothing follows it
  }
  ending->SetActive(false);
  m_bEndingFade = false;
  const bool button = script.TYPE == DMScriptData::kTYPE::Button;
  if (button) {
    // The engine has already scheduled its next step, so this pause holds that step until Send or
    // a reply resumes it.
    Engine().Notify(DMManager::kNOTIFY::PauseDM);
    SetSendEnabled(true);
  }
  if (auto* slot = PoolManager::Instance().Pop<UIDMChatSlot>(m_RootOfContent)) {
    slot->UpdateUI(illust, script, DMManager::TextOf(script));
    slot->GetNode()->position = {0, m_StackY};
    // A Button bubble does not use up space, because it is hidden once answered. Placed at -300,
    // it leaves the cursor there and the next bubble takes the same spot.
    if (!button) m_StackY -= slot->Height();
    m_ListOfChatSlot.push_back(slot);
  }
  PinScroll();
  // Runs even if the pool gave no bubble, so a choice list attached to the line is still offered.
  if (then) then();
}

void UIDMChatRoom::UpdateSelect(const std::vector<DMSelectData>& options) {
  // Options of an earlier choice go back to the pool first. The new ones are only prepared here;
  // their panel opens when the player taps Send.
  DropOptions();
  const float n = float(options.size());
  for (size_t i = 0; i < options.size(); ++i) {
    auto* slot = PoolManager::Instance().Pop<UIDMSelectSlot>(m_RootOfChoiceSlots);
    if (!slot) break;
    slot->UpdateUI(options[i], Engine().GetText(options[i].BUTTON_INDEX));
    // Centres the options around 0 with the first on top: three stand at +1, 0 and -1 times
    // kSELECT_SPACE, two at +0.5 and -0.5.
    slot->GetNode()->position = {0, kSELECT_SPACE * ((n - 1) / 2 - float(i))};
    m_ListOfSelectSlot.push_back(slot);
  }
}

void UIDMChatRoom::UpdateFinishDM() {
  if (auto* slot = PoolManager::Instance().Pop<UIDMChatSlot>(m_RootOfContent)) {
    slot->UpdateFinish();
    slot->GetNode()->position = {0, m_StackY};
    m_StackY -= slot->Height();
    m_ListOfChatSlot.push_back(slot);
  }
  PinScroll();
  m_RootOfExitHighlight->SetActive(true);
}

void UIDMChatRoom::NotifyRoom(kNOTIFY notify) {
  switch (notify) {
    case kNOTIFY::Select:
      // The last bubble is the Button line that asked for the choice; hiding it frees its place
      // for the reply.
      HideLastBubble();
      m_RootOfChoices->SetActive(false);
      SetSendEnabled(false);
      DropOptions();
      break;
    case kNOTIFY::ActiveButton:
      SetSendEnabled(true);
      break;
    case kNOTIFY::ActiveParticleExit:
      m_RootOfExitHighlight->SetActive(true);
      break;
    case kNOTIFY::DeactiveParticleExit:
      m_RootOfExitHighlight->SetActive(false);
      break;
  }
}

void UIDMChatRoom::ShowAffection(int32_t charCode, std::function<void()> then) {
  auto& screens = GameManager::Instance();
  // Popping an old gauge drops its continuation, since that runs only from the gauge's own Update.
  if (screens.HasKey<UIDMAffection>()) screens.Pop<UIDMAffection>();
  bool shown = false;
  // The lambda captures locals by reference, so it relies on Push calling it before returning. If
  // no gauge appears, the continuation runs below; otherwise the reply would never be applied.
  screens.Push<UIDMAffection>(
      [&](UIDMAffection* gauge) {
        shown = true;
        gauge->UpdateUI(charCode, then);
      },
      UIDMAffection::kPREFAB);
  if (!shown && then) then();  // no gauge to wait for
}

// ==== handlers

void UIDMChatRoom::OnTouchSend() {
  if (!m_bSendEnabled) return;
  PlayTouch();
  // Send stays lit while the choices are open; picking a reply turns it off through the Select
  // notification.
  if (Engine().GetState() == DMManager::kSTATE::Select) {
    m_RootOfChoices->SetActive(true);
    return;
  }
  // Must precede MoveToNext: the engine does not resume while Send is enabled, and the next line
  // may be a Button line that lights it again.
  SetSendEnabled(false);
  HideLastBubble();
  Engine().MoveToNext(Engine().GetCurrentIndex() + 1);
}

void UIDMChatRoom::OnTouchSpeed() {
  PlayTouch();
  // Wraps from the last speed to the first: with four buttons, 3 goes to 0. The index doubles as
  // the kAUTO value, so the buttons must follow that enum's order.
  m_SpeedIndex = (m_SpeedIndex + 1) % std::max(1, SpeedCount());
  ShowSpeed();
  Engine().Auto(static_cast<DMManager::kAUTO>(m_SpeedIndex));
}

// ==== helpers

bool UIDMChatRoom::IsChoicesOpen() const {
  return m_RootOfChoices && m_RootOfChoices->ActiveSelf();
}
bool UIDMChatRoom::IsExitHighlighted() const {
  return m_RootOfExitHighlight && m_RootOfExitHighlight->ActiveSelf();
}
bool UIDMChatRoom::IsEndingShown() const {
  return m_TextureEnding && m_TextureEnding->GetNode()->ActiveSelf();
}

void UIDMChatRoom::ShowSpeed() {
  for (size_t i = 0; i < m_ListOfSpeed.size(); ++i)
    m_ListOfSpeed[i]->SetActive(int(i) == m_SpeedIndex);
}

void UIDMChatRoom::SetSendEnabled(bool enabled) {
  m_bSendEnabled = enabled;
  if (m_SpriteSend) m_SpriteSend->SetSpriteName(enabled ? "button_accent" : "button_grey");
}

void UIDMChatRoom::HideLastBubble() {
  // The bubble is only hidden and stays in the list, so that disposal still returns it to the
  // pool.
  if (!m_ListOfChatSlot.empty()) m_ListOfChatSlot.back()->GetNode()->SetActive(false);
}

void UIDMChatRoom::DropOptions() {
  // Also called during disposal, when the pool manager may already be gone.
  if (PoolManager::Exists()) PoolManager::Instance().Push(m_ListOfSelectSlot);
  m_ListOfSelectSlot.clear();
}

void UIDMChatRoom::PinScroll() {
  if (!m_ScrollView) return;
  const float view = m_ScrollView->GetNode()->size.y;
  // Motion is stopped first so that a scroll in progress does not carry the view away from the new
  // position. Content that fits within the view plus the margin stays at 0; taller content goes to
  // 1.
  m_ScrollView->StopMotion();
  m_ScrollView->SetDragAmount(0, StackedHeight() > view + kPIN_MARGIN ? 1.f : 0.f);
}
