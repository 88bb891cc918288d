#pragma once
// The story player: the catalogue of stories and the two choice tables, loaded once when the
// content is ready, and the line-by-line playback of one story at a time.
//
// A story is two files: direction lines (who stands on stage, background, music, effects, and
// the choice or critical situation that opens after the line) and script lines (the spoken
// text, one file per language). Playback is a small state machine stepped once per frame: a
// tap (or auto-play) advances to the next line, which first runs its screen effect and then
// hands its talk to the talk box and character and its direction to the other presenters.
// Lines tagged with a branch number play only while the player follows that branch. Each
// presenter that runs an effect raises one of four flags here and clears it with an end
// notification; while a flag is up a tap completes the effects instead of advancing. When no
// next line exists the story ends and its completion is sent to the server by story type.
//
// Presenters and choice screens are reached through the screen registry; a screen that is not
// registered is skipped. A restart disposes the manager (and with it any story being played).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/records/CardData.h"
#include "content/records/CommonData.h"
#include "content/records/DLCTableData.h"
#include "frame/SingletonSceneObject.h"
#include "localization/Language.h"
#include "story/StoryData.h"

namespace ui {
class Node;
}

using Tirvex::kEPISODE_TYPE;

class StoryManager : public Tirvex::SingletonSceneObject<StoryManager> {
 public:
  enum class kSTATE { None = 0, Episode = 1, SelectDistractor = 2, Distractor = 3 };
  TX_ENUM_NAMES_IN_CLASS(kSTATE, None, Episode, SelectDistractor, Distractor)

  enum class kNOTIFY {
    BeginEpisode = 0,
    GoodClothes = 1,
    BadClothes = 2,
    EndCharacterEffect = 3,
    EndScreenEffect = 4,
    EndTalkEffect = 5,
    EndAnimationEffect = 6,
    GiveUp = 7,
    FinishedEpisode = 8,
    WrongChoice = 9,
    InputNickname = 10,
    RewardAdView = 11,
  };
  TX_ENUM_NAMES_IN_CLASS(kNOTIFY, BeginEpisode, GoodClothes, BadClothes, EndCharacterEffect,
                         EndScreenEffect, EndTalkEffect, EndAnimationEffect, GiveUp,
                         FinishedEpisode, WrongChoice, InputNickname, RewardAdView)

  enum class kAUTO { None = 0, Fast = 1, Fast2X = 2 };
  TX_ENUM_NAMES_IN_CLASS(kAUTO, None, Fast, Fast2X)

  // What a screen effect runs when it is ready for the line: its direction, its talk, or both.
  using LineContinuation = std::function<void(bool isPlayDirection, bool isPlayTalk)>;

  // Lines ahead of the one playing whose pictures are decoded in the background.
  static constexpr int kPREFETCH_LINES = 3;

  // A map by index that iterates in the order the rows were added (file order).
  template <typename T>
  class OrderedTable {
   public:
    void Clear() {
      m_Rows.clear();
      m_Where.clear();
    }
    // A second row with the same key replaces the first in place.
    void Add(int32_t key, T row) {
      auto it = m_Where.find(key);
      if (it != m_Where.end()) {
        m_Rows[it->second] = std::move(row);
        return;
      }
      m_Where.emplace(key, m_Rows.size());
      m_Rows.push_back(std::move(row));
    }
    const T* Find(int32_t key) const {
      auto it = m_Where.find(key);
      return it == m_Where.end() ? nullptr : &m_Rows[it->second];
    }
    bool Contains(int32_t key) const { return m_Where.count(key) != 0; }
    size_t Size() const { return m_Rows.size(); }
    bool Empty() const { return m_Rows.empty(); }
    auto begin() const { return m_Rows.begin(); }
    auto end() const { return m_Rows.end(); }

   private:
    std::vector<T> m_Rows;
    std::unordered_map<int32_t, size_t> m_Where;
  };

  // --- life cycle
  // Finds the story camera and loads the catalogue and both choice tables.
  void Initialization() override;
  // Empties everything and disposes the singleton.
  void DisposeObject() override;
  // The per-frame step.
  void Update(const platform::FrameTime& time) override;

  // --- loading
  void LoadDirectionSeq();
  void LoadSelect();
  void LoadSelectCritical();
  // Loads the running story's files; false when its row is not in the catalogue.
  bool LoadEpisode();

