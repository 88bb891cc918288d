// The story player's playback: the per-frame step, advancing, branches, jumps, notifications,
// auto-play and fast-forward.
#include <cmath>

#include "content/UtilManager.h"
#include "frame/Engine.h"
#include "platform/Host.h"
#include "platform/ui/Scene.h"
#include "server/NetworkManager.h"
#include "services/AppEventManager.h"
#include "story/ReaderKeys.h"
#include "story/SoundManager.h"
#include "story/StoryManager.h"
#include "story/StoryPrefetch.h"
#include "story/StoryPresenters.h"

using Tirvex::EPISODE_DATA;

// --- the per-frame step

void StoryManager::Update(const platform::FrameTime& /*time*/) {
  if (m_State == kSTATE::None || m_State == kSTATE::SelectDistractor) return;

  const story::ReaderInput keys = story::ReadReaderInput();
  if (keys.toggleAuto) story::ToggleAutoByKey();
  if (keys.openLog) story::OpenLogByKey();
  if (keys.skipHeld) {
    // Held Ctrl: line after line, stopping at a choice and at the last line.
    if (IsAdvanceHeld()) return;
    if (IsEffectProgress())
      story::EndEffects();
    else
      MoveToNext(true, false);
    return;
  }

  if (m_Auto != kAUTO::None) {
    if (IsEffectProgress()) return;
    if (!MoveToNext(true, false)) Auto(kAUTO::None);
    return;
  }

  if (!IsStoryTap(keys.advance)) return;
  if (IsEffectProgress()) {
    story::EndEffects();
    return;
  }
  if (!MoveToNext(true, false)) EndOfStory();
}

bool StoryManager::IsStoryTap(bool keyAdvance) const {
  if (!Tirvex::HasHost()) return false;
  platform::Input& input = Tirvex::Host().GetInput();
  bool pressed = keyAdvance;
  bool overWidget = false;
  for (const auto& e : input.PointerEvents()) {
    if (e.phase != platform::PointerPhase::Began) continue;
    pressed = true;
    if (!Tirvex::Scene().HitTestAll(Tirvex::Scene().PixelToUi(e.position)).empty())
      overWidget = true;
  }
  return pressed && !overWidget && !IsAdvanceHeld();
}

bool StoryManager::IsAdvanceHeld() const {
  // While a fade runs, the title card plays, a request is on its way or the reward popup is
  // open, nothing advances: a tap or a fast-forward then would play a line early or send the
  // completion twice.
  if (story::IsFadeRegistered() || story::IsEntryCardActive() || story::IsRewardPopupOpen())
    return true;
  return NetworkManager::Exists() && NetworkManager::Instance().PendingCallCount() > 0;
}

void StoryManager::EndOfStory() {
  if (m_IsReplay) {
    Notify(kNOTIFY::FinishedEpisode);
    return;
  }
  if (m_RewardCode != 0 && !m_RewardItemData && UpdateRewardItem()) return;
  if (m_PreparedEpisodeType == kEPISODE_TYPE::TrueEnding) {
    FinishTrueEnding();
    return;
  }
  Skip();
}

// --- advancing

bool StoryManager::MoveToNext(bool isAutoIncreaseIndex, bool isSkipToDistractor) {
  bool skipped = false;
  for (;;) {
    if (isAutoIncreaseIndex) ++m_Index;
    const EPISODE_DATA* line = m_DicEpisode.Find(m_Index);
    if (!line) {
      // Stay on the last line: advancing again must find the end again, not a line that lies
      // beyond a gap.
      if (isAutoIncreaseIndex) --m_Index;
      return skipped;
    }
    if (m_State == kSTATE::Distractor && line->SCRIPT_TYPE != m_ScriptType) {
      if (line->SCRIPT_TYPE != 0) {
        // Another branch's line. Fast-forward stays on for the line that plays, so that its
        // screen effect does not hold back a choice the fast-forward must stop at.
        skipped = true;
        isAutoIncreaseIndex = true;
        continue;
      }
      m_ScriptType = 0;
      m_State = kSTATE::Episode;
    }
    PlayLine(*line, isSkipToDistractor);
    return true;
  }
}

void StoryManager::MoveToNext(int32_t index) {
  const EPISODE_DATA* line = m_DicEpisode.Find(index);
  if (!line) return;
  m_Index = index - 1;
  m_ScriptType = line->SCRIPT_TYPE;
  m_State = kSTATE::Distractor;
  story::HideAnimationEffectIfShown();
  MoveToNext(true, false);
}

void StoryManager::PlayLine(const EPISODE_DATA& line, bool isSkipToDistractor) {
  const int32_t index = line.INDEX;
  // The next lines' pictures decode while this one plays.
  for (int32_t ahead = 1; ahead <= kPREFETCH_LINES; ++ahead)
    if (const EPISODE_DATA* next = m_DicEpisode.Find(index + ahead))
      story::PrefetchLinePictures(*next);
  LineContinuation continuation = [this, index](bool isPlayDirection, bool isPlayTalk) {
    const EPISODE_DATA* l = m_DicEpisode.Find(index);
    if (!l) return;
    const EPISODE_DATA copy = *l;  // a jump inside the direction may reload nothing, but be safe
    if (isPlayTalk) PlayTalk(copy);
    if (isPlayDirection) PlayDirection(copy);
  };
  if (line.SCREEN_EFFECT != 0) {
    m_IsScreenEffect = true;
    if (story::UpdateScreenEffect(line.SCREEN_EFFECT, isSkipToDistractor, continuation)) return;
    m_IsScreenEffect = false;  // no screen-effect layer: play at once
    continuation(true, true);
    return;
  }
  story::HideScreenEffect();
  continuation(true, true);
}

