/*
 * Carries the story player's requests to its screens, the advertisement manager and the sound
 * manager. Most functions find their screen by type in the GameManager registry and pass the call
 * on. Those that start an effect report whether a screen took it, and StoryManager keeps or clears
 * its waiting flags by that answer. The midpoint of a fade and the close of a reward popup or
 * interstitial run here at once when nothing can show them, so that the story still goes on.
 */
#include "story/StoryPresenters.h"

#include "content/Constants.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/UIFade.h"
#include "frame/UIPopup.h"
#include "server/DataManager.h"
#include "services/AppLovinManager.h"
#include "story/SoundManager.h"
#include "story/StoryManager.h"
#include "story/UIAsset.h"

// Screens of later parts of the game; they are addressed by name only and skipped while they
// are not registered.
class UIDLC;
class UICardInfo;
class UICardList;

#include "story/UIAnimationEffect.h"
#include "story/UIBackground.h"
#include "story/UICharacter.h"
#include "story/UICriticalSituation.h"
#include "story/UIDistractor.h"
#include "story/UIEntryEffect.h"
#include "story/UIFinishedEnding.h"
#include "story/UIHallwayReward.h"
#include "story/UIInputNickName.h"
#include "story/UIScreenEffect.h"
#include "story/UIStoryOption.h"
#include "story/UITalkBox.h"
#include "story/UITalkLog.h"