  // --- preparing and starting
  kEPISODE_TYPE PrepareEpisode(int32_t episodeIndex);
  // The ending step's story for a character (0: the normal ending), as the ending selector
  // starts it.
  void PrepareEnding(int32_t charCode);
  // The true ending, played for the record (no replay).
  void PrepareTrueEnding();
  // The character the next ending or spin-off belongs to.
  void SetSpinOffCharCode(int32_t charCode) { m_SpinOffCharCode = charCode; }
  // A memory or gift story of the spin-off character: its type (the index follows from the
  // character's row of that type when it loads).
  void PrepareType(kEPISODE_TYPE type);
  // Nothing prepared (the lobby's episode button is not pressed).
  void ResetPrepared();
  // A replay reports nothing to the server.
  void SetReplay(bool replay) { m_IsReplay = replay; }
  void StartEpisode();
  void StartDLC(const DLCTableData& data);
  void StartCard(const CardStorySeqData& data);

  // --- catalogue queries
  kEPISODE_TYPE GetEpisodeType(int32_t index) const;
  const Tirvex::DIRECTION_SEQ_DATA* GetDirectionSeqData(int32_t index) const;
  const Tirvex::DIRECTION_SEQ_DATA* GetCurrentDirectionSeqData() const;
  std::string GetCurrentEpisodeName() const;
  const std::string& NameOfEvent() const { return m_EventDirectionName; }
  int32_t GetNextEpisodeIndex(int32_t index) const;
  int32_t GetEndingIndex(int32_t charCode, kEPISODE_TYPE type) const;
  bool IsEndingCondition(int32_t charCode, int32_t degree) const;
  int32_t GetCriticalIndex(int32_t n) const;
  int32_t GetCurrentSpinOffIndex() const;
  int32_t GetCurrentSpinOffIndex(kEPISODE_TYPE type) const;
  bool GetIsSelectItem(int32_t itemCode) const;
  int32_t GetCurrentIndex() const { return m_EpisodeIndex; }
  kEPISODE_TYPE GetCurrentType() const { return m_PreparedEpisodeType; }
  int32_t GetCurrentScriptIndex() const { return m_Index; }
  int32_t GetSpinOffCharCode() const { return m_SpinOffCharCode; }
  kSTATE GetState() const { return m_State; }
  // The branch the player follows (0: none).
  int32_t GetScriptType() const { return m_ScriptType; }
  // Lines of the running story.
  size_t GetLineCount() const { return m_DicEpisode.Size(); }
  // The choice rows of the current choice, as the choice screen lists them.
  const std::vector<Tirvex::SELECT_DATA>& GetSelectRows() const { return m_ListSelect; }
  bool IsSuccessCritical() const { return m_IsSuccessCritical; }
  bool IsReplay() const { return m_IsReplay; }
  bool IsRewardAdView() const { return m_IsRewardAdView; }
  int32_t GetCardStoryIndex() const { return m_CardStoryIndex; }
  // The preference changes collected in this run, by character code.
  const std::map<int32_t, int32_t>& GetPreferenceDegrees() const { return m_DicOfPreferenceDegree; }
  const Tirvex::EPISODE_DATA* GetEpisodeData(int32_t index) const;
  // The spoken text of a line; empty when it has none.
  std::string GetScript(int32_t index) const;
  // The language folder of a story's script files for a type and a language name.
  static std::string ScriptFolder(kEPISODE_TYPE type, const std::string& languageName);
  // The language folder of a chapter's (a DLC's) script files: the language when the chapter
  // offers it, otherwise English.
  static std::string ChapterScriptFolder(const LanguageBoolData& offered, Language language);
  // Whether a chapter is offered in the language.
  static bool IsChapterLanguage(const LanguageBoolData& offered, Language language);

  // --- playback
  // Advances to and plays the next line; false at the end of the story.
  bool MoveToNext(bool isAutoIncreaseIndex, bool isSkipToDistractor);
  // Jumps to line `index` and follows its branch.
  void MoveToNext(int32_t index);
  void Notify(int value) override;
  void Notify(kNOTIFY value) { Notify(static_cast<int>(value)); }
  // Reports the finished story to the server by type, then finishes.
  void Skip();
  // Fast-forwards to the next choice or critical situation (or to the end).
  void SkipToDistractor();
  // Whether a tap or a fast-forward must wait (a fade, the title card, a request, a popup).
  bool IsAdvanceHeld() const;
  kAUTO Auto() const { return m_Auto; }
  void Auto(kAUTO value);
  bool IsPlay() const { return m_State != kSTATE::None; }
  bool IsCharacterEffect() const { return m_IsCharacterEffect; }
  bool IsScreenEffect() const { return m_IsScreenEffect; }
  bool IsTalkEffect() const { return m_IsTalkEffect; }
  bool IsAniEffect() const { return m_IsAniEffect; }
  bool IsEffectProgress() const {
    return m_IsCharacterEffect || m_IsScreenEffect || m_IsTalkEffect || m_IsAniEffect;
  }
  void DisableEffectProgress();
  // Leaves the story and shows the lobby again.
  void DisposeScript();
  void DisposeUI();
  // The give-up question of the back key and the exit button.
  // `afterConfirm` runs once the player confirmed (closing the window asks this way too).
  void AskGiveUp(std::function<void()> afterConfirm = {});
  const Tirvex::SELECT_CRITICAL_DATA* GetCriticalSelectData() const;

