/*
 * Binds template class names to their C++ classes and puts the story's screens into the
 * GameManager registry, hidden until a presenter call shows them. The names are bound first, then
 * the screens are pushed from their templates in drawing order. Two screens register themselves
 * through their own static functions, and the asset bar's names are bound separately.
 */
#include "story/StoryScreens.h"

#include <memory>

#include "frame/GameManager.h"
#include "platform/ui/Template.h"
#include "story/UIAnimationEffect.h"
#include "story/UIAsset.h"
#include "story/UIAssetDirection.h"
#include "story/UIBackground.h"
#include "story/UICharacter.h"
#include "story/UICriticalSituation.h"
#include "story/UIDistractor.h"
#include "story/UIEndingSelector.h"
#include "story/UIEntryEffect.h"
#include "story/UIEpisodeProgress.h"
#include "story/UIFinishedEnding.h"
#include "story/UIHallwayReward.h"
#include "story/UIInputNickName.h"
#include "story/UIMonologue.h"
#include "story/UIPreferenceDegreeEffect.h"
#include "story/UIScreenEffect.h"
#include "story/UIStoryOption.h"
#include "story/UITalkBox.h"
#include "story/UITalkLog.h"
#include "story/UITalkLogSlot.h"
#include "story/UIUpperBodyPopup.h"

namespace story {

namespace {

// Registers a screen from its template and hides it.
template <typename T>
void Register() {
  auto& screens = Tirvex::GameManager::Instance();
  // A registered screen is left as it is, not even hidden, so a repeated call cannot close one
  // that is showing.
  if (screens.HasKey<T>()) return;
  screens.Push<T>(T::kPREFAB);
  screens.Hide<T>();
}

}  // namespace

void RegisterStoryTemplateClasses() {
  ui::Factory::Bind<UITalkBox>("UITalkBox");
  ui::Factory::Bind<UITalkLog>("UITalkLog");
  ui::Factory::Bind<UITalkLogSlot>("UITalkLogSlot");
  ui::Factory::Bind<UICharacter>("UICharacter");
  ui::Factory::Bind<UIBackground>("UIBackground");
  ui::Factory::Bind<UIScreenEffect>("UIScreenEffect");
  ui::Factory::Bind<UIAnimationEffect>("UIAnimationEffect");
  ui::Factory::Bind<UIEntryEffect>("UIEntryEffect");
  ui::Factory::Bind<UIUpperBodyPopup>("UIUpperBodyPopup");
  ui::Factory::Bind<UIInputNickName>("UIInputNickName");
  // The lobby's presenters of the story's kind.
  ui::Factory::Bind<UIMonologue>("UIMonologue");
  ui::Factory::Bind<UIEpisodeProgress>("UIEpisodeProgress");
  // From here on the screens bind their own names; a new class inside one of them belongs in its
  // RegisterTemplateClasses.
  UIStoryOption::RegisterTemplateClasses();
  UIDistractor::RegisterTemplateClasses();
  UICriticalSituation::RegisterTemplateClasses();
  UIPreferenceDegreeEffect::RegisterTemplateClasses();
  UIEndingSelector::RegisterTemplateClasses();
  UIFinishedEnding::RegisterTemplateClasses();
  UIHallwayReward::RegisterTemplateClasses();
}

// Kept apart from the story's names: RegisterStoryScreens does not bind these two, so start-up has
// to make this call itself.
void RegisterAssetBarClasses() {
  ui::Factory::Bind<Tirvex::UIAsset>("UIAsset");
  ui::Factory::Bind<Tirvex::UIAssetDirection>("UIAssetDirection");
}

void RegisterStoryScreens() {
  RegisterStoryTemplateClasses();
  // In drawing order, back to front.
  Register<UIBackground>();
  Register<UICharacter>();
  Register<UIAnimationEffect>();
  Register<UITalkBox>();
  Register<UIScreenEffect>();
  Register<UIUpperBodyPopup>();
  // The class's own static Register, not the template above, so the HasKey test there does not
  // cover these two screens.
  UIDistractor::Register();
  UICriticalSituation::Register();
}

}  // namespace story
