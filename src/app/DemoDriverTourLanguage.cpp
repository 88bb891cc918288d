// The language part of the tour, last: the currency bar's settings button, the language
// screen, Korean chosen and confirmed; the game starts again and its title speaks Korean.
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

bool KoreanTitleReady() {
  auto* title = GameManager::Instance().GetObject<UITitle>();
  return title && title->IsActive() && title->IsReady() && !UITitle::IsShowingAppOpenAd() &&
         LocalizationSettings::Instance().IsCurrentLanguage(Language::Korean);
}

}  // namespace

std::vector<DemoDriver::TourStop> DemoDriver::LanguageTourStops() {
  std::vector<TourStop> stops;
  stops.push_back({"the settings button, for the language",
                   [this] { return TapNode(PartOf<Tirvex::UIAsset>("Bar/Setting")); },
                   [] { return TopIf("UIConfig"); },
                   "tour-settings-again",
                   {}});
  stops.push_back({"the language button",
                   [this] { return TapNode(PartOf<UIConfig>("Frame/Default/Buttons/Language")); },
                   [] { return TopIf("UILanguage"); }, "tour-language",
                   [this] { TapNode(PartOf<UILanguage>("Frame/Languages/Korean")); }});
  stops.push_back({"Korean chosen",
                   [] { return true; },
                   [] {
                     auto* screen = GameManager::Instance().GetObject<UILanguage>();
                     return screen && screen->m_ChoiceLanguage == Language::Korean
                                ? TopIf("UILanguage")
                                : std::string();
                   },
                   "tour-language-korean",
                   {}});
  // Confirmed, the game starts again from its validation, and the title speaks Korean.
  TourStop restart{"the language's confirmation",
                   [this] { return TapNode(PartOf<UILanguage>("Frame/Confirm")); },
                   [] { return KoreanTitleReady() ? std::string("UITitle") : std::string(); },
                   "tour-korean-title",
                   {}};
  restart.ready = [] { return KoreanTitleReady(); };
  stops.push_back(std::move(restart));
  return stops;
}

}  // namespace app
