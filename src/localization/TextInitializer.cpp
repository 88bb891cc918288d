/*
 * Copies a table text onto a label and remembers both that text and the table generation it came
 * from. Update compares generations, and only when they differ compares the label with the
 * remembered text, to choose between a refresh and leaving the label alone.
 */
#include "localization/TextInitializer.h"

#include <vector>

#include "frame/Engine.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"

void TextInitializer::AttachToLabels(ui::Node* root) {
  if (!root) return;
  std::vector<ui::Label*> labels;
  root->GetComponentsInChildren(labels, true);
  for (ui::Label* label : labels) {
    ui::Node* node = label->GetNode();
    // A code of 0 marks a label without a table text.
    if (label->textCode == 0 || node->GetComponent<TextInitializer>()) continue;
    node->AddComponent<TextInitializer>();
  }
}

void TextInitializer::OnAttach() {
  m_Label = GetNode()->GetComponent<ui::Label>();
  if (!m_Label) return;
  m_TextCode = m_Label->textCode;
  m_Type = m_Label->textSource == "local" ? kTYPE::Local : kTYPE::Bundle;
  Apply();
}

void TextInitializer::Apply() {
  if (!m_Label || (!TextManager::Exists() && !Tirvex::HasHost())) return;
  const TextManager& texts = TextManager::Instance();
  m_Shown =
      m_Type == kTYPE::Local ? texts.GetLocalText(m_TextCode) : texts.GetBundleText(m_TextCode);
  m_Generation = texts.Generation();
  m_Label->SetText(m_Shown);
}

void TextInitializer::Update(const platform::FrameTime& /*time*/) {
  if (!m_Label || !TextManager::Exists()) return;
  const TextManager& texts = TextManager::Instance();
  if (texts.Generation() == m_Generation) return;
  if (m_Label->Text() != m_Shown) {
    // Taking over the generation skips the text comparison until the next table load, when the
    // same test runs again.
    m_Generation = texts.Generation();  // code owns the label now
    return;
  }
  Apply();
}
