#pragma once
// The small text table of the cross-promotion screens. Unlike the game's text tables it has
// fixed columns (KOREAN, ENGLISH) and follows the device language, not the chosen one; a
// language without a column reads English.
//
// The table ships with the application as the built-in resource "PombleText.json": a JSON
// array of {"INDEX": n, "KOREAN": "...", "ENGLISH": "..."}; members that are no column are
// ignored, the first row of an index wins (as in the game's text tables), and an index
// without a row reads "". Created on first access, it survives screen changes.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "frame/SingletonSceneObject.h"
#include "localization/Language.h"

namespace ui {
class Label;
}

struct TextData {
  std::string KOREAN;
  std::string ENGLISH;
};

class PombleTextManager : public Tirvex::SingletonSceneObject<PombleTextManager> {
 public:
  using Field = std::string TextData::*;
  static constexpr const char* kTEXT_ASSET = "PombleText.json";

  std::string textAsset;
  std::map<int, TextData> m_DicText;
  // No language until the first SetLanguage.
  Language m_CurrentLanguage = static_cast<Language>(-1);
  // The columns of a row, by name.
  static constexpr std::pair<const char*, Field> TypeOfTextData[] = {
      {"KOREAN", &TextData::KOREAN},
      {"ENGLISH", &TextData::ENGLISH},
  };
  Field m_Field = nullptr;
  const Language m_DefaultLanguage = Language::English;

  void SetLanguage(Language language);
  void LoadJson(const std::string& json);
  std::string GetText(int index) const;

  // Reads the table and selects the device language's column.
  void OnAttach() override;

 private:
  static Field FindField(const std::string& name);
};

// Puts a cross-promotion text on the label of its node: the label's "textCode" is the index.
class PombleTextInitializer : public ui::Behaviour {
 public:
  ui::Label* m_Text = nullptr;
  int m_TextIndex = 0;

  void OnAttach() override;
};
