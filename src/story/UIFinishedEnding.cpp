/*
 * Presents a finished ending and offers the ways on from it. Open passes the character code
 * through StoryManager to Initialization, which binds the widgets and calls UpdateUI; that fills
 * the screen and reports the achievements. Leaving goes from OnBtnBack through the fade to
 * ShowInitPanel, which reveals the restart panel, while the true ending goes through the server
 * first. m_CharCode and m_IllustPath, set by UpdateUI, decide what OnBtnShare hands on.
 */
#include "story/UIFinishedEnding.h"

#include <memory>
#include <random>
#include <string>

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "frame/FrameSounds.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "localization/RestartHook.h"
#include "platform/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Template.h"
#include "platform/ui/Texture.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "services/AchievementManager.h"
#include "story/StoryManager.h"

using Tirvex::GameManager;
using Tirvex::kEPISODE_TYPE;

namespace {
constexpr int kFIRST_CHAR = 101;
constexpr int kLAST_CHAR = 105;

// One opener shared by all instances and created on first use, so it can be set before any screen
// exists. It stays empty until SetShareOpener is called.
std::function<void(int32_t)>& ShareOpener() {
  static std::function<void(int32_t)> opener;
  return opener;
}
void PlaySound(kSOUND_EFFECT effect) {
  Tirvex::FrameSounds::Play(static_cast<int>(effect));
}
bool HasEndingOf(int charCode, kEPISODE_TYPE type) {
  const int index = StoryManager::Instance().GetEndingIndex(charCode, type);
  // Index 0 is taken as no such ending, and the player's list is then not consulted.
  return index != 0 && DataManager::Instance().HasAnEnding(index);
}
}  // namespace

void UIFinishedEnding::SetShareOpener(std::function<void(int32_t)> opener) {
  ShareOpener() = std::move(opener);
}

void UIFinishedEnding::RegisterTemplateClasses() {
  ui::Factory::Bind<UIFinishedEnding>("UIFinishedEnding");
}

void UIFinishedEnding::Open(int charCode) {
  auto& gm = GameManager::Instance();
  // A screen already open is refilled in place and not pushed a second time.
  if (auto* open = gm.GetObject<UIFinishedEnding>()) {
    open->UpdateUI(charCode);
    return;
  }
  // Stored before the push because Initialization has no parameter and reads the code back from
  // StoryManager.
  StoryManager::Instance().SetSpinOffCharCode(charCode);
  gm.Push<UIFinishedEnding>(kPREFAB);
}

bool UIFinishedEnding::IsTrueEndingUnlocked() {
  int finished = 0;
  for (int code = kFIRST_CHAR; code <= kLAST_CHAR; ++code)
    if (HasEndingOf(code, kEPISODE_TYPE::Ending)) ++finished;
  return finished >= DataManager::kTRUE_ENDING_CONDITION;
}

void UIFinishedEnding::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  if (auto* n = FindPart("Illustration")) m_TextureIllust = n->GetComponent<ui::Texture>();
  if (auto* n = FindPart("Character")) m_SpriteCharacter = n->GetComponent<ui::Sprite>();
  if (auto* n = FindPart("Talk")) m_LabelTalk = n->GetComponent<ui::Label>();
  if (auto* n = FindPart("Description")) m_LabelDescription = n->GetComponent<ui::Label>();
  if (auto* n = FindPart("Tip")) m_LabelTip = n->GetComponent<ui::Label>();
  m_RootOfFadeOut = FindPart("FadeOut");
  m_RootOfRestart = FindPart("RestartPanel");
  m_RootOfTrueEnding = FindPart("TrueEnding");
  if (!m_TextureIllust || !m_SpriteCharacter || !m_LabelTalk || !m_LabelDescription || !m_LabelTip)
    ReportBindFailure("the widgets of Illustration, Character, Talk, Description, Tip");
  BindHandler("OnBtnBack", [this] { OnBtnBack(); });
  BindHandler("OnBtnShare", [this] { OnBtnShare(); });
  BindHandler("OnBtnRestart", [this] { OnBtnRestart(); });
  BindHandler("OnBtnTrueEnding", [this] { OnBtnTrueEnding(); });
  BindHandler("ShowInitPanel", [this] { ShowInitPanel(); });
  // UpdateUI uses the bound widgets without checks, so a failed binding must stop here.
  if (BindFailed()) return;
  UpdateUI(StoryManager::Instance().GetSpinOffCharCode());
}

