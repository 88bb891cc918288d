#include "story/StoryPresenters.h"

#include "content/Constants.h"
#include "delivery/UIAsset.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/UIFade.h"
#include "frame/UIPopup.h"
#include "server/DataManager.h"
#include "services/AppLovinManager.h"
#include "story/SoundManager.h"
#include "story/StoryManager.h"

// Screens of later parts of the game; they are addressed by name only and skipped while they
// are not registered.
class UILobby;
class UIDLC;
class UICardInfo;
class UICardList;

#if __has_include("story/UITalkBox.h")
#include "story/UITalkBox.h"
#define STORY_HAS_TALK_BOX 1
#endif
#if __has_include("story/UITalkLog.h")
#include "story/UITalkLog.h"
#define STORY_HAS_TALK_LOG 1
#endif
#if __has_include("story/UICharacter.h")
#include "story/UICharacter.h"
#define STORY_HAS_CHARACTER 1
#endif
#if __has_include("story/UIBackground.h")
#include "story/UIBackground.h"
#define STORY_HAS_BACKGROUND 1
#endif
#if __has_include("story/UIScreenEffect.h")
#include "story/UIScreenEffect.h"
#define STORY_HAS_SCREEN_EFFECT 1
#endif
#if __has_include("story/UIAnimationEffect.h")
#include "story/UIAnimationEffect.h"
#define STORY_HAS_ANIMATION_EFFECT 1
#endif
#if __has_include("story/UIEntryEffect.h")
#include "story/UIEntryEffect.h"
#define STORY_HAS_ENTRY_EFFECT 1
#endif
#if __has_include("story/UIStoryOption.h")
#include "story/UIStoryOption.h"
#define STORY_HAS_STORY_OPTION 1
#endif
#if __has_include("story/UIDistractor.h")
#include "story/UIDistractor.h"
#define STORY_HAS_DISTRACTOR 1
#endif
#if __has_include("story/UICriticalSituation.h")
#include "story/UICriticalSituation.h"
#define STORY_HAS_CRITICAL 1
#endif
#if __has_include("story/UIFinishedEnding.h")
#include "story/UIFinishedEnding.h"
#define STORY_HAS_FINISHED_ENDING 1
#endif
#if __has_include("lobby/UIHallwayReward.h")
#include "lobby/UIHallwayReward.h"
#define STORY_HAS_REWARD_POPUP 1
#endif

