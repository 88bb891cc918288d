// The language part of the tour, last: the currency bar's settings button, the language
// screen, Korean chosen (English when the game already speaks Korean) and confirmed; the game
// starts again and its title speaks the chosen language.
#include "app/DemoDriver.h"
#include "frame/GameManager.h"
#include "lobby/UITitle.h"
#include "localization/Language.h"
#include "localization/LocalizationSettings.h"
#include "localization/UILanguage.h"
#include "platform/ui/Node.h"
#include "story/UIAsset.h"
#include "story/UIConfig.h"

namespace app {

namespace {

using Tirvex::GameManager;

template <typename T>
ui::Node* PartOf(const std::string& path) {
  auto* screen = GameManager::Instance().GetObject<T>();
  return screen && screen->IsActive() ? screen->GetNode()->Find(path) : nullptr;
}

struct Choice {
  Language language;
  const char* row;  // the language screen's row
};

Choice Target() {
  return LocalizationSettings::Instance().IsCurrentLanguage(Language::Korean)
             ? Choice{Language::English, "Frame/Languages/English"}
             : Choice{Language::Korean, "Frame/Languages/Korean"};
}

bool TitleReadyIn(Language language) {
  auto* title = GameManager::Instance().GetObject<UITitle>();
  return title && title->IsActive() && title->IsReady() && !UITitle::IsShowingAppOpenAd() &&
         LocalizationSettings::Instance().IsCurrentLanguage(language);
}

}  // namespace

std::vector<DemoDriver::TourStop> DemoDriver::LanguageTourStops() {
  const Choice target = Target();
  std::vector<TourStop> stops;
  stops.push_back({"the settings button, for the language",
                   [this] { return TapNode(PartOf<Tirvex::UIAsset>("Bar/Setting")); },
                   [] { return TopIf("UIConfig"); },
                   "tour-settings-again",
                   {}});
  stops.push_back({"the language button",
                   [this] { return TapNode(PartOf<UIConfig>("Frame/Default/Buttons/Language")); },
                   [] { return TopIf("UILanguage"); }, "tour-language",
                   [this, target] { TapNode(PartOf<UILanguage>(target.row)); }});
  stops.push_back({"another language chosen",
                   [] { return true; },
                   [target] {
                     auto* screen = GameManager::Instance().GetObject<UILanguage>();
                     return screen && screen->m_ChoiceLanguage == target.language
                                ? TopIf("UILanguage")
                                : std::string();
                   },
                   "tour-language-chosen",
                   {}});
  // Confirmed, the game starts again from its validation, and the title speaks that language.
  TourStop restart{
      "the language's confirmation",
      [this] { return TapNode(PartOf<UILanguage>("Frame/Confirm")); },
      [target] { return TitleReadyIn(target.language) ? std::string("UITitle") : std::string(); },
      "tour-title-after-language",
      {}};
  restart.ready = [target] { return TitleReadyIn(target.language); };
  stops.push_back(std::move(restart));
  return stops;
}

}  // namespace app
