#pragma once
// Gives a label the font of the current language. English keeps the label's own font; every
// other language replaces it with `m_Font`, which defaults to the font family that the
// language's entry in the localization settings names ("latin" or "cjk"), so that a Japanese
// or Korean screen draws its digits and Latin letters in the same face as its own script.
//
// Templates give a label node the behaviour "FontDependency"; the choice is made once, when it
// is attached.
#include <string>

#include "platform/ui/Component.h"

namespace ui {
class Label;
}

class FontDependency : public ui::Behaviour {
 public:
  ui::Label* m_Label = nullptr;
  std::string m_Font;

  // Whether the label's font was replaced (false for English and for a label-less node).
  bool IsReplaced() const { return m_Replaced; }

  void OnAttach() override;

 private:
  bool m_Replaced = false;
};
