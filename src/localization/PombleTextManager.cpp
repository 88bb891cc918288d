/*
 * Serves cross-promotion texts by number in the device's language. On attach the manager reads the
 * table and picks one column, kept as a pointer to a TextData member; GetText then applies that
 * pointer to the row it finds. PombleTextInitializer fetches its text once, when its label is
 * attached, so a later SetLanguage does not change labels already filled.
 */
#include "localization/PombleTextManager.h"

#include <limits>

#include "localization/LocalizationSettings.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"

PombleTextManager::Field PombleTextManager::FindField(const std::string& name) {
  for (const auto& [column, field] : TypeOfTextData)
    if (name == column) return field;
  return nullptr;
}

void PombleTextManager::OnAttach() {
  if (auto text = platform::Resources::Instance().ReadBuiltinText(kTEXT_ASSET)) {
    textAsset = std::move(*text);
  } else {
    platform::LogError(std::string("texts: the cross-promotion text table ") + kTEXT_ASSET +
                       " is missing");
  }
  SetLanguage(LocalizationSettings::GetDeviceLanguage());
  // Rows already present are kept, so the table is parsed only when the map is still empty.
  if (m_DicText.empty()) LoadJson(textAsset);
}

void PombleTextManager::SetLanguage(Language language) {
  // The initial value -1 equals no Language member, so the first call always goes on to select a
  // column, even for Unknown.
  if (language == m_CurrentLanguage) return;
  m_CurrentLanguage = language;
  m_Field = FindField(localization::ColumnKey(language));
  // Japanese gives the key "JAPANESE", which is no column, so English is used. The fallback is for
  // the whole column: a row whose KOREAN text is empty still reads empty in Korean.
  if (!m_Field) m_Field = FindField(localization::ColumnKey(m_DefaultLanguage));
}

void PombleTextManager::LoadJson(const std::string& json) {
  if (json.empty()) return;
  platform::Json root = platform::Json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_array()) {
    platform::LogError(std::string("texts: ") + kTEXT_ASSET + " is not a JSON array");
    return;
  }
  for (size_t i = 0; i < root.size(); ++i) {
    const platform::Json& element = root[i];
    auto index = element.is_object() ? element.find("INDEX") : element.end();
    // The object test comes first, so `index` is not dereferenced for other elements. The range
    // test precedes the narrowing to int below: an INDEX of 2147483648 is skipped instead of
    // becoming a different number.
    if (!element.is_object() || index == element.end() || !index->is_number_integer() ||
        index->get<int64_t>() < std::numeric_limits<int>::min() ||
        index->get<int64_t>() > std::numeric_limits<int>::max()) {
      platform::LogError(std::string("texts: ") + kTEXT_ASSET + "[" + std::to_string(i) +
                         "] is no object with an integer INDEX; skipped");
      continue;
    }
    TextData data;
    for (auto& [key, value] : element.items()) {
      if (key == "INDEX") continue;
      Field field = FindField(key);
      // A value that is not a string leaves its column empty, and the row is still added.
      if (field && value.is_string()) data.*field = value.get<std::string>();
    }
    m_DicText.emplace(static_cast<int>(index->get<int64_t>()), std::move(data));  // first wins
  }
}

std::string PombleTextManager::GetText(int index) const {
  if (!m_Field) return {};
  auto it = m_DicText.find(index);
  return it == m_DicText.end() ? std::string() : it->second.*m_Field;
}

void PombleTextInitializer::OnAttach() {
  m_Text = GetNode()->GetComponent<ui::Label>();
  if (!m_Text) return;
  m_TextIndex = m_Text->textCode;
  m_Text->SetText(PombleTextManager::Instance().GetText(m_TextIndex));
}
