/*
 * Chooses a font family name when attached, and marks the label as replaced only if there is a
 * label, the language is not English and a name was found.
 */
#include "localization/FontDependency.h"

#include "localization/LocalizationSettings.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"

void FontDependency::OnAttach() {
  m_Label = GetNode()->GetComponent<ui::Label>();
  if (!m_Label) return;
  const LocalizationSettings& settings = LocalizationSettings::Instance();
  Language current = settings.GetCurrentLanguage();
  if (current == Language::English) return;
  // A font already set on the component takes precedence over the one in the settings entry.
  if (m_Font.empty()) {
    if (const LocalizationData* entry = settings.Find(current)) m_Font = entry->m_Font;
  }
  if (m_Font.empty()) return;
  m_Replaced = true;
}
