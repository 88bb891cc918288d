/*
 * Turns the last finished main episode index from DataManager into a fill value, then sets the
 * gauge, the player's position on it and the critical markers from that index. Initialization
 * looks the widgets up and reports missing ones. UpdateUI reads the pointers it left, so it
 * changes nothing before that.
 */
#include "story/UIEpisodeProgress.h"

#include <algorithm>
#include <string>

#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "story/StoryManager.h"

float UIEpisodeProgress::Fill(int lastIndex) {
  // The divisor is a float, so the fraction survives: index 15 gives 15 / 31, about 0.48, while 40
  // is clamped to 1.
  return std::clamp(static_cast<float>(lastIndex) / kMAX_EPISODE, 0.0f, 1.0f);
}

void UIEpisodeProgress::Initialization() {
  ui::Node* gauge = GetNode()->Find("Gauge");
  m_SpriteGauge = gauge ? gauge->GetComponent<ui::Sprite>() : nullptr;
  m_RootOfCurrent = GetNode()->Find("Current");
  if (!m_SpriteGauge) ReportBindFailure("Gauge (sprite)");
  if (!m_RootOfCurrent) ReportBindFailure("Current");
  for (size_t i = 0; i < m_SpriteCritical.size(); ++i) {
    std::string path = "Critical" + std::to_string(i + 1);
    ui::Node* node = GetNode()->Find(path);
    m_SpriteCritical[i] = node ? node->GetComponent<ui::Sprite>() : nullptr;
    if (!m_SpriteCritical[i]) ReportBindFailure(path + " (sprite)");
  }
}

void UIEpisodeProgress::UpdateUI() {
  if (!m_SpriteGauge || !m_RootOfCurrent) return;
  const DataManager& data = DataManager::Instance();
  int last = data.m_GameData.LAST_EPISODE_INDEX;
  float fill = Fill(last);
  m_SpriteGauge->fillAmount = fill;
  ui::Node* gauge = m_SpriteGauge->GetNode();
  float left = gauge->position.x - gauge->size.x / 2;
  m_RootOfCurrent->position.x = left + fill * gauge->size.x;
  // Without a story manager the critical markers keep their sprites.
  if (!StoryManager::Exists()) return;
  const StoryManager& story = StoryManager::Instance();
  for (size_t i = 0; i < m_SpriteCritical.size(); ++i) {
    ui::Sprite* marker = m_SpriteCritical[i];
    if (!marker) continue;
    int index = story.GetCriticalIndex(static_cast<int32_t>(i + 1));
    // An index equal to the last one counts as reached, hence cleared or missed.
    const char* name = index > last                ? kCRITICAL_AHEAD
                       : data.HasAnCritical(index) ? kCRITICAL_CLEARED
                                                   : kCRITICAL_MISSED;
    marker->SetSpriteName(name);
  }
}