  // --- choices, critical situations, rewards
  void UpdateDistractor(int32_t selectType);
  void UpdateCriticalState(int32_t selectType);
  void AddPreferenceDegree(int32_t charCode, int32_t value);
  // Prepares the reward item of the story's reward code and opens its popup; false when the
  // player can no longer obtain it.
  bool UpdateRewardItem();
  // Whether an interstitial advertisement is due at the end of this run.
  bool CheckAdContition();
  void FinishTrueEnding();

  // --- test and tool hooks
  // Random numbers for the reward draw and the interstitial test.
  std::mt19937& Random() { return m_Random; }
  // Counts lines played since the process started (for tools that print them).
  using LineListener =
      std::function<void(const Tirvex::EPISODE_DATA& line, const std::string& text)>;
  void SetLineListener(LineListener listener) { m_LineListener = std::move(listener); }

 private:
  void PlayLine(const Tirvex::EPISODE_DATA& line, bool isSkipToDistractor);
  void PlayTalk(const Tirvex::EPISODE_DATA& line);
  void PlayDirection(const Tirvex::EPISODE_DATA& line);
  // The run reset shared by every start.
  void ResetRun();
  // Reads the direction and script files into the line tables.
  bool ReadStoryFiles(const std::string& directionFile, const std::string& scriptFolder,
                      const std::string& scriptFile);
  // The presenter steps of a start: background of line 1, options bar, title card, talk log.
  void OpenStoryScreens(std::function<void()> afterEntryCard);
  // A new press this frame that is not over an interactive widget, or a key that advances
  // (`keyAdvance`).
  bool IsStoryTap(bool keyAdvance) const;
  void EndOfStory();
  void Finish();
  // The ruby reward popup of a finished story; its closing finishes. With `adButton` it
  // offers the advertisement bonus.
  void FinishWithRubyPopup(int32_t ruby, bool adButton);
  void ReportCriticalAchievement();

  // Tests prepare run state through it in place of the steps that lead there
  // (tests/story/StoryRunForTest.h).
  friend struct StoryRunForTest;

  // --- tables (until restart)
  OrderedTable<Tirvex::DIRECTION_SEQ_DATA> m_DicDirectionSeq;
  // --- the running story's files (from its start to the next start)
  OrderedTable<Tirvex::EPISODE_DATA> m_DicEpisode;
  OrderedTable<Tirvex::SCRIPT_DATA> m_DicScript;
  std::vector<Tirvex::SELECT_DATA> m_ListSelect;
  // Preference changes collected in this run, by character code.
  std::map<int32_t, int32_t> m_DicOfPreferenceDegree;
  OrderedTable<Tirvex::SELECT_CRITICAL_DATA> m_DicSelectCritical;

  // --- run state (the Prepare operations set the first three before a start)
  kEPISODE_TYPE m_PreparedEpisodeType = kEPISODE_TYPE::None;
  int32_t m_SpinOffCharCode = 0;
  int32_t m_Index = 0;
  int32_t m_ScriptType = 0;
  kSTATE m_State = kSTATE::None;
  int32_t m_EpisodeIndex = 0;
  bool m_IsCharacterEffect = false;
  bool m_IsScreenEffect = false;
  bool m_IsTalkEffect = false;
  bool m_IsAniEffect = false;
  // The node tagged "MainCamera"; taps over interactive widgets do not advance.
  ui::Node* m_StoryCamera = nullptr;
  bool m_IsSuccessCritical = true;
  bool m_IsReplay = false;
  std::optional<Tirvex::ITEM_DATA> m_RewardItemData;
  int32_t m_RewardCode = 0;
  int32_t m_DLCIndex = 0;
  bool m_IsRewardAdView = false;
  int32_t m_CardStoryIndex = 0;
  kAUTO m_Auto = kAUTO::None;
  std::string m_EventDirectionName;

  std::mt19937 m_Random{std::random_device{}()};
  LineListener m_LineListener;
};
