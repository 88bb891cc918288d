/*
 * Checks the costume a scene asks for and tells the story how to go on. UpdateUI keeps a copy of
 * the demand in m_Data, fills in the tip and the inspector's picture, and shows the layer; the
 * continue button later judges by that copy. Leaving for the wardrobe sends the story nothing,
 * while the other two ways out hide the layer first and then notify it. Initialization must have
 * bound the label and sprites before UpdateUI writes to them.
 */
#include "story/UICriticalSituation.h"

#include <memory>
#include <string>

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "frame/FrameSounds.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "localization/CharacterConstants.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Template.h"
#include "server/DataManager.h"
#include "story/StoryManager.h"
#include "story/StoryPresenters.h"

using Tirvex::GameManager;

namespace {
// The function-local static is built on first use, so the opener can be set at any point of
// start-up. Setter and wardrobe button share it through the returned reference.
std::function<void()>& WardrobeOpener() {
  static std::function<void()> opener;
  return opener;
}
void Touch() {
  Tirvex::FrameSounds::Play(static_cast<int>(kSOUND_EFFECT::Touch_01));
}

}  // namespace

void UICriticalSituation::SetWardrobeOpener(std::function<void()> opener) {
  WardrobeOpener() = std::move(opener);
}

void UICriticalSituation::RegisterTemplateClasses() {
  ui::Factory::Bind<UICriticalSituation>("UICriticalSituation");
}

void UICriticalSituation::Register() {
  RegisterTemplateClasses();
  GameManager::Instance().Push<UICriticalSituation>(kPREFAB);
}

void UICriticalSituation::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = false;
  if (auto* n = FindPart("Tip")) m_LabelTip = n->GetComponent<ui::Label>();
  if (auto* n = FindPart("Character/Body")) m_SpriteCharacter = n->GetComponent<ui::Sprite>();
  if (auto* n = FindPart("Character/Body/Face")) m_SpriteFace = n->GetComponent<ui::Sprite>();
  m_RootOfWarning = FindPart("Warning");
  if (!m_LabelTip || !m_SpriteCharacter || !m_SpriteFace) ReportBindFailure("Tip/Character");
  BindHandler("OnBtnWardrobe", [this] { OnBtnWardrobe(); });
  BindHandler("OnBtnContinue", [this] { OnBtnContinue(); });
  BindHandler("OnBtnBack", [this] { OnBtnBack(); });
  BindHandler("OnBtnIgnore", [this] { OnBtnIgnore(); });
  if (!BindFailed()) GetNode()->SetActive(false);
}

namespace {
constexpr int32_t kINSPECTOR = 102;
constexpr const char* kINSPECTOR_ATLAS = "Cha_102";
}  // namespace

void UICriticalSituation::UpdateUI(const Tirvex::SELECT_CRITICAL_DATA& data) {
  m_Data = data;
  auto& story = StoryManager::Instance();
  const int current = story.GetCurrentIndex();
  int textCode = kTEXT_TIP_OTHER;
  // Index 0 is kept out of both comparisons: with current 0 and GetCriticalIndex(1) also 0, the
  // tip stays kTEXT_TIP_OTHER.
  if (current != 0 && current == story.GetCriticalIndex(1))
    textCode = kTEXT_TIP_FIRST;
  else if (current != 0 && current == story.GetCriticalIndex(2))
    textCode = kTEXT_TIP_SECOND;
  m_LabelTip->SetText(Tirvex::FrameTexts::FormatFirst(Tirvex::FrameTexts::Get(textCode, true),
                                                      std::to_string(data.ITEM_CODE)));
  // The prefect of discipline checks the outfit: his body, with his surprised face where
  // his character places it.
  Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas, kINSPECTOR_ATLAS);
  m_SpriteCharacter->Set(kINSPECTOR_ATLAS, "1");
  m_SpriteCharacter->MakePixelPerfect();
  m_SpriteFace->Set(kINSPECTOR_ATLAS, "Surprise");
  m_SpriteFace->MakePixelPerfect();
  m_SpriteFace->GetNode()->position = CharacterConstants::Instance().GetFacePos(kINSPECTOR);
  Show();
}

void UICriticalSituation::Show() {
  story::HideTalkBox();
  // Without this, a warning left open earlier would come back together with the screen.
  if (m_RootOfWarning) m_RootOfWarning->SetActive(false);
  TxLayer::Show();
}

void UICriticalSituation::OnBtnWardrobe() {
  Touch();
  Hide();
  // An unset opener is skipped, because calling an empty std::function throws.
  if (WardrobeOpener()) WardrobeOpener()();
}

void UICriticalSituation::OnBtnContinue() {
  Touch();
  // The worn costume is read at the press, so a change made since the screen opened counts. A
  // mismatch only raises the warning: the layer stays up and the story hears nothing yet.
  if (DataManager::Instance().EquipClothesCode() == m_Data.ITEM_CODE) {
    Hide();
    StoryManager::Instance().Notify(StoryManager::kNOTIFY::GoodClothes);
    return;
  }
  m_RootOfWarning->SetActive(true);
}

void UICriticalSituation::OnBtnBack() {
  Touch();
  m_RootOfWarning->SetActive(false);
}

void UICriticalSituation::OnBtnIgnore() {
  Touch();
  Hide();
  StoryManager::Instance().Notify(StoryManager::kNOTIFY::BadClothes);
}