namespace story {

namespace {
Tirvex::GameManager& Screens() { return Tirvex::GameManager::Instance(); }
}  // namespace

// --- advertisements and music

void ShowBanner() {
  if (AppLovinManager::Exists()) AppLovinManager::Instance().ShowBanner();
}

void HideBanner() {
  if (AppLovinManager::Exists()) AppLovinManager::Instance().HideBanner();
}

void ShowInterstitial(std::function<void()> close, std::function<void()> load) {
  if (!AppLovinManager::Exists()) {
    if (close) close();
    return;
  }
  AppLovinManager::Instance().ShowInterstitial(std::move(close), std::move(load));
}

void StopMusic() {
  if (Tirvex::SoundManager::Exists()) Tirvex::SoundManager::Instance().StopBGM();
}

// --- screens around the story

void HideLobby() { Screens().Hide<UILobby>(); }

void HideChapterScreens() {
  Screens().Hide<UIDLC>();
  Screens().Hide<UILobby>();
}

void HideCardScreens() {
  Screens().Hide<UICardInfo>();
  Screens().Hide<UICardList>();
  Screens().Hide<UILobby>();
}

void ShowScreensAfterStory() {
  Screens().Show<Tirvex::UIAsset>();
  Screens().Show<UILobby>();
  Screens().Show<UIDLC>();
  Screens().Show<UICardInfo>();
  Screens().Show<UICardList>();
  constexpr int kLOBBY_SHOW_LOBBY_SCENE = 1;
  Screens().Notify<UILobby>(kLOBBY_SHOW_LOBBY_SCENE);
}

void NotifyAsset(int notify) { Screens().Notify<Tirvex::UIAsset>(notify); }
void HideAsset() { Screens().Hide<Tirvex::UIAsset>(); }

// --- a start

void OpenStoryStart(StoryManager& story, int32_t episodeNo, int32_t dlcTitle,
                    int32_t cardStoryIndex) {
  (void)episodeNo;
  if (const auto* first = story.GetEpisodeData(1))
    if (!first->BG.empty() && first->BG != "0") UpdateBackground(first->BG);
  ShowBackground();
#ifdef STORY_HAS_ENTRY_EFFECT
  Screens().Push<UIEntryEffect>(
      [dlcTitle, cardStoryIndex](UIEntryEffect* card) {
        if (!card) return;
        if (dlcTitle != 0) card->UpdateDLCTitle(dlcTitle);
        if (cardStoryIndex != 0) card->UpdateCardTitle(cardStoryIndex);
      },
      UIEntryEffect::kPREFAB);
#else
  (void)dlcTitle;
  (void)cardStoryIndex;
#endif
#ifdef STORY_HAS_STORY_OPTION
  if (Screens().HasKey<UIStoryOption>())
    Screens().Show<UIStoryOption>();
  else
    Screens().Push<UIStoryOption>(UIStoryOption::kPREFAB);
#endif
  ClearTalkLog();
  // Without a title card nobody would begin the story.
  if (!IsEntryCardActive()) story.Notify(StoryManager::kNOTIFY::BeginEpisode);
}

bool IsEntryCardActive() {
#ifdef STORY_HAS_ENTRY_EFFECT
  return Screens().HasKey<UIEntryEffect>();
#else
  return false;
#endif
}

void CloseOptions() {
#ifdef STORY_HAS_STORY_OPTION
  Screens().Pop<UIStoryOption>();
#endif
}

void NotifyAutoChanged() {
#ifdef STORY_HAS_STORY_OPTION
  constexpr int kOPTION_UPDATE_AUTO_STATUS = 0;
  Screens().Notify<UIStoryOption>(kOPTION_UPDATE_AUTO_STATUS);
#endif
#ifdef STORY_HAS_TALK_BOX
  Screens().Notify<UITalkBox>(UITalkBox::kNOTIFY::UpdateAuto);
#endif
}

void ClearTalkLog() {
#ifdef STORY_HAS_TALK_LOG
  UITalkLog::Clear();
#endif
}

// --- presenters

bool UpdateTalkBox(int32_t nameCode, const std::string& talk) {
#ifdef STORY_HAS_TALK_BOX
  if (auto* box = Screens().GetObject<UITalkBox>()) {
    box->UpdateUI(nameCode, talk);
    return true;
  }
#else
  (void)nameCode;
  (void)talk;
#endif
  return false;
}

void ShowTalkBox() {
#ifdef STORY_HAS_TALK_BOX
  Screens().Show<UITalkBox>();
#endif
}

void HideTalkBox() {
#ifdef STORY_HAS_TALK_BOX
  Screens().Hide<UITalkBox>();
#endif
}

void HideTalkBoxFrame() {
#ifdef STORY_HAS_TALK_BOX
  Screens().Notify<UITalkBox>(UITalkBox::kNOTIFY::HideTalkBox);
#endif
}

bool UpdateCharacter(const Tirvex::EPISODE_DATA& line) {
#ifdef STORY_HAS_CHARACTER
  if (auto* character = Screens().GetObject<UICharacter>()) {
    character->UpdateUI(line);
    return true;
  }
#else
  (void)line;
#endif
  return false;
}

void ShowCharacter() {
#ifdef STORY_HAS_CHARACTER
  Screens().Show<UICharacter>();
#endif
}

void HideCharacter() {
#ifdef STORY_HAS_CHARACTER
  Screens().Hide<UICharacter>();
#endif
}

void UpdateBackground(const std::string& name) {
#ifdef STORY_HAS_BACKGROUND
  if (auto* background = Screens().GetObject<UIBackground>()) background->UpdateUI(name);
#else
  (void)name;
#endif
}

void ShowBackground() {
#ifdef STORY_HAS_BACKGROUND
  Screens().Show<UIBackground>();
#endif
}

void HideBackground() {
#ifdef STORY_HAS_BACKGROUND
  Screens().Hide<UIBackground>();
#endif
}

bool UpdateScreenEffect(int32_t effect, bool isSkipToDistractor, LineContinuation continuation) {
#ifdef STORY_HAS_SCREEN_EFFECT
  if (auto* layer = Screens().GetObject<UIScreenEffect>()) {
    layer->UpdateUI(effect, isSkipToDistractor, std::move(continuation));
    return true;
  }
#else
  (void)effect;
  (void)isSkipToDistractor;
  (void)continuation;
#endif
  return false;
}

void HideScreenEffect() {
#ifdef STORY_HAS_SCREEN_EFFECT
  Screens().Hide<UIScreenEffect>();
#endif
}

bool UpdateAnimationEffect(const std::string& name) {
#ifdef STORY_HAS_ANIMATION_EFFECT
  if (auto* layer = Screens().GetObject<UIAnimationEffect>()) {
    layer->UpdateUI(name);
    return true;
  }
#else
  (void)name;
#endif
  return false;
}

void UpdateAnimationItem(int32_t itemCode) {
#ifdef STORY_HAS_ANIMATION_EFFECT
  if (auto* layer = Screens().GetObject<UIAnimationEffect>()) layer->UpdateUI(itemCode);
#else
  (void)itemCode;
#endif
}

void HideAnimationEffect() {
#ifdef STORY_HAS_ANIMATION_EFFECT
  Screens().Hide<UIAnimationEffect>();
#endif
}

void HideAnimationEffectIfShown() {
#ifdef STORY_HAS_ANIMATION_EFFECT
  if (auto* layer = Screens().GetObject<UIAnimationEffect>())
    if (layer->IsActive()) layer->Hide();
#endif
}

void EndEffects() {
  constexpr int kEND_EFFECT = 0;
#ifdef STORY_HAS_TALK_BOX
  Screens().Notify<UITalkBox>(kEND_EFFECT);
#endif
#ifdef STORY_HAS_CHARACTER
  Screens().Notify<UICharacter>(kEND_EFFECT);
#endif
#ifdef STORY_HAS_SCREEN_EFFECT
  Screens().Notify<UIScreenEffect>(kEND_EFFECT);
#endif
#ifdef STORY_HAS_ANIMATION_EFFECT
  Screens().Notify<UIAnimationEffect>(kEND_EFFECT);
#endif
  (void)kEND_EFFECT;
}

// --- choices and endings

bool UpdateDistractor(const std::vector<Tirvex::SELECT_DATA>& rows) {
#ifdef STORY_HAS_DISTRACTOR
  if (auto* screen = Screens().GetObject<UIDistractor>()) {
    screen->UpdateUI(rows);
    return true;
  }
#else
  (void)rows;
#endif
  return false;
}

void HideDistractor() {
#ifdef STORY_HAS_DISTRACTOR
  Screens().Hide<UIDistractor>();
#endif
}

bool UpdateCriticalSituation(const Tirvex::SELECT_CRITICAL_DATA& data) {
#ifdef STORY_HAS_CRITICAL
  if (auto* screen = Screens().GetObject<UICriticalSituation>()) {
    screen->UpdateUI(data);
    return true;
  }
#else
  (void)data;
#endif
  return false;
}

void HideCriticalSituation() {
#ifdef STORY_HAS_CRITICAL
  Screens().Hide<UICriticalSituation>();
#endif
}

bool OpenRewardPopup(const Tirvex::ITEM_DATA& item, bool adButton,
                     std::function<void()> onClose) {
#ifdef STORY_HAS_REWARD_POPUP
  if (auto* popup = UIHallwayReward::Open()) {
    popup->SetDisposeCallback(std::move(onClose));
    popup->UpdateUI(item, adButton);
    return true;
  }
#else
  (void)item;
  (void)adButton;
#endif
  if (onClose) onClose();
  return false;
}

void OpenFinishedEnding(int32_t charCode) {
#ifdef STORY_HAS_FINISHED_ENDING
  UIFinishedEnding::Open(charCode);
#else
  (void)charCode;
#endif
}

// --- the fade and the give-up question

bool IsFadeRegistered() { return Screens().HasKey<UIFade>(); }

void OpenFade(std::function<void()> midpoint) {
  Screens().Push<UIFade>(Constants::kPREFAB_UI_FADE);
  if (auto* fade = Screens().GetObject<UIFade>()) {
    fade->SetCallback(std::move(midpoint));
    return;
  }
  if (midpoint) midpoint();
}

void AskGiveUp(std::function<void()> confirm) {
  auto* popup = Screens().GetObject<UIPopup>();
  if (!popup) return;
  constexpr int kTEXT_GIVE_UP = 600037;
  popup->UpdateUI(kTEXT_GIVE_UP);
  popup->UpdateConfirmBtn(true, std::move(confirm));
  popup->UpdateCancelBtn(true, {});
  popup->Show();
}

}  // namespace story
