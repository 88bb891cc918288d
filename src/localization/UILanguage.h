#pragma once
// The language screen, opened from the settings screen. It lists the supported languages that
// the text tables carry (a language without texts would blank every label, so it is not
// offered), each under the name it calls itself, with a tick at the current one. Touching a
// language only picks it; confirming stores the pick and restarts the game in it. Confirming
// the current language does nothing and leaves the screen open; confirming without a listed
// pick restarts in the unchanged language. The back key (or the close button) closes it.
//
// Template "Prefabs/UI/Config/UILanguage": "Frame" with "Title", "Note", "Close", "Confirm"
// and "Languages/<member name>" rows ("English", "Korean", ...), each with a "Label" and a
// "Check". The screen shows the offered rows from the top and fits the frame around them.
//
// A confirmed change also switches push notifications off before storing the language and
// back to the player's setting after it (topics follow the language), and hides the banner
// advertisement; those steps and the restart are hooks that start-up connects.
#include <functional>
#include <vector>

#include "frame/TxLayer.h"
#include "localization/Language.h"

namespace ui {
class Node;
}

class UILanguage : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = "Prefabs/UI/Config/UILanguage";

  struct Hooks {
    std::function<void()> pushOff;      // unsubscribes every language's topic
    std::function<void()> pushRestore;  // back to the player's push setting
    std::function<void()> hideBanner;
  };
  static void SetHooks(Hooks hooks);

  // The pick, not yet confirmed; no language of the list at first.
  Language m_ChoiceLanguage = Language::Unknown;

  void Initialization() override;
  void OnEscapeEvent() override;

  // --- language buttons
  void OnTouchUS() { Choose(Language::English); }
  void OnTouchzhTW() { Choose(Language::ChineseTraditional); }
  void OnTouchzhCN() { Choose(Language::ChineseSimplified); }
  void OnTouchjaJP() { Choose(Language::Japanese); }
  void OnTouchjaSpanish() { Choose(Language::Spanish); }
  void OnTouchKorean() { Choose(Language::Korean); }
  void OnTouchRussian() { Choose(Language::Russian); }
  void OnTouchFrench() { Choose(Language::French); }
  void OnTouchGerman() { Choose(Language::German); }
  void OnTouchPortuguese() { Choose(Language::Portuguese); }
  void OnTouchComfirm();
  void OnTouchClose() { OnEscapeEvent(); }

  // Whether the screen offers `language`: listed in the settings and carried by the tables.
  static bool IsOffered(Language language);
  // The offered languages in list order.
  static std::vector<Language> OfferedLanguages();

 private:
  struct Row {
    Language language;
    ui::Node* node;
  };
  void Choose(Language language);
  void LayOut();
  void RefreshRows();

  std::vector<Row> m_Rows;
};
