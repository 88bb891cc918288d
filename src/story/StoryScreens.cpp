#include "story/StoryScreens.h"

#include <memory>

#include "frame/GameManager.h"
#include "lobby/UIHallwayReward.h"
#include "platform/ui/Template.h"
#include "story/UIAnimationEffect.h"
#include "story/UIBackground.h"
#include "story/UICharacter.h"
#include "story/UICriticalSituation.h"
#include "story/UIDistractor.h"
#include "story/UIEndingSelector.h"
#include "story/UIEntryEffect.h"
#include "story/UIFinishedEnding.h"
#include "story/UIInputNickName.h"
#include "story/UIPreferenceDegreeEffect.h"
#include "story/UIScreenEffect.h"
#include "story/UIStoryOption.h"
#include "story/UITalkBox.h"
#include "story/UITalkLog.h"
#include "story/UITalkLogSlot.h"
#include "story/UIUpperBodyPopup.h"

namespace story {

namespace {

template <typename T>
void Bind(const char* name) {
  ui::Factory::Register(name, [] { return std::make_unique<T>(); });
}

// Registers a screen from its template and hides it.
template <typename T>
void Register() {
  auto& screens = Tirvex::GameManager::Instance();
  if (screens.HasKey<T>()) return;
  screens.Push<T>(T::kPREFAB);
  screens.Hide<T>();
}

}  // namespace

void RegisterStoryTemplateClasses() {
  Bind<UITalkBox>("UITalkBox");
  Bind<UITalkLog>("UITalkLog");
  Bind<UITalkLogSlot>("UITalkLogSlot");
  Bind<UICharacter>("UICharacter");
  Bind<UIBackground>("UIBackground");
  Bind<UIScreenEffect>("UIScreenEffect");
  Bind<UIAnimationEffect>("UIAnimationEffect");
  Bind<UIEntryEffect>("UIEntryEffect");
  Bind<UIUpperBodyPopup>("UIUpperBodyPopup");
  Bind<UIInputNickName>("UIInputNickName");
  UIStoryOption::RegisterTemplateClasses();
  UIDistractor::RegisterTemplateClasses();
  UICriticalSituation::RegisterTemplateClasses();
  UIPreferenceDegreeEffect::RegisterTemplateClasses();
  UIEndingSelector::RegisterTemplateClasses();
  UIFinishedEnding::RegisterTemplateClasses();
  UIHallwayReward::RegisterTemplateClasses();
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
  UIDistractor::Register();
  UICriticalSituation::Register();
}

}  // namespace story