void UIFinishedEnding::UpdateUI(int charCode) {
  m_CharCode = charCode;
  m_RootOfFadeOut->SetActive(false);
  m_RootOfRestart->SetActive(false);
  m_LabelTip->GetNode()->SetActive(false);
  m_RootOfTrueEnding->SetActive(IsTrueEndingUnlocked());
  ReportAchievements(charCode);

  if (charCode == 0) {
    // An empty path marks the normal ending as having no illustration, and OnBtnShare relies on it
    // to do nothing.
    m_IllustPath.clear();
    m_TextureIllust->GetNode()->SetActive(false);
    m_RootOfFadeOut->SetActive(true);
    m_SpriteCharacter->Set("Cha_112", "1");
    m_LabelTalk->SetText(Tirvex::FrameTexts::Get(kTEXT_TALK_NORMAL, true));
    m_LabelDescription->SetText("");
    return;
  }
  // The last digit picks the character's files and name text. Code 103 gives 3, so the image is
  // "cha_3_Ending.png", while the sprite set keeps the full code, "Cha_103", with "1" or "2" drawn
  // at random.
  const int digit = charCode % 10;
  m_IllustPath = "Textures/Illustration/cha_" + std::to_string(digit) + "_Ending.png";
  m_TextureIllust->GetNode()->SetActive(true);
  if (auto image = Tirvex::ResourceManager::Instance().LoadBundleResource<Tirvex::ResourceManager::ImagePtr>(
          kBUNDLE_NAME::Textures, m_IllustPath))
    m_TextureIllust->SetImage(std::move(image));
  std::uniform_int_distribution<int> pick(1, 2);
  m_SpriteCharacter->Set("Cha_" + std::to_string(charCode),
                         std::to_string(pick(StoryManager::Instance().Random())));
  // The description appears only when the character's memory is enabled; its text is completed
  // with the one stored under the digit. Otherwise the label is emptied, which also clears text
  // from an earlier fill.
  const bool memory = DataManager::Instance().IsEnableMemory(charCode);
  m_LabelDescription->SetText(
      memory ? Tirvex::FrameTexts::FormatFirst(Tirvex::FrameTexts::Get(kTEXT_DESCRIPTION, true),
                                               Tirvex::FrameTexts::Get(digit, true))
             : std::string());
  // Only the text is set here; the label was hidden above and appears with the restart panel.
  m_LabelTip->SetText(Tirvex::FrameTexts::Get(kTEXT_TIP, true));
  m_LabelTalk->SetText(Tirvex::FrameTexts::Get(kTEXT_TALK_CHARACTER, true));
}

void UIFinishedEnding::ReportAchievements(int charCode) {
  auto& achievements = AchievementManager::Instance();
  // Indexed by charCode minus 101, so the order must follow the character codes: 103 picks the
  // third entry. The range check before the lookup keeps other codes out of the array.
  static constexpr kACHIEVEMENT kENDING[] = {
      kACHIEVEMENT::FinishedYSEnding, kACHIEVEMENT::FinishedSWEnding,
      kACHIEVEMENT::FinishedJGEnding, kACHIEVEMENT::FinishedYHEnding,
      kACHIEVEMENT::FinishedSMEnding};
  if (charCode == 0)
    achievements.ReportProgress(kACHIEVEMENT::FinishedNormalEnding);
  else if (charCode >= kFIRST_CHAR && charCode <= kLAST_CHAR)
    achievements.ReportProgress(kENDING[charCode - kFIRST_CHAR]);
  // Needs all three ending types for all five characters, fifteen in total. The break leaves only
  // the inner loop; testing the flag in the outer condition is what ends the whole search at the
  // first gap.
  bool all = true;
  for (int code = kFIRST_CHAR; code <= kLAST_CHAR && all; ++code)
    for (auto type : {kEPISODE_TYPE::Ending, kEPISODE_TYPE::Patrol, kEPISODE_TYPE::NightWatch})
      if (!HasEndingOf(code, type)) {
        all = false;
        break;
      }
  if (all) achievements.ReportProgress(kACHIEVEMENT::AllDiaryCollection);
}

void UIFinishedEnding::OnBtnBack() {
  PlaySound(kSOUND_EFFECT::Touch_01);
  // The root is activated before its animation is played. With the animation, ShowInitPanel is
  // called by its last event; without an animator or clip it is called directly, so the player
  // still reaches the restart panel.
  m_RootOfFadeOut->SetActive(true);
  auto* animator = m_RootOfFadeOut->GetComponent<ui::Animator>();
  if (!animator || !animator->Play("FadeOut")) ShowInitPanel();  // no animation: at once
}

void UIFinishedEnding::ShowInitPanel() {
  m_RootOfRestart->SetActive(true);
  m_LabelTip->GetNode()->SetActive(true);
}

void UIFinishedEnding::OnEscapeEvent() {
  // Once the restart panel is up, the back key does nothing and the fade is not started again.
  if (m_RootOfRestart->ActiveSelf()) return;
  PlaySound(kSOUND_EFFECT::Touch_02);
  OnBtnBack();
}

void UIFinishedEnding::OnBtnRestart() {
  PlaySound(kSOUND_EFFECT::Touch_01);
  Tirvex::RestartHook::Request();
}

void UIFinishedEnding::OnBtnShare() {
  PlaySound(kSOUND_EFFECT::Touch_01);
  if (m_IllustPath.empty()) return;
  if (ShareOpener())
    ShareOpener()(m_CharCode % 10);
  else
    platform::LogWarning("sharing is not available in this build");
}

void UIFinishedEnding::OnBtnTrueEnding() {
  PlaySound(kSOUND_EFFECT::Touch_01);
  // The screen closes and the story is notified only when the request's callback runs. The
  // callback captures nothing and finds the screen through GameManager, so it does not depend on
  // this object.
  NetworkManager::Instance().ReqEnableTrueEnding(std::nullopt, [] {
    GameManager::Instance().Pop<UIFinishedEnding>();
    StoryManager::Instance().Notify(StoryManager::kNOTIFY::FinishedEpisode);
  });
}
