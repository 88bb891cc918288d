/*
 * Registers the language screen and the text and font behaviours with the UI factory; each string
 * must match the class name written in the templates.
 */
#include "localization/LocalizationScreens.h"

#include <memory>

#include "localization/FontDependency.h"
#include "localization/PombleTextManager.h"
#include "localization/TextInitializer.h"
#include "localization/UILanguage.h"
#include "platform/ui/Template.h"

void RegisterLocalizationScreens() {
  ui::Factory::Bind<UILanguage>("UILanguage");
  ui::Factory::Bind<TextInitializer>("TextInitializer");
  ui::Factory::Bind<FontDependency>("FontDependency");
  ui::Factory::Bind<PombleTextInitializer>("PombleTextInitializer");
}
