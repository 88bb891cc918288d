#pragma once
// What the story player asks of the screens around it, in one place: the presenters (talk box,
// character, background, screen effect, illustration layer, title card, talk log), the choice
// and critical screens, the reward and finished-ending popups, the fade, the advertisements and
// the screens a story hides and shows again (lobby, asset bar, chapter and card screens).
//
// Every screen is looked up in the registry; one that is not registered is skipped, and the
// functions that start an effect answer false then, so that the player does not wait for an
// effect nobody runs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/records/CommonData.h"
#include "frame/UIAssetNotify.h"
#include "story/StoryData.h"

class StoryManager;

namespace story {

using LineContinuation = std::function<void(bool isPlayDirection, bool isPlayTalk)>;

// --- advertisements and music
void ShowBanner();
void HideBanner();
// An interstitial; without the advertisement manager the close runs at once.
void ShowInterstitial(std::function<void()> close, std::function<void()> load);
void StopMusic();

// --- screens around the story
// The lobby's part when a story starts (hide) and when it is left (show, then its lobby
// scene); set by the lobby, empty parts do nothing.
struct LobbyHooks {
  std::function<void()> hide;
  std::function<void()> showAfterStory;
};
void SetLobbyHooks(LobbyHooks hooks);
void HideLobby();
void HideChapterScreens();
void HideCardScreens();
// Shows asset bar, lobby, chapter screen, card info and list; the lobby shows its scene.
void ShowScreensAfterStory();
// One of the currency bar's numbers (UIAssetNotify).
void NotifyAsset(int notify);
void HideAsset();

// --- a start: the background of line 1, the options bar, the title card (with a chapter or
// card title when nonzero), an empty talk log. The title card's close begins the story; without
// a title card it begins at once.
void OpenStoryStart(StoryManager& story, int32_t episodeNo, int32_t dlcTitle,
                    int32_t cardStoryIndex);
bool IsEntryCardActive();
// The nickname prompt is waiting for a name.
bool IsNicknamePromptOpen();
bool IsRewardPopupOpen();
void CloseOptions();
// Auto-play changed: the options bar and the talk box update.
void NotifyAutoChanged();
void ClearTalkLog();

// --- presenters; Update* answer false when the presenter is not registered
bool UpdateTalkBox(int32_t nameCode, const std::string& talk);
void ShowTalkBox();
void HideTalkBox();
void HideTalkBoxFrame();
bool UpdateCharacter(const Tirvex::EPISODE_DATA& line);
void ShowCharacter();
void HideCharacter();
void UpdateBackground(const std::string& name);
void ShowBackground();
void HideBackground();
bool UpdateScreenEffect(int32_t effect, bool isSkipToDistractor, LineContinuation continuation);
void HideScreenEffect();
bool UpdateAnimationEffect(const std::string& name);
void UpdateAnimationItem(int32_t itemCode);
void HideAnimationEffect();
void HideAnimationEffectIfShown();
// Tells the four effect presenters to finish at once.
void EndEffects();

// --- choices and endings
bool UpdateDistractor(const std::vector<Tirvex::SELECT_DATA>& rows);
void HideDistractor();
bool UpdateCriticalSituation(const Tirvex::SELECT_CRITICAL_DATA& data);
void HideCriticalSituation();
// The reward popup with one item; `onClose` runs when it closes (at once without the popup).
// With `adButton` the popup offers its advertisement bonus.
bool OpenRewardPopup(const Tirvex::ITEM_DATA& item, bool adButton, std::function<void()> onClose);
// The finished-ending screen of a character (0 = the normal ending).
void OpenFinishedEnding(int32_t charCode);

// --- the fade and the give-up question
bool IsFadeRegistered();
// A fade whose dark midpoint runs `midpoint` (at once without the fade screen).
void OpenFade(std::function<void()> midpoint);
// The message popup with text 600037, confirm and cancel.
void AskGiveUp(std::function<void()> confirm);

}  // namespace story
