#pragma once
// Test setup for the story player: the run state a test prepares by hand in place of the steps
// that lead there (a choice screen open, an effect running, a story of some type prepared).
// Bound to one StoryManager; each member refers to its field of the same name. Reads go
// through the manager's own accessors.
#include "story/StoryManager.h"

struct StoryRunForTest {
  explicit StoryRunForTest(StoryManager& story)
      : m_DicDirectionSeq(story.m_DicDirectionSeq),
        m_DicEpisode(story.m_DicEpisode),
        m_DicScript(story.m_DicScript),
        m_ListSelect(story.m_ListSelect),
        m_DicOfPreferenceDegree(story.m_DicOfPreferenceDegree),
        m_DicSelectCritical(story.m_DicSelectCritical),
        m_PreparedEpisodeType(story.m_PreparedEpisodeType),
        m_Index(story.m_Index),
        m_State(story.m_State),
        m_EpisodeIndex(story.m_EpisodeIndex),
        m_IsCharacterEffect(story.m_IsCharacterEffect),
        m_IsScreenEffect(story.m_IsScreenEffect),
        m_IsTalkEffect(story.m_IsTalkEffect),
        m_IsAniEffect(story.m_IsAniEffect),
        m_IsRewardAdView(story.m_IsRewardAdView),
        m_Auto(story.m_Auto) {}

  StoryManager::OrderedTable<Tirvex::DIRECTION_SEQ_DATA>& m_DicDirectionSeq;
  StoryManager::OrderedTable<Tirvex::EPISODE_DATA>& m_DicEpisode;
  StoryManager::OrderedTable<Tirvex::SCRIPT_DATA>& m_DicScript;
  std::vector<Tirvex::SELECT_DATA>& m_ListSelect;
  std::map<int32_t, int32_t>& m_DicOfPreferenceDegree;
  StoryManager::OrderedTable<Tirvex::SELECT_CRITICAL_DATA>& m_DicSelectCritical;
  kEPISODE_TYPE& m_PreparedEpisodeType;
  int32_t& m_Index;
  StoryManager::kSTATE& m_State;
  int32_t& m_EpisodeIndex;
  bool& m_IsCharacterEffect;
  bool& m_IsScreenEffect;
  bool& m_IsTalkEffect;
  bool& m_IsAniEffect;
  bool& m_IsRewardAdView;
  StoryManager::kAUTO& m_Auto;
};
