/*
 * Lets the player pick which ending is played. Initialization binds the nodes, then UpdateUI shows
 * the characters whose item count satisfies StoryManager's ending condition and clears the
 * selection. m_SelectCharCode carries the first tap over to the second, and both kinds of button
 * end in StartEnding.
 */
#include "story/UIEndingSelector.h"

#include <memory>
#include <string>

#include "content/Enums.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "platform/ui/Node.h"
#include "platform/ui/Template.h"
#include "server/DataManager.h"
#include "story/StoryManager.h"

using Tirvex::GameManager;

namespace {
void PlaySound(kSOUND_EFFECT effect) {
  Tirvex::FrameSounds::Play(static_cast<int>(effect));
}
}  // namespace

void UIEndingSelector::RegisterTemplateClasses() {
  ui::Factory::Bind<UIEndingSelector>("UIEndingSelector");
}

void UIEndingSelector::Open() { GameManager::Instance().Push<UIEndingSelector>(kPREFAB); }

void UIEndingSelector::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  ui::Node* node = GetNode();
  for (int i = 0; i < kCHAR_COUNT; ++i) {
    // Index and code differ by a fixed offset: index 2 is code 103, bound to "Characters/103" and
    // "OnBtnCharacter103".
    const int code = kFIRST_CHAR + i;
    const std::string path = "Characters/" + std::to_string(code);
    m_Buttons[i] = node->Find(path);
    m_Selects[i] = node->Find(path + "/Select");
    if (!m_Buttons[i] || !m_Selects[i]) ReportBindFailure(path + "/Select");
    BindHandler("OnBtnCharacter" + std::to_string(code), [this, code] { OnBtnCharacter(code); });
  }
  m_RootOfNormal = node->Find("Normal");
  if (!m_RootOfNormal) ReportBindFailure("Normal");
  BindHandler("OnBtnNormal", [this] { OnBtnNormal(); });
  // UpdateUI uses the node pointers unchecked, so it runs only when all were found.
  if (!BindFailed()) UpdateUI();
}

void UIEndingSelector::UpdateUI() {
  auto& data = DataManager::Instance();
  auto& story = StoryManager::Instance();
  for (int i = 0; i < kCHAR_COUNT; ++i) {
    const int code = kFIRST_CHAR + i;
    m_Buttons[i]->SetActive(story.IsEndingCondition(code, data.GetItemCount(code)));
    m_Selects[i]->SetActive(false);
  }
  // 0 lies outside the codes 101 to 105, so the first tap on a character selects it and cannot
  // start it.
  m_SelectCharCode = 0;
}

void UIEndingSelector::OnBtnCharacter(int charCode) {
  if (m_SelectCharCode == charCode) {
    StartEnding(charCode);
    return;
  }
  m_SelectCharCode = charCode;
  for (int i = 0; i < kCHAR_COUNT; ++i) m_Selects[i]->SetActive(kFIRST_CHAR + i == charCode);
}

void UIEndingSelector::OnBtnNormal() { StartEnding(0); }

// Code 0 stands for the normal ending. PrepareEnding has to come before StartEpisode, which takes
// no argument saying what to start.
void UIEndingSelector::StartEnding(int charCode) {
  PlaySound(kSOUND_EFFECT::Touch_01);
  auto& story = StoryManager::Instance();
  story.PrepareEnding(charCode);
  story.StartEpisode();
  GameManager::Instance().Pop<UIEndingSelector>();
}

void UIEndingSelector::OnEscapeEvent() {
  PlaySound(kSOUND_EFFECT::Touch_02);
  GameManager::Instance().Pop<UIEndingSelector>();
}
