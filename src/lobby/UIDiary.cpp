/*
 * Shows one character's page at a time, keyed by m_Code, or the puzzle in its place. A tab tap
 * goes to UpdateUI, which redraws the profile and the illustrations from the endings reached and
 * then calls RefreshAlarm for the New marks. A tap on an illustration opens it if its ending is
 * reached and otherwise toasts a hint. Opening the puzzle sets m_Code to -1, which stops the
 * illustration taps and marks until a tab is chosen again. The static rules at the top hold the
 * naming and sharing conditions the rest relies on.
 */
#include "lobby/UIDiary.h"

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "frame/FindWidget.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/UIToast.h"
#include "lobby/UIDiaryIllust.h"
#include "lobby/UIDiaryPuzzle.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "story/SoundManager.h"
#include "story/StoryManager.h"
#include "story/StoryPresenters.h"

using Tirvex::GameManager;
using Tirvex::kEPISODE_TYPE;

namespace {
// Story character codes are the diary's plus this.
constexpr int32_t kSTORY_CHARACTER_BASE = 100;

void PlayTouch() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_01);
}
std::string BundleText(int32_t code) {
  return TextManager::Instance().GetBundleText(code);
}
}  // namespace

// ==== rules

const char* UIDiary::IllustLetter(kEPISODE_TYPE type) {
  switch (type) {
    case kEPISODE_TYPE::Patrol:
      return "B";
    case kEPISODE_TYPE::NightWatch:
      return "A";
    default:
      return "C";
  }
}

std::string UIDiary::IllustSprite(int32_t code, kEPISODE_TYPE type, bool reached) {
  // Code 3 with Patrol reached gives DIARY_3B_OPEN, and not reached DIARY_3B_CLOSE.
  return "DIARY_" + std::to_string(code) + IllustLetter(type) + (reached ? "_OPEN" : "_CLOSE");
}

int32_t UIDiary::ProfileText(int32_t code, int32_t line) {
  return 81000 + code * 10 + line;  // 810<code><line>
}

bool UIDiary::IsShareable(int32_t code, kEPISODE_TYPE type) {
  return !(code == Constants::kCHAR_INDEX_JG && type == kEPISODE_TYPE::Ending);
}

bool UIDiary::ShowsNew(bool reached, bool shareable, bool sharedTwitter, bool sharedInstagram) {
  // Sharing on one service is not enough: the mark goes only after both.
  return reached && shareable && !(sharedTwitter && sharedInstagram);
}

bool UIDiary::IsReached(int32_t code, kEPISODE_TYPE type) {
  // Diary code 3 is story character 103; an index of 0 counts as not reached, without asking the
  // record.
  const int32_t index = StoryManager::Instance().GetEndingIndex(code + kSTORY_CHARACTER_BASE, type);
  return index != 0 && DataManager::Instance().HasAnEnding(index);
}

// ==== life cycle

void UIDiary::Open() {
  auto& screens = GameManager::Instance();
  if (screens.HasKey<UIDiary>()) {
    screens.Show<UIDiary>();
    return;
  }
  screens.Push<UIDiary>(kPREFAB);
}

