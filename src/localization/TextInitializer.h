#pragma once
// Puts a text-table text on a label. A template marks the label with its text code and table
// ("label": {"textCode": 600001, "source": "local"}; "bundle" is the default) and gives the
// node the behaviour "TextInitializer" — or the screen calls AttachToLabels on its tree, which
// gives one to every label that carries a code.
//
// The text is set when the initializer is attached, in the current language. If a text table
// is loaded again later (a restart in a new language, or the bundle table arriving after the
// screen was built), the label is refreshed — unless code has given it another text since, in
// which case the code's text stays.
#include <cstdint>
#include <string>

#include "platform/ui/Component.h"

namespace ui {
class Label;
class Node;
}  // namespace ui

class TextInitializer : public ui::Behaviour {
 public:
  enum class kTYPE { Local = 0, Bundle = 1 };

  ui::Label* m_Label = nullptr;
  int32_t m_TextCode = 0;
  kTYPE m_Type = kTYPE::Bundle;

  // Gives every label under `root` (itself included, inactive ones too) that carries a text
  // code and has no initializer yet an initializer.
  static void AttachToLabels(ui::Node* root);

  // Sets the label's text from the table now.
  void Apply();

  void OnAttach() override;
  void Update(const platform::FrameTime& time) override;

 private:
  std::string m_Shown;
  uint64_t m_Generation = 0;
};