namespace story {

namespace {
Tirvex::GameManager& Screens() {
  return Tirvex::GameManager::Instance();
}
}  // namespace

// --- advertisements and music

void ShowBanner() {
  if (AppLovinManager::Exists()) AppLovinManager::Instance().ShowBanner();
}

void HideBanner() {
  if (AppLovinManager::Exists()) AppLovinManager::Instance().HideBanner();
}

void ShowInterstitial(std::function<void()> close, std::function<void()> load) {
  // FinishedEpisode disposes of the story inside close, so close has to run even when no
  // advertisement can; load is dropped then.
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

namespace {
// One set of hooks for the whole program, built on first use, so it exists whenever the lobby sets
// it. SetLobbyHooks replaces both parts together.
LobbyHooks& Lobby() {
  static LobbyHooks hooks;
  return hooks;
}
}  // namespace

void SetLobbyHooks(LobbyHooks hooks) { Lobby() = std::move(hooks); }

void HideLobby() {
  if (Lobby().hide) Lobby().hide();
}

void HideChapterScreens() {
  Screens().Hide<UIDLC>();
  HideLobby();
}

void HideCardScreens() {
  Screens().Hide<UICardInfo>();
  Screens().Hide<UICardList>();
  HideLobby();
}

void ShowScreensAfterStory() {
  Screens().Show<Tirvex::UIAsset>();
  if (Lobby().showAfterStory) Lobby().showAfterStory();
  Screens().Show<UIDLC>();
  Screens().Show<UICardInfo>();
  Screens().Show<UICardList>();
}

void NotifyAsset(int notify) {
  Screens().Notify<Tirvex::UIAsset>(notify);
}
void HideAsset() {
  Screens().Hide<Tirvex::UIAsset>();
}

// --- a start

void OpenStoryStart(StoryManager& story, int32_t episodeNo, int32_t dlcTitle,
                    int32_t cardStoryIndex) {
  (void)episodeNo;
  if (const auto* first = story.GetEpisodeData(1))
    if (!first->BG.empty() && first->BG != "0") UpdateBackground(first->BG);
  ShowBackground();
  Screens().Push<UIEntryEffect>(
      [dlcTitle, cardStoryIndex](UIEntryEffect* card) {
        if (!card) return;
        // Zero means no such title: with dlcTitle 0 and cardStoryIndex 3 only the card title is
        // set.
        if (dlcTitle != 0) card->UpdateDLCTitle(dlcTitle);
        if (cardStoryIndex != 0) card->UpdateCardTitle(cardStoryIndex);
      },
      UIEntryEffect::kPREFAB);
  if (Screens().HasKey<UIStoryOption>())
    Screens().Show<UIStoryOption>();
  else
    Screens().Push<UIStoryOption>(UIStoryOption::kPREFAB);
  // Has to come before the story can begin: BeginEpisode plays the first line within the Notify
  // call below, and a later clear would follow that line.
  ClearTalkLog();
  // Without a title card nobody would begin the story.
  if (!IsEntryCardActive()) story.Notify(StoryManager::kNOTIFY::BeginEpisode);
}

// Being registered counts here, not being visible. IsAdvanceHeld refuses taps and fast-forward
// while this is true, so the card has to leave the registry, not just hide, to release them.
bool IsEntryCardActive() {
  return Screens().HasKey<UIEntryEffect>();
}

// SkipToDistractor asks this before each further line, so a prompt opened by one line ends the run
// there.
bool IsNicknamePromptOpen() {
  return Screens().IsActive<UIInputNickName>();
}

bool IsRewardPopupOpen() {
  return Screens().IsActive<UIHallwayReward>();
}

void CloseOptions() {
  Screens().Pop<UIStoryOption>();
}

void NotifyAutoChanged() {
  constexpr int kOPTION_UPDATE_AUTO_STATUS = 0;
  Screens().Notify<UIStoryOption>(kOPTION_UPDATE_AUTO_STATUS);
  Screens().Notify<UITalkBox>(UITalkBox::kNOTIFY::UpdateAuto);
}

void ClearTalkLog() {
  UITalkLog::Clear();
}

// --- presenters

bool UpdateTalkBox(int32_t nameCode, const std::string& talk) {
  if (auto* box = Screens().GetObject<UITalkBox>()) {
    box->UpdateUI(nameCode, talk);
    return true;
  }
  return false;
}

void ShowTalkBox() {
  Screens().Show<UITalkBox>();
}

void HideTalkBox() {
  Screens().Hide<UITalkBox>();
}

void HideTalkBoxFrame() {
  Screens().Notify<UITalkBox>(UITalkBox::kNOTIFY::HideTalkBox);
}

bool UpdateCharacter(const Tirvex::EPISODE_DATA& line) {
  if (auto* character = Screens().GetObject<UICharacter>()) {
    character->UpdateUI(line);
    return true;
  }
  return false;
}

void ShowCharacter() {
  Screens().Show<UICharacter>();
}

void HideCharacter() {
  Screens().Hide<UICharacter>();
}

void UpdateBackground(const std::string& name) {
  if (auto* background = Screens().GetObject<UIBackground>()) background->UpdateUI(name);
}

void ShowBackground() {
  Screens().Show<UIBackground>();
}

void HideBackground() {
  Screens().Hide<UIBackground>();
}

// True means the layer now owns the continuation and decides when the line's talk and direction
// play. On false the continuation has not run; PlayLine kept its own copy and calls that instead.
bool UpdateScreenEffect(int32_t effect, bool isSkipToDistractor, LineContinuation continuation) {
  if (auto* layer = Screens().GetObject<UIScreenEffect>()) {
    layer->UpdateUI(effect, isSkipToDistractor, std::move(continuation));
    return true;
  }
  return false;
}

void HideScreenEffect() {
  Screens().Hide<UIScreenEffect>();
}

// PlayDirection raises m_IsAniEffect before this call, so an end reported during the call is not
// overwritten. On false it lowers the flag again, since no layer would report the end.
bool UpdateAnimationEffect(const std::string& name) {
  if (auto* layer = Screens().GetObject<UIAnimationEffect>()) {
    layer->UpdateUI(name);
    return true;
  }
  return false;
}

void UpdateAnimationItem(int32_t itemCode) {
  if (auto* layer = Screens().GetObject<UIAnimationEffect>()) layer->UpdateUI(itemCode);
}

void HideAnimationEffect() {
  Screens().Hide<UIAnimationEffect>();
}

void HideAnimationEffectIfShown() {
  if (auto* layer = Screens().GetObject<UIAnimationEffect>())
    if (layer->IsActive()) layer->Hide();
}

// Changes no waiting flag itself; StoryManager::Notify lowers each flag when the matching End
// value reaches it.
void EndEffects() {
  constexpr int kEND_EFFECT = 0;
  Screens().Notify<UITalkBox>(kEND_EFFECT);
  Screens().Notify<UICharacter>(kEND_EFFECT);
  Screens().Notify<UIScreenEffect>(kEND_EFFECT);
  Screens().Notify<UIAnimationEffect>(kEND_EFFECT);
  (void)kEND_EFFECT;
}

// --- choices and endings

bool UpdateDistractor(const std::vector<Tirvex::SELECT_DATA>& rows) {
  if (auto* screen = Screens().GetObject<UIDistractor>()) {
    screen->UpdateUI(rows);
    return true;
  }
  return false;
}

void HideDistractor() {
  Screens().Hide<UIDistractor>();
}

bool UpdateCriticalSituation(const Tirvex::SELECT_CRITICAL_DATA& data) {
  if (auto* screen = Screens().GetObject<UICriticalSituation>()) {
    screen->UpdateUI(data);
    return true;
  }
  return false;
}

void HideCriticalSituation() {
  Screens().Hide<UICriticalSituation>();
}

// On false onClose has already run, so a caller must not run it again; this differs from
// UpdateScreenEffect, where false leaves the callback to the caller.
bool OpenRewardPopup(const Tirvex::ITEM_DATA& item, bool adButton, std::function<void()> onClose) {
  if (auto* popup = UIHallwayReward::Open()) {
    popup->SetDisposeCallback(std::move(onClose));
    popup->UpdateUI(item, adButton);
    return true;
  }
  if (onClose) onClose();
  return false;
}

void OpenFinishedEnding(int32_t charCode) {
  UIFinishedEnding::Open(charCode);
}

// --- the fade and the give-up question

bool IsFadeRegistered() {
  return Screens().HasKey<UIFade>();
}

void OpenFade(std::function<void()> midpoint) {
  Screens().Push<UIFade>(Constants::kPREFAB_UI_FADE);
  // The push may leave no fade to find, hence the second lookup. The midpoint is moved only inside
  // this branch, so the direct call below still holds it.
  if (auto* fade = Screens().GetObject<UIFade>()) {
    fade->SetCallback(std::move(midpoint));
    return;
  }
  if (midpoint) midpoint();
}

void AskGiveUp(std::function<void()> confirm) {
  auto* popup = Screens().GetObject<UIPopup>();
  // Unlike the fade, a missing popup does not run the callback: giving up needs the player's
  // answer.
  if (!popup) return;
  constexpr int kTEXT_GIVE_UP = 600037;
  popup->UpdateUI(kTEXT_GIVE_UP);
  popup->UpdateConfirmBtn(true, std::move(confirm));
  popup->UpdateCancelBtn(true, {});
  popup->Show();
}

}  // namespace story