void UIDiary::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  for (int i = 0; i < kTAB_COUNT; ++i) {
    const std::string tab = "Tabs/" + std::to_string(i + 1);
    m_Tabs[size_t(i)] = FindPart((tab + "/On").c_str());
    // Nodes and handlers count from 1, the array from 0: i = 0 binds Tabs/1/On and OnTouchTab1,
    // which asks for code 1.
    BindHandler("OnTouchTab" + std::to_string(i + 1), [this, i] { OnTouchTab(i + 1); });
  }
  m_RootOfProfile = FindPart("Profile");
  m_SpritePhoto = Tirvex::FindWidget<ui::Sprite>(*this, "Profile/Photo");
  m_LabelTitle = Tirvex::FindWidget<ui::Label>(*this, "Profile/Title");
  const char* lines[] = {"Profile/Name", "Profile/Age", "Profile/Height", "Profile/Intro"};
  for (size_t i = 0; i < 4; ++i) m_LabelProfile[i] = Tirvex::FindWidget<ui::Label>(*this, lines[i]);
  const char* illusts[] = {"Profile/Patrol", "Profile/NightWatch", "Profile/Ending"};
  for (size_t i = 0; i < 3; ++i)
    m_SpriteIllust[i] = Tirvex::FindWidget<ui::Sprite>(*this, illusts[i]);
  m_RootOfTrueEnding = FindPart("TrueEnding");
  m_RootOfPuzzle = FindPart("Puzzle");
  m_Puzzle = m_RootOfPuzzle ? m_RootOfPuzzle->GetComponent<UIDiaryPuzzle>() : nullptr;
  if (m_RootOfPuzzle && !m_Puzzle) ReportBindFailure("Puzzle (UIDiaryPuzzle)");
  BindHandler("OnBtnClose", [this] { OnBtnClose(); });
  BindHandler("OnTouchPatrol", [this] { OnTouchIllust(kEPISODE_TYPE::Patrol); });
  BindHandler("OnTouchNightWatch", [this] { OnTouchIllust(kEPISODE_TYPE::NightWatch); });
  BindHandler("OnTouchEnding", [this] { OnTouchIllust(kEPISODE_TYPE::Ending); });
  BindHandler("OnTouchTrueEnding", [this] { OnTouchTrueEnding(); });
  BindHandler("OnTouchPuzzle", [this] { OnTouchPuzzle(); });
  if (BindFailed()) return;
  m_Puzzle->Initialization();
  // The puzzle binds its own nodes; its failure is made the diary's, so that no page is drawn on a
  // half-bound screen.
  if (m_Puzzle->BindFailed()) {
    ReportBindFailure("Puzzle");
    return;
  }
  auto& resources = Tirvex::ResourceManager::Instance();
  // UpdateUI sets sprites from both atlases, so they are loaded first.
  resources.LoadUIAtlas(kBUNDLE_NAME::Atlas, kPHOTO_ATLAS);
  resources.LoadUIAtlas(kBUNDLE_NAME::Atlas, kILLUST_ATLAS);
  if (m_RootOfTrueEnding) m_RootOfTrueEnding->SetActive(ShowsTrueEnding());
  UpdateUI(1);
}

void UIDiary::OnEscapeEvent() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_02);
  GameManager::Instance().Pop<UIDiary>();
}

void UIDiary::Notify(int value) {
  switch (static_cast<kNOTIFY>(value)) {
    case kNOTIFY::RefreshAlarm:
      RefreshAlarm();
      break;
    case kNOTIFY::DisableCharTab:
      for (auto* tab : m_Tabs)
        if (tab) tab->SetActive(false);
      // -1 matches no tab, so the next tab tap gets past the same-code check in UpdateUI and
      // redraws; RefreshAlarm and OnTouchIllust ignore codes below 1.
      m_Code = -1;
      break;
  }
}

bool UIDiary::ShowsTrueEnding() const {
  const auto& record = DataManager::Instance().m_GameData;
  return record.COMPLETE_TRUE_ENDING != 0 || record.TRUE_ENDING > 1;
}

// ==== the page

void UIDiary::UpdateUI(int32_t code) {
  if (code == m_Code) return;
  m_Code = code;
  for (int i = 0; i < kTAB_COUNT; ++i)
    if (m_Tabs[size_t(i)]) m_Tabs[size_t(i)]->SetActive(i + 1 == code);
  if (m_RootOfProfile) m_RootOfProfile->SetActive(true);
  if (m_RootOfPuzzle) m_RootOfPuzzle->SetActive(false);
  if (m_SpritePhoto) m_SpritePhoto->Set(kPHOTO_ATLAS, "DIARY_PROFILE_" + std::to_string(code));
  const std::string name = BundleText(code);
  if (m_LabelTitle)
    m_LabelTitle->SetText(Tirvex::FrameTexts::FormatFirst(BundleText(kTEXT_TITLE), name));
  for (int32_t line = 1; line <= 4; ++line)
    if (auto* label = m_LabelProfile[size_t(line - 1)])
      label->SetText(BundleText(ProfileText(code, line)));
  // kILLUST_TYPES and m_SpriteIllust share one index, so the types must keep the order of the node
  // names listed in Initialization.
  for (size_t i = 0; i < kILLUST_TYPES.size(); ++i)
    if (m_SpriteIllust[i])
      m_SpriteIllust[i]->Set(
          kILLUST_ATLAS, IllustSprite(code, kILLUST_TYPES[i], IsReached(code, kILLUST_TYPES[i])));
  RefreshAlarm();
}

