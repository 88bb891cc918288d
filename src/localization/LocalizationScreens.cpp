#include "localization/LocalizationScreens.h"

#include <memory>

#include "localization/FontDependency.h"
#include "localization/PombleTextManager.h"
#include "localization/TextInitializer.h"
#include "localization/UILanguage.h"
#include "platform/ui/Template.h"

namespace {
template <typename T>
void Bind(const char* name) {
  ui::Factory::Register(name, [] { return std::make_unique<T>(); });
}
}  // namespace

void RegisterLocalizationScreens() {
  Bind<UILanguage>("UILanguage");
  Bind<TextInitializer>("TextInitializer");
  Bind<FontDependency>("FontDependency");
  Bind<PombleTextInitializer>("PombleTextInitializer");
}