void StoryManager::PlayTalk(const EPISODE_DATA& line) {
  const std::string text = GetScript(line.INDEX);
  if (m_LineListener) m_LineListener(line, text);
  m_IsTalkEffect = true;
  if (!story::UpdateTalkBox(line.NAME_CODE, text)) m_IsTalkEffect = false;
  m_IsCharacterEffect = line.STANDING_EFFECT != 0;
  if (!story::UpdateCharacter(line)) m_IsCharacterEffect = false;
}

void StoryManager::PlayDirection(const EPISODE_DATA& line) {
  const auto ms = static_cast<int>(std::floor(static_cast<double>(line.VIB) * 1000.0));
  if (ms > 0) Tirvex::UtilManager::Instance().Vibrator(ms);

  if (Tirvex::SoundManager::Exists() || Tirvex::HasHost()) {
    auto& sound = Tirvex::SoundManager::Instance();
    if (line.BGM == "1")
      sound.StopBGM(true);
    else if (!line.BGM.empty())
      sound.PlayBGM(kBUNDLE_NAME::Sound, line.BGM);
    if (!line.SOUND.empty()) sound.PlayEffect(kBUNDLE_NAME::Sound, line.SOUND);
  }

  if (!line.BG.empty() && line.BG != "0") story::UpdateBackground(line.BG);

  if (line.ANI_EFFECT.empty()) {
    story::HideAnimationEffect();
  } else {
    m_IsAniEffect = true;
    if (!story::UpdateAnimationEffect(line.ANI_EFFECT)) m_IsAniEffect = false;
  }

  // The reward is taken before a choice may jump on into its branch, so that the last reward
  // line of the run wins.
  if (line.REWARD != 0) m_RewardCode = line.REWARD;
  UpdateCriticalState(line.SELECT_CRITICAL_TYPE);
  UpdateDistractor(line.SELECT_TYPE);
}

// --- notifications

void StoryManager::Notify(int value) {
  switch (static_cast<kNOTIFY>(value)) {
    case kNOTIFY::BeginEpisode:
      m_State = kSTATE::Episode;
      story::ShowTalkBox();
      story::ShowCharacter();
      MoveToNext(true, false);
      break;
    case kNOTIFY::GoodClothes: {
      m_State = kSTATE::Episode;
      story::ShowTalkBox();
      if (const auto* data = GetCriticalSelectData()) MoveToNext(data->SUCCESS_INDEX);
      break;
    }
    case kNOTIFY::BadClothes: {
      m_IsSuccessCritical = false;
      m_State = kSTATE::Distractor;
      story::ShowTalkBox();
      if (const auto* data = GetCriticalSelectData()) MoveToNext(data->FAIL_INDEX);
      break;
    }
    case kNOTIFY::EndCharacterEffect:
      m_IsCharacterEffect = false;
      break;
    case kNOTIFY::EndScreenEffect:
      m_IsScreenEffect = false;
      break;
    case kNOTIFY::EndTalkEffect:
      m_IsTalkEffect = false;
      break;
    case kNOTIFY::EndAnimationEffect:
      m_IsAniEffect = false;
      break;
    case kNOTIFY::GiveUp:
      DisposeScript();
      break;
    case kNOTIFY::FinishedEpisode:
      if (!m_IsReplay)
        AppEventManager::Instance().EndEpisode(static_cast<int32_t>(m_PreparedEpisodeType),
                                               m_EventDirectionName,
                                               GetCurrentDirectionSeqData() != nullptr);
      story::HideTalkBoxFrame();
      story::OpenFade([this] {
        if (CheckAdContition()) {
          m_State = kSTATE::None;
          story::NotifyAsset(Tirvex::UIAssetNotify::HideExit);
          story::ShowInterstitial(
              [this] {
                DisposeScript();
                NetworkManager::Instance().ReqAdCompleteIsCount();
              },
              [] { NetworkManager::Instance().ReqAdViewIsCount(); });
        } else {
          DisposeScript();
        }
      });
      break;
    case kNOTIFY::WrongChoice:
      m_IsSuccessCritical = false;
      break;
    case kNOTIFY::InputNickname:
      m_IsTalkEffect = true;
      break;
    case kNOTIFY::RewardAdView:
      m_IsRewardAdView = true;
      break;
  }
}

// --- auto-play and fast-forward

void StoryManager::Auto(kAUTO value) {
  m_Auto = value;
  story::NotifyAutoChanged();
}

void StoryManager::DisableEffectProgress() {
  m_IsCharacterEffect = false;
  m_IsScreenEffect = false;
  m_IsTalkEffect = false;
  m_IsAniEffect = false;
}

void StoryManager::SkipToDistractor() {
  if (IsAdvanceHeld()) return;
  // It also stops where the story asks for the player's name: the prompt holds the line.
  while (m_State != kSTATE::SelectDistractor && m_State != kSTATE::None &&
         !story::IsNicknamePromptOpen()) {
    if (!MoveToNext(true, true)) {
      // The same end as a tap past the last line: a replay reports nothing and a reward
      // popup comes first.
      EndOfStory();
      return;
    }
  }
}