ui::Node* UIDiary::IllustNode(kEPISODE_TYPE type) const {
  for (size_t i = 0; i < kILLUST_TYPES.size(); ++i)
    if (kILLUST_TYPES[i] == type && m_SpriteIllust[i]) return m_SpriteIllust[i]->GetNode();
  return nullptr;
}

void UIDiary::RefreshAlarm() {
  // No page is shown, for example while the puzzle is open, so there are no marks to set.
  if (m_Code < 1) return;
  const DataManager& data = DataManager::Instance();
  for (kEPISODE_TYPE type : kILLUST_TYPES) {
    ui::Node* node = IllustNode(type);
    ui::Node* mark = node ? node->Find("New") : nullptr;
    // Marks are optional: a picture without a New node is skipped.
    if (!mark) continue;
    const int32_t index =
        StoryManager::Instance().GetEndingIndex(m_Code + kSTORY_CHARACTER_BASE, type);
    mark->SetActive(ShowsNew(IsReached(m_Code, type), IsShareable(m_Code, type),
                             data.HasSharedTwitterIllu(index), data.HasSharedInstagramIllu(index)));
  }
}

bool UIDiary::HasNewMark(kEPISODE_TYPE type) const {
  ui::Node* node = IllustNode(type);
  ui::Node* mark = node ? node->Find("New") : nullptr;
  // Reads the mark on the node itself, so it tells what was last set there rather than what the
  // record says now.
  return mark && mark->ActiveSelf();
}

// ==== taps

void UIDiary::OnTouchTab(int32_t code) {
  PlayTouch();
  UpdateUI(code);
}

void UIDiary::OnTouchIllust(kEPISODE_TYPE type) {
  PlayTouch();
  const int32_t code = m_Code;
  if (code < 1) return;
  if (IsReached(code, type)) {
    // The callback takes code and type by value, so it does not need the diary or its current page
    // when it runs.
    story::OpenFade([code, type] { UIDiaryIllust::OpenIllust(code, type); });
    return;
  }
  const std::string name = BundleText(code);
  switch (type) {
    case kEPISODE_TYPE::Patrol:
      Tirvex::UIToast::Toast(
          Tirvex::FrameTexts::FormatFirst(BundleText(kTEXT_PATROL_LOCKED), name));
      break;
    case kEPISODE_TYPE::NightWatch:
      Tirvex::UIToast::Toast(
          Tirvex::FrameTexts::FormatFirst(BundleText(kTEXT_NIGHT_WATCH_LOCKED), name));
      break;
    default:
      Tirvex::UIToast::Toast(kTEXT_ENDING_LOCKED);
      break;
  }
}

void UIDiary::OnTouchTrueEnding() {
  PlayTouch();
  // The diary is closed before the story starts; only the story manager is used from here on.
  GameManager::Instance().Pop<UIDiary>();
  auto& story = StoryManager::Instance();
  story.PrepareTrueEnding();
  story.SetReplay(true);
  story.StartEpisode();
}

void UIDiary::OnTouchPuzzle() {
  PlayTouch();
  // Resets m_Code: without it, a tap on the tab shown before, say 3, would return early in
  // UpdateUI and leave the puzzle up.
  Notify(static_cast<int>(kNOTIFY::DisableCharTab));
  if (m_RootOfProfile) m_RootOfProfile->SetActive(false);
  if (m_RootOfPuzzle) m_RootOfPuzzle->SetActive(true);
  m_Puzzle->Refresh();
}
